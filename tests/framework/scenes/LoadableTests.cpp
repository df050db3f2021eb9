// Loadables and the resource phase: the queue, loading on its own or inside a phase, combined progress,
// failing steps, byte counts, addresses, and engine operations seen as loadables.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/ui/RectTransform.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/QuilloSettings.h"
#include "framework/dialogs/ServiceMessage.h"
#include "framework/scenes/LoadableAsyncOperation.h"
#include "framework/scenes/LoadableObject.h"
#include "framework/scenes/LoadableQueue.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
namespace Q = Quillo::LoadableQueue;

namespace {

// Loads in `frames` frames, through a nested step sequence; can throw at a given frame.
class TestLoadable : public LoadableObject {
public:
    // The number of frames the load waits through; with 0 the steps end without waiting and
    // progress() is 1 from the start.
    TestLoadable(std::string id, int frames_) : LoadableObject(std::move(id)), frames(frames_) {}
    // The check for 0 keeps the division from giving NaN. Otherwise this is the share of frames
    // passed: 3 of 4 gives 0.75.
    float progress() const override { return frames == 0 ? 1.0f : static_cast<float>(stepped) / frames; }
    std::shared_ptr<eng::IRoutine> GetInstruction() override {
        // Counted before the throw, so a load that fails to give its steps still shows as one
        // attempt.
        ++runs;
        if (throwInGetInstruction) throw std::runtime_error("no steps to give");
        return std::make_shared<eng::Co>(Outer(this));
    }
    // stepped rises only after the wait, so it counts the frames passed. With throwAt 3 the
    // sequence waits three times and throws at the start of the fourth pass. frames is read again
    // on each pass, so a test can cut a running load short by lowering it.
    static eng::Co Inner(TestLoadable* self) {
        for (; self->stepped < self->frames; ++self->stepped) {
            if (self->stepped == self->throwAt) throw std::runtime_error("step broke");
            co_yield eng::Wait::NextFrame();
        }
    }
    // Nested so that a failure has two levels: when Inner throws, only Inner is dropped and this
    // sequence goes on, which outerFinished proves. The scene name recorded at the end tells
    // whether the load ran before or after a scene change.
    static eng::Co Outer(TestLoadable* self) {
        co_yield Inner(self);
        self->outerFinished = true;
        self->sceneAtEnd = eng::Engine::Current().Scenes().ActiveSceneInfo().name;
    }
    int frames = 0;
    int stepped = 0;
    int runs = 0;
    // stepped starts at 0 and only grows, so -1 never matches and the load does not throw.
    int throwAt = -1;
    bool throwInGetInstruction = false;
    bool outerFinished = false;
    std::string sceneAtEnd;
};

// A loadable of its own kind, with no steps at all: only something else can finish it.
class Stepless : public ILoadable {
public:
    std::string identifier() const override { return "stepless"; }
    bool isDone() const override { return done; }
    float progress() const override { return 0; }
    std::optional<std::string> GetProgressBytesString() const override { return std::nullopt; }
    // Null means there is nothing to run, so the phase cannot finish this entry by itself and has
    // to look at isDone again later.
    std::shared_ptr<eng::IRoutine> GetEnumerator() override { return nullptr; }
    void Dispose() override {
        // Set before the throw, so the object counts as done even when its disposal fails.
        done = true;
        if (throwOnDispose) throw std::runtime_error("dispose broke");
    }
    bool done = false;
    bool throwOnDispose = false;
};

class FakeOperation : public eng::IAsyncOperation {
public:
    bool IsDone() const override { return done; }
    // A quarter, unlike 0 or 1, shows that a loadable passes on the operation's own progress and
    // not a default.
    float Progress() const override { return done ? 1.0f : 0.25f; }
    bool done = false;
};

class LoadableTest : public FrameworkTest {
protected:
    void SetUp() override {
        // The override precedes Init so that the settings are read with it in place; the tests
        // follow the phase through SceneLoader's log lines.
        h.engine().Assets().Override("ProjectSettings", R"({"scene_loader_debug": true})");
        QuilloSettings::Init();
        StartInSceneA();
    }
    // Runs the phase on the persistent host, as the transitions do.
    void StartPhase() {
        CoroutineHandler::Start(Q::LoadResources([this](float p) { reports.push_back(p); }), false);
    }
    // Judged from the log, so it stays true once a phase has ended. A test that runs several
    // phases has to clear the log in between, or the later ones look finished at once.
    bool PhaseEnded() { return h.log().Contains("Load resources for scene done!"); }
    std::vector<float> reports;
};

}  // namespace

TEST_F(LoadableTest, ThePhaseLoadsEachWaitingEntryOnceSkipsDoneOnesAndEmptiesTheQueue) {
    auto done = std::make_shared<TestLoadable>("done", 1);
    auto second = std::make_shared<TestLoadable>("second", 30);
    Q::AddLoadable(done);
    Q::AddLoadable(second);
    Q::AddLoadable(second);  // the same loadable twice: the second entry is found done
    // Disposed after queueing, so a finished entry sits in the queue. The phase has to step over
    // it without asking for its steps, hence the 0 runs below.
    done->Dispose();
    ASSERT_TRUE(Q::IsResourcesAreWaiting());

    std::vector<float> phaseReports;
    auto phase = Q::LoadResourcesAction([&](float p) { phaseReports.push_back(p); });
    ASSERT_TRUE(phase);
    CoroutineHandler::Start(phase, false);
    // The count covers the queue as it stands, with the finished entry and the duplicate included.
    EXPECT_TRUE(h.log().ContainsExact("SceneLoader ► Load resources for scene count: 3"));
    EXPECT_FLOAT_EQ(phase->done_percent, 1.0f / 3.0f);  // the entry at index 1 of 3 runs first
    EXPECT_EQ(second->loadMode, LoadableObject::modeLoadForNextScene);

    ASSERT_TRUE(h.StepUntil([&] { return PhaseEnded(); }, 120));
    EXPECT_EQ(second->runs, 1);
    EXPECT_EQ(done->runs, 0);
    EXPECT_TRUE(second->isDone());
    EXPECT_TRUE(second->outerFinished);
    EXPECT_EQ(h.log().Count("Load resources for scene: second"), 1u);
    EXPECT_TRUE(Q::loaddable_list().empty());
    // The combined progress climbs toward 1/3 + 1/3 of the second entry, by at most one game-time step
    // per step of a load (so it falls short of it here).
    ASSERT_FALSE(phaseReports.empty());
    // Starts at 1 because each report is compared with the one before it. The small tolerance
    // absorbs float rounding in the difference.
    for (std::size_t i = 1; i < phaseReports.size(); ++i) {
        EXPECT_GE(phaseReports[i], phaseReports[i - 1]);
        EXPECT_LE(phaseReports[i] - phaseReports[i - 1], h.delta() + 1e-5f);
    }
    EXPECT_GT(phaseReports.back(), 0.4f);
    // The upper bound is the index plus the entry's own full share, over three entries: (1 + 1) /
    // 3.
    EXPECT_LE(phaseReports.back(), 2.0f / 3.0f);

    EXPECT_FALSE(Q::IsResourcesAreWaiting());
    // With nothing waiting there is no phase object at all, so a caller has to test the result
    // before starting it.
    EXPECT_FALSE(Q::LoadResourcesAction({}));
    EXPECT_TRUE(h.log().ContainsExact("SceneLoader ► Not found waiting respurces for target scene"));
}

TEST_F(LoadableTest, ALoadableThatNeverFinishesIsReportedOnceAfterAMinuteOfRealTime) {
    // One without steps (the phase keeps coming back to it) and one whose steps run on and on.
    auto stepless = std::make_shared<Stepless>();
    auto endless = std::make_shared<TestLoadable>("endless", 100000);
    struct Case {
        std::shared_ptr<ILoadable> loadable;
        std::string id;
        // Ends the load from outside: the stepless object gets its flag set, and the endless one
        // has its frame count lowered to the frames already passed, which stops its loop at the
        // next resume.
        std::function<void()> finish;
    };
    const Case cases[] = {{stepless, "stepless", [&] { stepless->done = true; }},
                          {endless, "endless", [&] { endless->frames = endless->stepped; }}};
    h.engine().Time().SetTimeScale(0);  // real time: a paused game waits just as long
    for (const auto& [loadable, id, finish] : cases) {
        // Needed by both checks below: the first row's warning and its "done" line would otherwise
        // still be there for the second.
        h.log().Clear();
        Q::AddLoadable(loadable);
        StartPhase();
        const std::string warning =
            "SceneLoader ► The transition still waits for the loadable " + id + " after 60 s.";
        // The steps bracket the limit: at 59 s there is no warning yet, at 61 s there is one, and
        // at 131 s, past a second full minute, there is still only one.
        h.StepSeconds(59);
        EXPECT_EQ(h.log().Count("still waits for the loadable"), 0u) << id;
        h.StepSeconds(2);
        EXPECT_TRUE(h.log().ContainsExact(warning)) << id;
        h.StepSeconds(70);
        EXPECT_EQ(h.log().Count("still waits for the loadable"), 1u) << id;
        finish();
        ASSERT_TRUE(h.StepUntil([&] { return PhaseEnded(); })) << id;
    }
}

TEST_F(LoadableTest, TwoEntriesTheFirstDoneStartAtHalfAndReachTheEnd) {
    auto first = std::make_shared<TestLoadable>("first", 1);
    auto second = std::make_shared<TestLoadable>("second", 10);
    first->LoadForNextScene();
    second->LoadForNextScene();
    // The order matters: a finished object is refused by LoadForNextScene, so it has to be queued
    // first and disposed afterwards.
    first->Dispose();
    auto phase = Q::LoadResourcesAction([this](float p) { reports.push_back(p); });
    CoroutineHandler::Start(phase, false);
    // Index 1 of 2 entries, with none of the second load's own progress yet: 1 / 2.
    EXPECT_FLOAT_EQ(phase->done_percent, 0.5f);
    ASSERT_TRUE(h.StepUntil([&] { return PhaseEnded(); }, 120));
    EXPECT_EQ(second->runs, 1);
    EXPECT_LE(reports.back(), 1.0f);
}

TEST_F(LoadableTest, StartedOutsideTheLaunchSceneTheLoadIsAwaitedNotRepeated) {
    auto text = std::make_shared<TestLoadable>("text", 20);
    text->LoadOnZeroScene();  // scene "A": starts at once and is queued
    EXPECT_TRUE(text->loadPrepared);
    EXPECT_EQ(text->loadMode, LoadableObject::modeLoadAsync);
    EXPECT_EQ(text->runs, 1);
    h.Step(5);
    ASSERT_EQ(Q::loaddable_list().size(), 1u);

    StartPhase();
    // The phase takes over a load that is already running: the mode changes, but the steps are not
    // requested again. One run and exactly 20 frames at the end show that it only waited.
    EXPECT_EQ(text->loadMode, LoadableObject::modeLoadForNextScene);
    // Far fewer than 20 frames have passed so far, so the phase must still be waiting.
    h.Step(3);
    EXPECT_FALSE(PhaseEnded());
    ASSERT_TRUE(h.StepUntil([&] { return PhaseEnded(); }, 120));
    EXPECT_TRUE(text->isDone());
    EXPECT_EQ(text->runs, 1);
    EXPECT_EQ(text->stepped, 20);

    // Done: it cannot be queued again.
    h.ExpectError("LoadableObject already loaded");
    text->LoadForNextScene();
    text->LoadOnZeroScene();
    EXPECT_TRUE(h.log().ContainsExact("LoadableObject already loaded, but you try call LoadForNextScene()."));
    EXPECT_TRUE(h.log().ContainsExact("LoadableObject already loaded, but you try call LoadOnZeroScene()."));
    EXPECT_TRUE(Q::loaddable_list().empty());
}

TEST_F(LoadableTest, InTheLaunchSceneTheObjectIsOnlyQueuedAndTheFirstPhaseLoadsIt) {
    h.DefineScene("InitScene", {{"objects", nlohmann::json::array()}});
    // The active scene decides what LoadOnZeroScene does. Here it only queues, and the ten steps
    // below show that nothing starts until a phase does.
    h.LoadScene("InitScene");
    auto text = std::make_shared<TestLoadable>("text", 4);
    text->LoadOnZeroScene();
    EXPECT_FALSE(text->loadPrepared);
    EXPECT_EQ(text->runs, 0);
    h.Step(10);
    EXPECT_EQ(text->runs, 0);
    StartPhase();
    ASSERT_TRUE(h.StepUntil([&] { return PhaseEnded(); }, 60));
    EXPECT_EQ(text->runs, 1);
    EXPECT_TRUE(text->isDone());
}

// Three entries in a row: one fails in the middle of its steps, one fails before giving any, and a
// sound one follows. Both failures are logged and count as done, so the phase reaches the third
// entry and ends.
TEST_F(LoadableTest, AThrowingStepDropsItsSequenceTheOuterGoesOnAndTheObjectIsDone) {
    h.ExpectError("step broke");
    auto broken = std::make_shared<TestLoadable>("broken", 10);
    broken->throwAt = 3;
    // Failing to give its steps at all also ends the object's load, so the phase does not come back to it.
    h.ExpectError("no steps to give");
    auto noSteps = std::make_shared<TestLoadable>("noSteps", 2);
    noSteps->throwInGetInstruction = true;
    auto after = std::make_shared<TestLoadable>("after", 2);
    broken->LoadForNextScene();
    noSteps->LoadForNextScene();
    after->LoadForNextScene();
    StartPhase();
    ASSERT_TRUE(h.StepUntil([&] { return PhaseEnded(); }, 60));
    EXPECT_TRUE(h.log().ContainsExact("SceneLoader ► Loadable RuntimeError - step broke"));
    EXPECT_TRUE(h.log().ContainsExact("SceneLoader ► Loadable RuntimeError - no steps to give"));
    EXPECT_TRUE(broken->outerFinished);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(noSteps->isDone());
    EXPECT_EQ(noSteps->runs, 1);
    EXPECT_TRUE(after->isDone());
}

TEST_F(LoadableTest, AnEntryTakenOutWhileItLoadsKeepsTheProgressWithinOne) {
    auto self = std::make_shared<TestLoadable>("self", 150);
    self->LoadForNextScene();
    StartPhase();
    h.Step(2);
    Q::RemoveLoadable(self);  // the queue is empty while the entry's steps still run
    ASSERT_TRUE(h.StepUntil([&] { return PhaseEnded(); }, 200));
    // This also fails on NaN, which compares false with everything, so a 0 / 0 from the emptied
    // queue would be caught as well as a value above 1.
    for (float p : reports) ASSERT_LE(p, 1.0f);
}

TEST_F(LoadableTest, AStepThatThrowsInALoadOfItsOwnStillEndsTheLoad) {
    h.ExpectError("step broke");
    auto broken = std::make_shared<TestLoadable>("broken", 10);
    // Throws on the first pass, before a single wait. This load runs outside a phase, so ending it
    // cannot depend on the phase's own handling of errors.
    broken->throwAt = 0;
    broken->LoadAsync();
    h.Step(2);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->outerFinished);
}

TEST_F(LoadableTest, ALoadableWithoutStepsIsRevisitedUntilSomethingElseFinishesIt) {
    auto stepless = std::make_shared<Stepless>();
    Q::AddLoadable(stepless);
    StartPhase();
    h.Step(10);
    EXPECT_FALSE(PhaseEnded());
    // The line is logged on each visit, so several of them within ten steps show that the phase
    // keeps returning to the entry instead of blocking on it or dropping it.
    EXPECT_GE(h.log().Count("Load resources for scene: stepless"), 5u);
    stepless->done = true;
    ASSERT_TRUE(h.StepUntil([&] { return PhaseEnded(); }, 5));
}

TEST_F(LoadableTest, QueueOperations) {
    // Neither a null nor a finished object gets into the queue, and AddLoadable passes over both
    // quietly: no error is expected here.
    Q::AddLoadable(nullptr);
    auto disposed = std::make_shared<TestLoadable>("x", 1);
    disposed->Dispose();
    Q::AddLoadable(disposed);
    EXPECT_TRUE(Q::loaddable_list().empty());

    auto a = std::make_shared<TestLoadable>("same", 1);
    auto b = std::make_shared<TestLoadable>("same", 1);
    auto stepless = std::make_shared<Stepless>();
    stepless->throwOnDispose = true;
    Q::AddLoadable(stepless);
    Q::AddLoadable(a);
    Q::AddLoadable(b);
    // Searches by type and gives the first match in queue order. The stepless entry stands before
    // it but is not a LoadableObject, and b comes later.
    EXPECT_EQ(Q::FindLoadable<LoadableObject>(), a);
    EXPECT_EQ(Q::FindLoadable<Stepless>(), stepless);
    EXPECT_EQ(Q::FindLoadable<LoadableObject::LoadableEnumerator>(), nullptr);

    Q::RemoveLoadable(a);  // by identifier: both entries named "same" go, disposed
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(b->isDone());
    ASSERT_EQ(Q::loaddable_list().size(), 1u);
    // An empty identifier matches no entry. The stepless one is still queued afterwards, since its
    // removal below logs the failing disposal.
    Q::RemoveLoadable("");
    // Not held by a shared_ptr: refused with an error, never a crash.
    h.ExpectError("is not held by a shared_ptr");
    TestLoadable onStack("onStack", 1);
    // LoadForNextScene returns the object even when it refuses, so the chain goes on and both
    // calls log an error, which gives the count of 2.
    onStack.LoadForNextScene().LoadAsync();
    EXPECT_EQ(h.log().Count("LoadableObject 'onStack' is not held by a shared_ptr"), 2u);
    EXPECT_FALSE(onStack.loadPrepared);
    h.ExpectError("dispose broke");
    Q::RemoveLoadable("stepless");  // the disposal throws: logged, the entry goes all the same
    EXPECT_TRUE(h.log().ContainsExact("SceneLoader ► Loadable RuntimeError - dispose broke"));
    EXPECT_TRUE(Q::loaddable_list().empty());

    // Everything queued is done: the question empties the queue.
    auto c = std::make_shared<TestLoadable>("c", 1);
    Q::AddLoadable(c);
    c->Dispose();
    // The question has a side effect: finding only finished entries, it clears them out.
    EXPECT_FALSE(Q::IsResourcesAreWaiting());
    EXPECT_TRUE(Q::loaddable_list().empty());
}

// The total picks one unit for both numbers, so 1536 bytes of 3 Mb come to 0.0015 and show as 0.
// Values keep two decimals at most, without trailing zeros: 1178 / 1024 = 1.1504 gives 1.15. A
// total of 1000 is below 1024 and stays in bytes.
TEST_F(LoadableTest, ByteCountsUse1024BasedUnitsRoundedHalfToEven) {
    const struct {
        std::int64_t current, total;
        const char* expected;
    } cases[] = {
        {1536, 2048, "1.5/2 Kb"},
        {1536, 3145728, "0/3 Mb"},
        {512, 1000, "512/1000 b"},
        {0, 0, "0/0 b"},
        {1152, 2048, "1.12/2 Kb"},  // 1.125: the half goes to the even digit
        {1178, 2048, "1.15/2 Kb"},
        {1536LL << 20, 1LL << 40, "1.5/1024 Gb"},  // past the last unit: stays in Gb
    };
    for (const auto& c : cases) EXPECT_EQ(LoadableObject::BytesToString(c.current, c.total), c.expected);

    TestLoadable loadable("x", 4);
    // Without a known content length there is nothing to count, and the text is empty rather than
    // "0/0 b".
    EXPECT_EQ(loadable.GetProgressBytesString(), "");
    loadable.content_length = 2048;
    loadable.stepped = 3;  // progress 0.75
    // The current count is derived from the progress: 0.75 of 2048 is 1536 bytes, or 1.5 Kb.
    EXPECT_EQ(loadable.GetProgressBytesString(), "1.5/2 Kb");
}

TEST_F(LoadableTest, OnlyAbsoluteWellFormedHttpsIdentifiersAreAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://texts.example.org/lang/english.json", true},
        {"http://texts.example.org/english.json", false},
        {"LanguageText/Textenglish", false},
        {"/LanguageText/Textenglish", false},
        {"https://", false},
        {"https://exa mple.org/x", false},
        {"", false},
    };
    // The identifier itself is tested as the address. A bare scheme without a host and a host with
    // a space in it both fail, as do resource paths.
    for (const auto& [id, valid] : cases) EXPECT_EQ(TestLoadable(id, 1).IsValidURL(), valid) << id;
}

TEST_F(LoadableTest, TheDownloadMessageShowsByteCountsWithTheWaitingTextAndHidesAtTheEnd) {
    // Comes first because the waiting text is taken in the current language, and the expected
    // strings are Russian.
    Languages::SetLanguage(Languages::Language::Russian);
    auto download = std::make_shared<TestLoadable>("download", 3);
    download->content_length = 2048;
    download->LoadForNextScene();
    StartPhase();
    const std::string wait = " Пожалуйста, подождите, скачивается обновление.";
    std::vector<std::string> shown;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // Looks after each step and notes a text only when it differs from the last one. The
            // message may not exist yet or may be hidden, hence the checks before its text is
            // read.
            if (ServiceMessage* m = ServiceMessage::Agent(); m && m->gameObject().ActiveSelf() && m->message)
                if (shown.empty() || shown.back() != m->message->text) shown.push_back(m->message->text);
            return PhaseEnded();
        },
        60));
    // Three frames of 2048 bytes: 0, then a third (0.67 Kb), then two thirds (1.33 Kb). The full
    // 2/2 never shows, because the message is hidden once the load ends.
    EXPECT_EQ(shown, (std::vector<std::string>{"0/2 Kb" + wait, "0.67/2 Kb" + wait, "1.33/2 Kb" + wait}));
    ASSERT_TRUE(ServiceMessage::HasAgent());
    // Hidden, not destroyed: the same object still exists and its layout can be examined.
    EXPECT_FALSE(ServiceMessage::Agent()->gameObject().ActiveSelf());
    eng::Text* text = ServiceMessage::Agent()->message.Get();
    EXPECT_EQ(text->alignment, eng::TextAnchor::UpperRight);
    EXPECT_EQ(text->Rect()->anchorMin, (eng::Vector2{0.5f, 0.0f}));
}

TEST_F(LoadableTest, OperationsAsLoadablesAndCompletionCallbacks) {
    int calls = 0;
    auto finished = std::make_shared<FakeOperation>();
    finished->done = true;
    // The operation is already finished, so the callback runs inside OnComplete, before the
    // loadable is returned.
    auto at_once = LoadableExtensions::OnComplete(finished, [&](const auto& op) {
        EXPECT_EQ(op, finished);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(at_once->isDone());
    // The operation is let go after completion, so progress() has to give 1 without one to ask.
    EXPECT_EQ(at_once->operation, nullptr);
    EXPECT_FLOAT_EQ(at_once->progress(), 1.0f);
    // No operation at all: called back at once with none.
    bool calledWithNone = false;
    EXPECT_TRUE(LoadableExtensions::OnComplete(nullptr, [&](const auto& op) {
                    calledWithNone = op == nullptr;
                })->isDone());
    EXPECT_TRUE(calledWithNone);

    auto running = std::make_shared<FakeOperation>();
    auto loadable = LoadableExtensions::OnComplete(running, [&](const auto&) { ++calls; });
    EXPECT_FALSE(loadable->isDone());
    EXPECT_FLOAT_EQ(loadable->progress(), 0.25f);
    EXPECT_FALSE(loadable->identifier().empty());
    // An engine operation waits in the queue like any other entry: the phase stays open until the
    // operation reports itself done, and only then does the callback raise the count to 2.
    loadable->LoadForNextScene();
    StartPhase();
    h.Step(5);
    EXPECT_FALSE(PhaseEnded());
    EXPECT_EQ(calls, 1);
    running->done = true;
    ASSERT_TRUE(h.StepUntil([&] { return PhaseEnded(); }, 10));
    EXPECT_EQ(calls, 2);

    // A disposed loadable calls back at once.
    loadable->Dispose();
    loadable->OnComplete([&](const auto&) { ++calls; });
    EXPECT_EQ(calls, 3);

    try {
        // A missing callback is an error at the call itself, whatever the state of the operation.
        // The parameter name tells the two entry points apart: "callback" here, "onComplete" for
        // the member.
        LoadableExtensions::OnComplete(running, {});
        ADD_FAILURE() << "no error for a missing callback";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "callback");
    }
    try {
        loadable->OnComplete({});
        ADD_FAILURE() << "no error for a missing action";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "onComplete");
    }
}

TEST_F(LoadableTest, ASceneLoadCallsBackWhenItCompletes) {
    auto op = h.engine().Scenes().LoadSceneAsync("B");
    ASSERT_TRUE(op);
    std::string loadedWhenCalled;
    auto loadable =
        LoadableExtensions::OnComplete(op, [&](const auto&) { loadedWhenCalled = h.ActiveSceneName(); });
    ASSERT_TRUE(h.StepUntil([&] { return loadable->isDone(); }, 30));
    // The name is read inside the callback, so this shows that the new scene is already the active
    // one when completion is reported.
    EXPECT_EQ(loadedWhenCalled, "B");
}

TEST_F(LoadableTest, TiedToScenesItLoadsInTheTransitionToOneOfThemBeforeThatSceneShows) {
    using SceneManagement::SceneLoaderBase;
    h.DefineScene("C", {{"objects", nlohmann::json::array()}});
    auto forB = std::make_shared<TestLoadable>("forB", 5);
    // Outside a transition this makes an offer, not a queue entry: it waits until a switch to one
    // of its scenes picks it up.
    forB->SetNecessaryFor({"B"});
    EXPECT_EQ(SceneLoaderBase::FindOffer<TestLoadable>(), forB);
    EXPECT_EQ(forB->ScenesList(), (std::set<std::string>{"B"}));

    SceneLoaderBase::SwitchToScene("C", 0.05f);
    ASSERT_TRUE(h.StepUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 200));
    // C is not among its scenes, so that transition passes the offer by and leaves it in place for
    // the later switch to B.
    EXPECT_EQ(forB->runs, 0);

    SceneLoaderBase::SwitchToScene("B", 0.05f);
    ASSERT_TRUE(h.StepUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 200));
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_TRUE(forB->isDone());
    // The steps ended while the scene being left was still active, so B appears with the object
    // already loaded.
    EXPECT_EQ(forB->sceneAtEnd, "C");
    // Done: the next walk drops the offer.
    SceneLoaderBase::SwitchToScene("C", 0.05f);
    ASSERT_TRUE(h.StepUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 200));
    // A finished offer is not removed when its load ends; it takes another transition to drop it,
    // which is why C is entered again.
    EXPECT_EQ(SceneLoaderBase::FindOffer<TestLoadable>(), nullptr);
}

TEST_F(LoadableTest, TyingDuringATransitionToOneOfItsScenesQueuesAtOnceAndUntyingTakesItOut) {
    using SceneManagement::SceneLoaderBase;
    // The longer time keeps the transition running while the objects are tied and untied below; a
    // single step only gets it under way.
    SceneLoaderBase::SwitchToScene("B", 0.5f);
    h.Step();
    ASSERT_TRUE(SceneLoaderBase::IsLoadingLevel());
    auto now = std::make_shared<TestLoadable>("now", 3);
    now->SetNecessaryFor({"B"});
    // The target is one of its scenes, so the object goes straight into the queue and does not
    // become an offer.
    EXPECT_EQ(SceneLoaderBase::FindLoadable<TestLoadable>(), now);
    EXPECT_EQ(SceneLoaderBase::FindOffer<TestLoadable>(), nullptr);

    auto later = std::make_shared<TestLoadable>("later", 3);
    later->SetNecessaryFor({"C"});  // not this transition's target: an offer
    EXPECT_EQ(SceneLoaderBase::FindOffer<TestLoadable>(), later);
    later->ClearNecessaryAll();
    EXPECT_EQ(SceneLoaderBase::FindOffer<TestLoadable>(), nullptr);
    // Untying an object that is only offered withdraws the offer and clears its scene list; there
    // is no queue entry to dispose.
    EXPECT_FALSE(later->dependent_scenes.has_value());

    now->ClearNecessaryAll();  // queued: taken out and disposed
    EXPECT_TRUE(now->isDone());
    EXPECT_EQ(Q::FindLoadable<TestLoadable>(), nullptr);
    ASSERT_TRUE(h.StepUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 200));
    // It was taken out before its steps were requested, and the transition still ended without it.
    EXPECT_EQ(now->runs, 0);
}
