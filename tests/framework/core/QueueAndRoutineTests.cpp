// The main-thread queue, the routine hosts and the delayed calls, stepped frame by frame.
#include <atomic>
#include <stdexcept>
#include <thread>

#include "framework/core/CoroutineHandler.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/NextFrameCall.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {

// Steps the engine frame by frame to pin down when deferred work runs and what cancels it. Calls
// put in the queue run on the main thread at the next frame, in order. Calls with a real delay run
// as routines on one of two hosts: one that goes with the active scene and one that survives scene
// loads. A call bound to a component is also dropped once that component is destroyed. The tests
// use delays that fall clearly between two checks, so frame rounding does not matter.
class QueueTest : public FrameworkTest {};

// A scene component whose callbacks are bound to it (so its death must stop them).
class Listener : public eng::Component {
public:
    int calls = 0;
    void OnCall() { ++calls; }
    // Static, so a test can still read it after the component is destroyed. All tests share it, so
    // each one sets it to 0 before counting.
    static inline int total = 0;
    void Count() { ++total; }
};

}  // namespace

TEST_F(QueueTest, ManySaveRequestsInOneFrameGiveOneSaveAtTheNextFrame) {
    StartInSceneA();
    const int before = h.storedPrefs().saves;
    h.engine().Settings().SetInt("asked", 1);  // a save with nothing changed writes nothing
    for (int i = 0; i < 5; ++i) NextFrameCall::SavePrefs();
    // The requests are only noted: nothing is written within the frame that asks.
    EXPECT_EQ(h.storedPrefs().saves, before);
    h.Step();
    EXPECT_EQ(h.storedPrefs().saves, before + 1);
    // The five requests were merged into one, so no further saves trickle out in later frames.
    h.Step(3);
    EXPECT_EQ(h.storedPrefs().saves, before + 1);
    h.engine().Settings().SetInt("asked", 2);
    NextFrameCall::SavePrefs();  // after the drain it can be asked again
    h.Step();
    EXPECT_EQ(h.storedPrefs().saves, before + 2);
}

TEST_F(QueueTest, DrainRunsInOrderSurvivesAThrowAndDefersWhatIsQueuedMeanwhile) {
    StartInSceneA();
    // Announces the error that this test causes on purpose, so that it is not taken for an
    // unexpected one.
    h.ExpectError("NextFramecall");
    std::vector<std::string> ran;
    NextFrameCall::Add(eng::Delegate<>([&] {
        ran.push_back("A");
        // Queued while the queue is being drained, so it waits for the following frame. A call
        // that keeps queuing itself can therefore not hold up a frame forever.
        NextFrameCall::Add(eng::Delegate<>([&] { ran.push_back("A2"); }));
    }));
    NextFrameCall::Add(eng::Delegate<>([&] {
        ran.push_back("B");
        throw std::runtime_error("queued failure");
    }));
    NextFrameCall::Add(eng::Delegate<>([&] { ran.push_back("C"); }));
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
    // The log line holds the kind of the exception and its message. The exception does not leave
    // the drain, which is why C still runs.
    EXPECT_TRUE(h.log().ContainsExact("NextFramecall RuntimeError - queued failure"));
    h.Step();
    EXPECT_EQ(ran.back(), "A2");
}

TEST_F(QueueTest, OneTimeCallsAndEmptyActions) {
    StartInSceneA();
    h.ExpectError("NextFrameCall Add empty Action");
    int n = 0;
    const eng::Delegate<> once([&] { ++n; });
    NextFrameCall::AddOneTimeCall(once);
    // The same delegate is already waiting, so this adds nothing and n ends up at 1, not 2.
    NextFrameCall::AddOneTimeCall(once);
    EXPECT_TRUE(NextFrameCall::Contains(once));
    NextFrameCall::Add(eng::Delegate<>());
    // Both ways of adding refuse an empty delegate with a logged error instead of throwing, hence
    // the count of 2.
    NextFrameCall::AddOneTimeCall(eng::Delegate<>());
    EXPECT_EQ(h.log().Count("NextFrameCall Add empty Action"), 2u);
    h.Step();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(NextFrameCall::Contains(once));
    // Running a call takes it off the queue, so the same delegate may be queued again.
    NextFrameCall::AddOneTimeCall(once);
    h.Step();
    EXPECT_EQ(n, 2);
}

TEST_F(QueueTest, AQueuedCallOfADestroyedComponentIsSkipped) {
    StartInSceneA();
    auto* l = eng::GameObject::Create("L")->AddComponent<Listener>();
    // The binding ties the call to the component. The queue can then see that the target is gone
    // and skip the call.
    NextFrameCall::Add(eng::Bind(l, &Listener::Count));
    Listener::total = 0;
    eng::Destroy(l->gameObject().Root());
    h.Step(2);
    EXPECT_EQ(Listener::total, 0);
}

TEST_F(QueueTest, OtherThreadsQueueInOrderAndTheMainThreadRunsEverything) {
    StartInSceneA();
    constexpr int kThreads = 4, kEach = 200;
    // Sized before the threads start. The calls that fill it run on the main thread, so the
    // vectors need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<bool> offMain{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                NextFrameCall::Add(eng::Delegate<>([&, t, i] {
                    if (!eng::Log::IsMainThread()) offMain = true;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                }));
        });
    // All 800 calls must be queued before the step, since the test expects a single drain to run
    // them all.
    for (auto& t : threads) t.join();
    h.Step();
    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kEach));
        // Order is promised only within one thread, so each thread's numbers are checked
        // separately and not how the threads interleave.
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)], i);
    }
}

TEST_F(QueueTest, ShortInvokeGoesToTheQueueUnlessTheTimeScaleIsZero) {
    StartInSceneA();
    int n = 0;
    // Time scale 1: a 0 s call is queued (no handle) and runs at the next frame, also across a scene load.
    eng::RoutineHandle handle = DelayedCallHandler::Invoke(nullptr, eng::Delegate<>([&] { ++n; }), 0.0f);
    // A queued call has no routine behind it, so the caller gets an empty handle and cannot stop
    // the call through it.
    EXPECT_FALSE(handle);
    h.engine().Scenes().LoadScene("B");
    h.Step();
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_EQ(n, 1);

    // Time scale 0: the last frame's scaled delta is 0, so the call becomes a routine.
    h.engine().Time().SetTimeScale(0);
    // The choice depends on the delta of the last frame, so one frame has to pass at scale 0
    // before it takes effect.
    h.Step();
    handle = DelayedCallHandler::Invoke(nullptr, eng::Delegate<>([&] { ++n; }), 0.0f);
    EXPECT_TRUE(handle);
}

TEST_F(QueueTest, ASceneBoundCallDiesWithItsSceneAnUndestroyableOneDoesNot) {
    StartInSceneA();
    int bound = 0, kept = 0;
    DelayedCallHandler::Invoke(nullptr, eng::Delegate<>([&] { ++bound; }), 3.0f);
    DelayedCallHandler::Invoke(nullptr, eng::Delegate<>([&] { ++kept; }), 3.0f, false, true);
    // The host for scene-bound calls is made on the first such start.
    ASSERT_NE(CoroutineHandler::coroutinesOnScene(), nullptr);
    EXPECT_NE(h.Find("CoroutineOnScene"), nullptr);
    // Both calls are due at 3 s. After 1 s and 1.5 s the time is about 2.5 s and nothing has run.
    // Another 0.6 s passes the mark, and only the call on the surviving host is left to run.
    h.StepSeconds(1.0f);
    h.LoadScene("B");
    // The host went with its scene, and the accessor reports null instead of an object that no
    // longer exists.
    EXPECT_EQ(CoroutineHandler::coroutinesOnScene(), nullptr);
    h.StepSeconds(1.5f);
    EXPECT_EQ(kept, 0);
    h.StepSeconds(0.6f);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(kept, 1);
    h.StepSeconds(4.0f);
    EXPECT_EQ(kept, 1);

    // A later scene-bound start makes a new host in the scene now active.
    DelayedCallHandler::Invoke(nullptr, eng::Delegate<>([&] { ++bound; }), 0.5f);
    ASSERT_NE(CoroutineHandler::coroutinesOnScene(), nullptr);
    EXPECT_EQ(CoroutineHandler::coroutinesOnScene()->gameObject().GetScene()->Name(), "B");
    h.StepSeconds(0.6f);
    EXPECT_EQ(bound, 1);
}

TEST_F(QueueTest, DelayedCallOfADestroyedTargetIsNotCalled) {
    StartInSceneA();
    auto* l = eng::GameObject::Create("L")->AddComponent<Listener>();
    DelayedCallHandler::Invoke(nullptr, eng::Bind(l, &Listener::OnCall), 1.0f, false, true);
    Listener::total = 0;
    // Runs at 0.25 s and 0.5 s, which makes 2 by 0.6 s. Both calls use the host that is not
    // destroyed, so only the death of the target can end them.
    DelayedCallHandler::InvokeRepeating(nullptr, eng::Bind(l, &Listener::Count), 0.25f, false, true);
    h.StepSeconds(0.6f);
    EXPECT_EQ(Listener::total, 2);
    eng::Destroy(l->gameObject().Root());
    h.StepSeconds(2.0f);
    EXPECT_EQ(Listener::total, 2);
}

TEST_F(QueueTest, RepeatingCallsFollowTheirClockAndRejectBadArguments) {
    StartInSceneA();
    h.ExpectError("CoroutineHandler");
    // With a rate of 0 there would be no wait between two calls, so it is refused before any
    // routine starts.
    EXPECT_THROW(DelayedCallHandler::InvokeRepeating(nullptr, eng::Delegate<>([] {}), 0.0f),
                 ArgumentException);
    try {
        DelayedCallHandler::InvokeRepeating(nullptr, eng::Delegate<>([] {}), -1.0f);
        ADD_FAILURE() << "no error for a negative repeat rate";
    } catch (const ArgumentException& e) {
        // Negative rates are refused like zero and share its message, so the parameter name is
        // checked as well.
        EXPECT_EQ(e.ParamName(), "repeat_rate");
        EXPECT_NE(std::string(e.what()).find("cannot be zero"), std::string::npos);
    }
    try {
        DelayedCallHandler::Invoke(nullptr, eng::Delegate<>(), 1.0f);
        ADD_FAILURE() << "no error for an empty callback";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "callback");
    }

    // Unscaled repeats go on at time scale 0; a throwing callback keeps repeating.
    int realtime = 0, scaled = 0;
    DelayedCallHandler::InvokeRepeating(nullptr, eng::Delegate<>([&] {
                                            ++realtime;
                                            if (realtime == 1) throw std::runtime_error("once");
                                        }),
                                        1.0f, true);
    DelayedCallHandler::InvokeRepeating(nullptr, eng::Delegate<>([&] { ++scaled; }), 1.0f, false);
    h.engine().Time().SetTimeScale(0);
    // In 3.05 s of real time the unscaled call runs at 1, 2 and 3 s, even though its first run
    // throws. The scaled clock stands still, so the other never runs.
    h.StepSeconds(3.05f);
    EXPECT_EQ(realtime, 3);
    EXPECT_EQ(scaled, 0);
    EXPECT_TRUE(h.log().ContainsExact("CoroutineHandler RuntimeError - once"));
}

TEST_F(QueueTest, StopsAndPersistentRoutines) {
    StartInSceneA();
    // An empty handle is accepted and does nothing, so callers need not check whether a start gave
    // them one.
    CoroutineHandler::Stop(eng::RoutineHandle{});
    CoroutineHandler::StopAllOnScene();  // no host yet: nothing
    int n = 0;
    auto handle =
        CoroutineHandler::Start(eng::Wait::Seconds(0.5f), eng::Delegate<>([&] { ++n; }), false, true);
    ASSERT_TRUE(handle);
    // Adds 100 where the other routine adds 1, so one number shows both counts. Each repeats every
    // 0.5 s and runs twice in 1.1 s: 2 + 200 = 202.
    auto onScene =
        CoroutineHandler::Start(eng::Wait::Seconds(0.5f), eng::Delegate<>([&] { n += 100; }), true, true);
    h.StepSeconds(1.1f);
    EXPECT_EQ(n, 202);
    CoroutineHandler::Stop(handle);
    // Stop has ended the routine on the persistent host, and this ends the one on the scene's
    // host. Both are needed for n to stay at 202.
    CoroutineHandler::StopAllOnScene();
    h.StepSeconds(1.0f);
    EXPECT_EQ(n, 202);
    (void)onScene;

    // A routine on the persistent host survives a scene load.
    auto co = []() -> eng::Co {
        for (;;) co_yield eng::Wait::NextFrame();
    };
    // The routine never ends by itself, so it can only be gone after the load if the load stopped
    // it.
    auto kept = CoroutineHandler::Start(co(), false);
    h.LoadScene("B");
    EXPECT_TRUE(h.engine().Routines().IsRunning(kept));
}
