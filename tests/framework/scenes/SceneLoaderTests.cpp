// The scene loader: requests and refusals, the default transition's order of steps, durations,
// activation hold, the fallback to the first scene, queries and the scene-changed event.
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "framework/core/QuilloSettings.h"
#include "framework/scenes/LoadableObject.h"
#include "framework/scenes/LoadableQueue.h"
#include "framework/screen/KeyListener.h"
#include "tests/framework/SceneLoaderTest.h"

using namespace loader_test;
using Quillo::SceneLoader;
using Quillo::Scenes;
using Quillo::ServiceFade;
using Quillo::TransitionMethod;
using Quillo::SceneManagement::TransitionHandler;

namespace {

// The fade writes into the same journal as the loader's own events, so a single comparison can
// check the order between the two.
struct FadeJournal : Quillo::IFadeCallbackReceiver {
    void OnScreenBeganToGetDark() override { Journal().push_back("dark"); }
    void OnScreenBecameFullyVisible() override { Journal().push_back("visible"); }
};

class SceneLoaderTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // The receiver is a member of the fixture and is registered by address. It has to be
        // removed in TearDown, before the fixture and with it the receiver are destroyed.
        ServiceFade::AddReceiver(&fade);
    }
    void TearDown() override {
        ServiceFade::RemoveReceiver(&fade);
        LoaderTest::TearDown();
    }
    FadeJournal fade;
};

}  // namespace

TEST_F(SceneLoaderTest, ADefaultTransitionDarkensAsksLoadsActivatesThenClears) {
    // A duration of -1 asks for the one from the settings, 0.5 s for each fade.
    auto handler = SceneLoaderBase::SwitchToScene("B", -1);
    ASSERT_TRUE(handler);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "B");
    EXPECT_TRUE(Journal().empty()) << "the transition starts at the next frame";
    h.Step();
    EXPECT_EQ(Journal(), V{"dark"});

    // The setting's 0.5 s of fade to dark, during which the old scene stays.
    h.StepSeconds(0.45f);
    // 0.45 s is just short of the 0.5 s fade, so the screen is not fully dark: the old scene must
    // still be active and the covered moment not yet told.
    EXPECT_EQ(h.ActiveSceneName(), "A");
    EXPECT_EQ(Entries("obscured"), V{});
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");
    // The order is the contract: the screen goes dark, the covered moment is told, and only then
    // does the load report its first progress. The full fade back is not in the list because the
    // loader finishes before it.
    EXPECT_EQ(Journal(), (V{"dark", "obscured", "progress 0.01", "progress 0.05", "progress 1.00"}));
    // Complete: the loader is free while the fade back has only begun.
    EXPECT_GT(ServiceFade::CurrentAlpha(), 0.9f);
    // 0.55 s is a little more than the 0.5 s fade back, enough for the last frame to bring alpha
    // to exactly zero.
    h.StepSeconds(0.55f);
    EXPECT_EQ(Journal().back(), "visible");
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "A");
}

TEST_F(SceneLoaderTest, OneTransitionAtATime) {
    auto first = SceneLoaderBase::SwitchToScene("B", -1);
    // A tap during the fade asks again: information, not an error.
    auto second = SceneLoader::SwitchToScene(Scenes::MainMenu, -1);
    // A request refused during a transition returns the running handler, not null, so a non-null
    // result does not prove that the request was accepted.
    EXPECT_EQ(second, first);
    EXPECT_TRUE(h.log().ContainsExact(
        "SceneLoader ► There is still a transition to the scene, so the next transition is impossible!"));
    EXPECT_EQ(h.log().CountOfType(eng::LogType::Error), 0u);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");

    // A request during the fade back of a completed transition is accepted.
    EXPECT_GT(ServiceFade::CurrentAlpha(), 0.5f);
    auto third = SceneLoaderBase::SwitchToScene("A", -1);
    // A different handler shows that a new transition began, although the screen is still mostly
    // dark from the last one.
    EXPECT_NE(third, first);
    EXPECT_TRUE(third);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "A");
    // The count is still 1, from the second request: the third was not refused.
    EXPECT_EQ(h.log().Count("There is still a transition to the scene"), 1u);
}

TEST_F(SceneLoaderTest, NoSceneIsRefusedWhileIdle) {
    h.ExpectError("SceneLoader ► Switch to Null scene is impossible!");
    // Both the name "None" and an empty name count as no scene. Unlike a request during a
    // transition, these return null, since there is no running handler to give back.
    for (const char* target : {"None", ""}) {
        EXPECT_EQ(SceneLoaderBase::SwitchToScene(target, -1), nullptr) << target;
        EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    }
    EXPECT_EQ(SceneLoader::SwitchToScene(Scenes::None, -1), nullptr);
    // Two names from the loop and the enum member make three refusals, each of them logged.
    EXPECT_EQ(h.log().Count("Switch to Null scene is impossible!"), 3u);
    h.ExpectError("SceneLoader ► You can set the target scene only when switching the scene transition.");
    SceneLoaderBase::SetTargetScene("B");
    // With no transition running, the target name is that of the current scene, and the refused
    // call has not changed it.
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "A");
    // Several frames pass to show that none of the refused calls left a transition waiting to
    // start.
    h.Step(5);
    EXPECT_EQ(h.ActiveSceneName(), "A");
}

TEST_F(SceneLoaderTest, FadeDurationsFollowTheRequest) {
    // The request is stored as a function because the cases use different overloads and must not
    // start until their turn comes.
    struct Case {
        std::function<SceneLoaderBase::Handler()> request;
        float expected;
    };
    // A negative duration becomes the setting's 0.5 s and zero stays zero. The method None
    // overrules the duration, so 3 becomes 0. Default and Tween keep a given 0.3 and replace -1 by
    // 0.5.
    const Case cases[] = {
        {[] { return SceneLoaderBase::SwitchToScene("B", -1); }, 0.5f},
        {[] { return SceneLoaderBase::SwitchToScene("B", 0); }, 0.0f},
        {[] { return SceneLoaderBase::SwitchToScene("B", 0.2f, eng::LoadSceneMode::Additive); }, 0.2f},
        {[] {
             return SceneLoaderBase::SwitchToScene("B", TransitionMethod::None, 3,
                                                   eng::LoadSceneMode::Single);
         },
         0.0f},
        {[] {
             return SceneLoaderBase::SwitchToScene("B", TransitionMethod::Default, 0.3f,
                                                   eng::LoadSceneMode::Single);
         },
         0.3f},
        {[] {
             return SceneLoaderBase::SwitchToScene("B", TransitionMethod::Tween, -1,
                                                   eng::LoadSceneMode::Single);
         },
         0.5f},
    };
    for (const Case& c : cases) {
        auto handler = c.request();
        ASSERT_TRUE(handler);
        EXPECT_FLOAT_EQ(handler->fade_in_duration, c.expected);
        EXPECT_FLOAT_EQ(handler->fade_out_duration, c.expected);
        ASSERT_TRUE(StepUntilIdle());
        EXPECT_EQ(h.ActiveSceneName(), "B");
        // Going back to A through the engine bypasses the loader, so no second transition gets in
        // the way. The step after it lets the change take effect before the next case.
        h.engine().Scenes().LoadScene("A");
        h.Step();
    }
    // A zero duration switches without fade frames: darkened and covered in the first frame.
    const std::size_t covered = Entries("obscured").size();
    SceneLoaderBase::SwitchToScene("B", 0);
    h.Step();
    EXPECT_EQ(Entries("obscured").size(), covered + 1);
}

TEST_F(SceneLoaderTest, HeldActivationKeepsReportingUntilAllowed) {
    auto handler = SceneLoaderBase::SwitchToScene("B", -1);
    // The hold is set before the first step, while the transition has not yet started.
    handler->AllowSceneActivation(false);
    // One second is twice the 0.5 s fade, so the load has begun and reached the point where it
    // waits for permission.
    h.StepSeconds(1.0f);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(h.ActiveSceneName(), "A");
    const std::size_t reports = Entries("progress 0.95").size();
    EXPECT_GT(reports, 5u) << "the held load reports its progress every frame";
    h.Step(3);
    // Exactly one report for each step: three more steps, three more entries.
    EXPECT_EQ(Entries("progress 0.95").size(), reports + 3);
    handler->AllowSceneActivation();
    // The load is already done, so a few frames have to be enough once activation is allowed.
    ASSERT_TRUE(StepUntilIdle(5));
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_EQ(Journal().back(), "progress 1.00");
}

TEST_F(SceneLoaderTest, AnUnknownTargetLoadsTheFirstScene) {
    auto handler = SceneLoaderBase::SwitchToScene("NoSuchScene", -1);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    // The fallback also rewrites the handler's target, so code that holds the handler sees the
    // scene that was really loaded.
    EXPECT_EQ(handler->target_scene, "MainMenu");
    EXPECT_TRUE(
        h.log().Contains("Scene NoSuchScene is not in the application; loading the first scene MainMenu"));
}

// A scene of the application whose file is gone or broken once loaded as a blank screen, with the
// child stuck on it.
TEST_F(SceneLoaderTest, AGameSceneThatCannotLoadLeadsBackToTheLevelSelectionOrTheMainMenu) {
    // The scenes are defined first, so that the application knows them, and their files are
    // spoiled afterwards. A name the application does not know takes the other way out, straight
    // to the first scene, as tested above.
    h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
    h.DefineScene("CafeFeeding", {{"objects", nlohmann::json::array()}});
    h.DefineScene("Jukebox", {{"objects", nlohmann::json::array()}});
    h.engine().Assets().Override("scenes/CafeFeeding", "{\"objects\": [");  // cut short
    h.engine().Assets().Override("scenes/Jukebox", "[]");                   // no scene
    h.ExpectError("cannot be loaded (its file is missing or broken)");
    h.ExpectError("is not valid JSON");
    // The third case starts in LevelSelection itself: the fallback has to work even when it leads
    // to the scene the player is already in.
    const struct {
        const char* target;
        const char* from;
        const char* landed;
    } cases[] = {
        {"CafeFeeding", "A", "LevelSelection"},
        {"Jukebox", "A", "LevelSelection"},
        {"CafeFeeding", "LevelSelection", "LevelSelection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        h.engine().Scenes().LoadScene(c.from);
        h.Step();
        // Cleared for each case, so that the message checked below cannot come from the case
        // before it.
        h.log().Clear();
        auto handler = SceneLoaderBase::SwitchToScene(c.target, -1);
        ASSERT_TRUE(StepUntilIdle());
        EXPECT_EQ(h.ActiveSceneName(), c.landed);
        // The name alone could belong to a blank scene. Finding the object shows that the content
        // of LevelSelection was loaded.
        EXPECT_NE(h.engine().Scenes().Find("Wheel"), nullptr);
        EXPECT_TRUE(h.log().ContainsExact(std::string("SceneLoader ► Scene ") + c.target +
                                          " cannot be loaded (its file is missing or broken); going to "
                                          "LevelSelection instead."))
            << h.log().Dump();
    }

    // The level selection itself broken: the main menu.
    h.engine().Assets().Override("scenes/LevelSelection", "");
    // Here the broken scene is the usual fallback itself, so going back to it would lead nowhere.
    // The first scene is the next choice.
    SceneLoaderBase::SwitchToScene("LevelSelection", -1);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
}

TEST_F(SceneLoaderTest, CurrentSceneAsAMember) {
    h.DefineScene("mainmenu", {{"objects", nlohmann::json::array()}});
    h.DefineScene("HiddenMenu", {{"objects", nlohmann::json::array()}});
    // Letter case is ignored when a scene name is matched to a member: "mainmenu" gives MainMenu.
    // The other two names give None, while GetCurrentSceneName keeps the name as the scene spells
    // it.
    const std::pair<const char*, Scenes> cases[] = {
        {"mainmenu", Scenes::MainMenu}, {"HiddenMenu", Scenes::None}, {"B", Scenes::None}};
    for (const auto& [scene, expected] : cases) {
        h.engine().Scenes().LoadScene(scene);
        h.Step();
        EXPECT_EQ(SceneLoader::GetCurrentScene(), expected) << scene;
        EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), scene);
    }
    EXPECT_TRUE(SceneLoaderBase::IsSceneActive("b"));
    // B is active here and has no member, so GetCurrentScene says None. That must not make a scene
    // called "None" count as active.
    EXPECT_FALSE(SceneLoaderBase::IsSceneActive("None"));
}

TEST_F(SceneLoaderTest, SceneLoadedIsRaisedOnlyWhileItHasAHandler) {
    std::vector<std::pair<Scenes, Scenes>> heard;
    eng::Delegate<Scenes, Scenes> handler([&](Scenes from, Scenes to) { heard.emplace_back(from, to); });
    // This change comes before the handler is added and must not be heard.
    h.LoadScene("B");
    SceneLoader::OnSceneLoaded += handler;
    h.LoadScene("MainMenu");
    // The scene left was B, which has no member, so it is told as None.
    EXPECT_EQ(heard, (std::vector<std::pair<Scenes, Scenes>>{{Scenes::None, Scenes::MainMenu}}));
    SceneLoader::OnSceneLoaded -= handler;
    EXPECT_EQ(SceneLoader::OnSceneLoadedCount(), 0u);
    // The handler has been removed, so this change must leave the record at one entry.
    h.LoadScene("A");
    EXPECT_EQ(heard.size(), 1u);
}

namespace {

// A queued resource that finishes when the test says so.
std::shared_ptr<Quillo::LoadableObject> QueueLoadable(const bool& finished) {
    // The routine holds a reference to the caller's flag and reads it again on each step. The flag
    // must therefore outlive the routine, and setting it to true ends the routine at its next
    // step.
    auto steps = std::make_shared<eng::StepRoutine>(
        [&finished] { return finished ? eng::Wait::Finished() : eng::Wait::NextFrame(); });
    auto loadable = std::make_shared<Quillo::LoadableObject::LoadableEnumerator>(steps, "test-resource");
    // Without this call the resource would not be in the queue, and no transition would wait for
    // it.
    loadable->LoadForNextScene();
    return loadable;
}

// The display is taken as the overlay's first child, so this depends on the order of the children.
// Null means that no fade has made the overlay yet.
eng::GameObject* LoadingIndicator() {
    return ServiceFade::HasAgent() ? ServiceFade::Agent()->gameObject().Child(0) : nullptr;
}

}  // namespace

TEST_F(SceneLoaderTest, TheHandlersSettersShapeTheTransition) {
    // Defaults: the loading indicator shows while loading and hides at the end; the covered moment is told.
    auto handler = SceneLoaderBase::SwitchToScene("B", -1);
    ASSERT_TRUE(h.StepUntil([] { return !Entries("obscured").empty(); }));
    ASSERT_NE(LoadingIndicator(), nullptr);
    EXPECT_TRUE(LoadingIndicator()->ActiveSelf());
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_FALSE(LoadingIndicator()->ActiveSelf());

    // The second transition's own durations: 0.1 s to dark, and a negative fade back that means the
    // setting's 0.5 s instead of the request's 0.2 s.
    Journal().clear();
    // 0.6 s lets the first transition's 0.5 s fade back run out, so it cannot mix with the second
    // one.
    h.StepSeconds(0.6f);
    auto second = SceneLoaderBase::SwitchToScene("A", 0.2f);
    ASSERT_TRUE(second);
    ASSERT_NE(second, handler);
    // Each setter returns the handler, so the calls can be chained. They are made before the next
    // step, which is when the transition starts and begins to use the values.
    second->VisibleLoading(false).AllowScreenObscuredEvent(false).FadeInDuration(0.1f).FadeOutDuration(-1);
    EXPECT_FLOAT_EQ(second->fade_in_duration, 0.1f);
    EXPECT_FLOAT_EQ(second->fade_out_duration, 0.5f);
    h.Step();
    // 0.12 s passes the shortened 0.1 s fade, so the screen is covered by now and a display that
    // was allowed would be showing.
    h.StepSeconds(0.12f);
    EXPECT_FALSE(LoadingIndicator()->ActiveSelf());
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "A");
    // With the event switched off, the covered moment is not told, but the load still runs and
    // reports from 0.01 on.
    EXPECT_EQ(Entries("obscured"), V{});
    EXPECT_EQ(Entries("progress").front(), "progress 0.01");
    // If the request's 0.2 s were still in force, alpha would be zero after 0.4 s. The further
    // 0.15 s makes 0.55 s in all and completes the 0.5 s fade.
    h.StepSeconds(0.4f);
    EXPECT_GT(ServiceFade::CurrentAlpha(), 0.0f) << "the fade back takes the setting's 0.5 s";
    h.StepSeconds(0.15f);
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
}

TEST_F(SceneLoaderTest, TheLoadWaitsForQueuedResourcesUnlessTheyAreLeftOut) {
    bool finished = false;
    auto loadable = QueueLoadable(finished);
    // With the flag off, the transition neither waits for the queue nor empties it, so it ends
    // although the resource is unfinished.
    SceneLoaderBase::SwitchToScene("B", -1)->HandleILoadable(false);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_TRUE(Quillo::LoadableQueue::IsResourcesAreWaiting()) << "left queued for the next transition";

    SceneLoaderBase::SwitchToScene("A", -1);
    // Two seconds are far more than the fade needs, so the unfinished resource is what holds the
    // loader in B.
    h.StepSeconds(2);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(h.ActiveSceneName(), "B");
    finished = true;
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "A");
    EXPECT_TRUE(loadable->isDone());
    EXPECT_FALSE(Quillo::LoadableQueue::IsResourcesAreWaiting());
}

TEST_F(SceneLoaderTest, AMinimumDurationHoldsTheLoadInRealTime) {
    h.engine().Time().SetTimeScale(0);  // real time: a paused game does not stretch it
    SceneLoaderBase::SwitchToScene("B", 0)->AnimationDuration(2);
    h.Step();  // with no fade, the start, the covered moment and the load routine's first step
    ASSERT_EQ(Entries("progress"), V{"progress 0.01"});
    // The clock is read after the load routine has taken its first step, so the fade and the start
    // are not part of the measured time.
    const double started = h.engine().Time().UnscaledTime();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_GE(h.engine().Time().UnscaledTime() - started, 2.0 - 1e-3);
    // The upper bound shows that the load is held for the minimum duration and not much longer.
    // The extra 0.1 s allows for the frames that finish the transition.
    EXPECT_LT(h.engine().Time().UnscaledTime() - started, 2.0 + 0.1);
    EXPECT_EQ(h.ActiveSceneName(), "B");
}

TEST_F(SceneLoaderTest, StopEndsTheTransitionAtOnce) {
    auto handler = SceneLoaderBase::SwitchToScene("B", -1);
    // The held activation keeps the transition from ending by itself, so that Stop meets it with
    // the screen covered.
    handler->AllowSceneActivation(false);
    h.StepSeconds(1);
    TransitionHandler::Stop();
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    h.Step(3);
    // Alpha is zero after three frames, far sooner than a 0.5 s fade back would allow: Stop clears
    // the screen without fading.
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_EQ(h.ActiveSceneName(), "A");
    // A used handler cannot run again.
    h.ExpectError("The current transition is considered completed and cannot be reused.");
    // A used handler is refused with an error and a null result. A new transition needs a new
    // handler.
    EXPECT_EQ(SceneLoaderBase::ApplyTransition(handler), nullptr);

    // Stopped while the screen darkens: it takes no further step, and does not end the next transition.
    Journal().clear();
    auto stopped = SceneLoaderBase::SwitchToScene("B", -1);
    // Few enough frames that the 0.5 s fade to dark is still under way when Stop is called.
    h.Step(5);
    TransitionHandler::Stop();
    auto next = SceneLoaderBase::SwitchToScene("MainMenu", 1.0f);
    ASSERT_NE(next, stopped);
    // By now the stopped transition's 0.5 s fade would have ended, while the new one of 1.0 s is
    // still darkening. A stopped routine that went on would show here, as an early "obscured"
    // entry or as a handler that is no longer the new one.
    h.StepSeconds(0.9f);
    EXPECT_EQ(SceneLoaderBase::GetTransitionHandler(), next);
    EXPECT_EQ(Entries("obscured"), V{});
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    // One entry for two requests: the stopped transition did not tell its covered moment later
    // either.
    EXPECT_EQ(Entries("obscured"), V{"obscured"});
    // More frames pass in case anything left of the stopped transition would still load B.
    h.Step(60);
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    EXPECT_EQ(SceneLoaderBase::ApplyTransition(stopped), nullptr);
}

TEST_F(SceneLoaderTest, ViaTheEmptySceneTheOldSceneGoesFirst) {
    SceneLoaderBase::SwitchViaEmpty("B");
    ASSERT_TRUE(h.StepUntil([] { return !Entries("obscured").empty(); }));
    // Records a name when it differs from the last one, so the list holds the sequence of scenes
    // and not one entry for each frame.
    std::vector<std::string> scenes;
    ASSERT_TRUE(h.StepUntil([&] {
        if (scenes.empty() || scenes.back() != h.ActiveSceneName()) scenes.push_back(h.ActiveSceneName());
        return !SceneLoaderBase::IsLoadingLevel();
    }));
    EXPECT_EQ(scenes, (V{"A", "None", "B"}));
    // 0.01 covered, the unload's share (half its progress), the load's (from 0.6), then 1.
    EXPECT_EQ(Entries("progress"), (V{"progress 0.01", "progress 0.00", "progress 0.60", "progress 1.00"}));
}

namespace {
struct WakeJournal : eng::Component {
    void Awake() override { Journal().push_back("awake"); }
};
}  // namespace

// A new scene's objects wake after the load has reported its end: the sound library refuses sounds
// while a transition is below half way, so a scene's opening sounds would otherwise be lost.
TEST_F(SceneLoaderTest, TheProgressReachesItsEndBeforeTheNewScenesObjectsWake) {
    // The type has to be registered before the scene loads, because the scene names the component
    // as text.
    h.engine().Types().Add<WakeJournal>("WakeJournal");
    h.DefineScene("Woken", {{"objects", {{{"name", "Sleeper"}, {"components", {{{"type", "WakeJournal"}}}}}}}});
    // The default route and the one through the empty scene report progress differently, so the
    // order is checked for both.
    for (const bool viaEmpty : {false, true}) {
        SCOPED_TRACE(viaEmpty ? "via the empty scene" : "default");
        Journal().clear();
        if (viaEmpty)
            SceneLoaderBase::SwitchViaEmpty("Woken");
        else
            SceneLoaderBase::SwitchToScene("Woken", -1);
        ASSERT_TRUE(StepUntilIdle());
        const auto end = std::find(Journal().begin(), Journal().end(), "progress 1.00");
        const auto awake = std::find(Journal().begin(), Journal().end(), "awake");
        ASSERT_NE(awake, Journal().end());
        // Both iterators point into the same journal, so the smaller one was written earlier. If
        // the final report were missing, its iterator would be the journal's end, which lies
        // behind "awake", and the check would fail as it should.
        EXPECT_LT(end, awake) << ::testing::PrintToString(Journal());
        // The end is reported once, although it now comes before the objects wake and the
        // transition finishes after them.
        EXPECT_EQ(Entries("progress 1").size(), 1u);
        // Returning to A means that the second round loads the scene afresh and wakes its object
        // again.
        SceneLoaderBase::SwitchToScene("A", -1);
        ASSERT_TRUE(StepUntilIdle());
    }
}

namespace {

// With the scene loader's debug switch on.
class DebugLoaderTest : public SceneLoaderTest {
protected:
    void SetUp() override {
        // The switch is set and read in before the base class sets up, so the loader already has
        // it when the tests first use it.
        h.engine().Assets().Override("ProjectSettings", R"({"scene_loader_debug": true})");
        Quillo::QuilloSettings::Init();
        SceneLoaderTest::SetUp();
    }
    // The loader's own lines, in the order written.
    std::vector<std::string> LoaderLines() {
        // Keeps plain log entries that begin with the loader's prefix and cuts the prefix off. Its
        // length is taken from the same text in bytes, because the arrow takes more than one.
        std::vector<std::string> out;
        for (const auto& m : h.log().Messages())
            if (m.type == eng::LogType::Log && m.text.rfind("SceneLoader ► ", 0) == 0)
                out.push_back(m.text.substr(std::string("SceneLoader ► ").size()));
        return out;
    }
};

}  // namespace

TEST_F(DebugLoaderTest, TheDebugLogTellsEachStepAndAThrowingProgressHandlerIsLogged) {
    h.ExpectError("SceneLoader ► OnLoadProgressChange Error: RuntimeError - progress broke");
    SceneLoaderBase::AddOffer(std::make_shared<ScriptedOffer>("x", 10, OfferReply::Skipped));
    // The number of offers is read from the list and not written down, since the framework brings
    // offers of its own.
    const std::size_t offers = SceneLoaderBase::offers_list().size();
    ASSERT_GE(offers, 1u);
    // The first report throws: it is logged, and the handler behind the thrower misses that one only.
    bool thrown = false;
    int heardBehind = 0;
    // It throws at the first report and returns quietly at later ones, so one logged error is
    // expected and the transition must still finish.
    SceneLoaderBase::OnLoadProgressChange += eng::Delegate<float>([&](float) {
        if (thrown) return;
        thrown = true;
        throw std::runtime_error("progress broke");
    });
    SceneLoaderBase::OnLoadProgressChange += eng::Delegate<float>([&](float) { ++heardBehind; });
    h.log().Clear();

    SceneLoaderBase::SwitchToScene("B", -1);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_TRUE(h.log().Contains("SceneLoader ► OnLoadProgressChange Error: RuntimeError - progress broke"));
    // The handler behind the thrower misses the first report and hears the rest, so its count plus
    // one equals the journal's.
    EXPECT_EQ(heardBehind + 1, static_cast<int>(Entries("progress").size()));

    // The lines are compared as whole texts, so a change of wording in the loader has to be made
    // here as well.
    const std::vector<std::string> expected = {
        "Apply TransitionHandlerMain: B",
        "Prepare default transition",
        "Call Screen Obscured event",
        "Check Scene Offers found: " + std::to_string(offers),
        "All Offers are checked and skipped",
        "Start coroutine of Load scene resources",
        "Not found waiting respurces for target scene",
        "Load target scene: B",
        "Complete TransitionHandlerMain: B",
    };
    std::vector<std::string> lines = LoaderLines();
    // Only the lines named above, in their order (offers may add lines of their own between them).
    std::vector<std::string> seen;
    // Every matching line is kept, repeats included, so a step logged twice or out of order makes
    // the comparison fail.
    for (const auto& l : lines)
        if (std::find(expected.begin(), expected.end(), l) != expected.end()) seen.push_back(l);
    EXPECT_EQ(seen, expected) << h.log().Dump();
}

TEST_F(DebugLoaderTest, TheFirstUseOfTheOffersCountsThem) {
    // Adding an offer is already a use of the list, so this call is what triggers the set-up and
    // its log line. With two offers in the list, the line has to say 1.
    SceneLoaderBase::AddOffer(std::make_shared<ScriptedOffer>("x", 10, OfferReply::Skipped));
    // The framework's own keep-awake offer is empty until a scene is listed, so only the added one counts.
    EXPECT_TRUE(h.log().ContainsExact("SceneLoader ► Initialize Scene Offers count: " +
                                      std::to_string(SceneLoaderBase::offers_list().size() - 1)));
}

namespace {

// Runs without packed content: no first scene to fall back to, no fade or panel templates.
class BareLoaderTest : public LoaderTest {
protected:
    // The flag is cleared in the constructor because GoogleTest runs SetUp after it.
    BareLoaderTest() : LoaderTest({.assetsDir = EmptyAssetsDir()}) { standInFirstScene = false; }
};

}  // namespace

TEST_F(BareLoaderTest, WhenNoSceneCanLoadTheLoaderIsReleasedNotStuck) {
    h.ExpectError("SceneLoader ► First scene MainMenu are not found.");
    SceneLoaderBase::SwitchToScene("Nowhere", -1);
    h.Step(5);
    EXPECT_TRUE(h.log().Contains("SceneLoader ► First scene MainMenu are not found."));
    EXPECT_TRUE(h.log().Contains("Prefab not found to path WarningPanel"))
        << "the no-connection warning was asked for";
    // A loader that still counted as loading would refuse the next request, and the game could not
    // leave this scene.
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(h.ActiveSceneName(), "A");
    // A later request gets out.
    SceneLoaderBase::SwitchToScene("B", -1);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");
}

namespace {

// These tests make their own harness instead of inheriting one, because the launch itself is under
// test: settings and hooks have to be in place before Start.
class LaunchTest : public ::testing::Test {
protected:
    static eng::testing::HarnessOptions Options(const char* settings) {
        eng::testing::HarnessOptions o;
        // The framework is set up first and the settings override laid on top. Null leaves the
        // project settings as they are. The lambda keeps the bare pointer, so the text must live
        // until setup has run, as a string literal does.
        o.setup = [settings](eng::Engine& e) {
            Quillo::SetupFramework(e);
            if (settings) e.Assets().Override("ProjectSettings", settings);
        };
        return o;
    }
    static int Clears(eng::testing::Harness&) {
        // With another kind of backend the result is -1, which matches neither of the expected
        // counts 0 and 1, so the test fails instead of passing by chance.
        auto* backend = dynamic_cast<eng::NullRenderBackend*>(&eng::Rendering().Backend());
        return backend ? backend->ScreenClears() : -1;
    }
};

}  // namespace

TEST_F(LaunchTest, TheLaunchSceneClearsToBlackAndPassesToTheFirstSceneAtTheEndOfTheFirstFrame) {
    eng::testing::Harness h(Options(nullptr));
    DefineStandInFirstScene(h);
    h.Start("InitScene");
    // The clear has happened within Start, before any step, while the request for the first scene
    // comes with the first frame.
    EXPECT_EQ(Clears(h), 1);
    EXPECT_EQ(dynamic_cast<eng::NullRenderBackend&>(eng::Rendering().Backend()).LastClearColor(),
              eng::Color(0, 0, 0, 1));
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    h.Step();
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "MainMenu");
    ASSERT_TRUE(h.StepUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }));
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "InitScene");
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}

TEST_F(LaunchTest, TheFirstTransitionWaitsForAResourceQueuedInTheLaunchScene) {
    eng::testing::Harness h(Options(nullptr));
    bool finished = false;
    std::shared_ptr<Quillo::LoadableObject> loadable;
    // The hook is added before Start, so the resource is in the queue before the first step asks
    // for the transition.
    h.engine().AddStartupHook(eng::StartupMoment::AfterFirstScene, "QueueResource",
                              [&] { loadable = QueueLoadable(finished); });
    h.Start("InitScene");
    // Three seconds leave ample time for an ordinary launch, so staying in InitScene shows that
    // the queued resource is being waited for.
    h.StepSeconds(3);
    EXPECT_EQ(h.ActiveSceneName(), "InitScene");
    finished = true;
    ASSERT_TRUE(h.StepUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }));
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(loadable->isDone());
}

TEST_F(LaunchTest, ElsewhereOrWithTheGateShutTheLaunchDoesNotSwitch) {
    {
        // Each part has its own block, so the first harness is gone before the second one starts.
        eng::testing::Harness h(Options(nullptr));
        h.Start("MainMenu");
        h.Step(60);
        EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
        EXPECT_EQ(Clears(h), 0);
        EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    }
    {
        // With this setting off, the launch scene neither clears the screen nor asks for a
        // transition, even though the game starts in it.
        eng::testing::Harness h(Options(R"({"static_awake_initialization": false})"));
        h.ExpectError("by Quillo Settings.");
        h.Start("InitScene");
        h.Step(60);
        EXPECT_EQ(h.ActiveSceneName(), "InitScene");
        EXPECT_EQ(Clears(h), 0);
        EXPECT_EQ(h.UnexpectedErrorsText(), "");
    }
}

TEST_F(SceneLoaderTest, KeysWaitWhileATransitionRuns) {
    int presses = 0;
    Quillo::KeyListener::OnKeyPressed += eng::Delegate<int>([&](int) { ++presses; });
    SceneLoaderBase::SwitchToScene("B", -1);
    eng::Input::InjectKeyPress(static_cast<eng::KeyCode>(Quillo::KeyListener::Escape));
    h.Step();
    // The key arrives while the transition runs, so the listener must not tell anyone.
    EXPECT_EQ(presses, 0);
    ASSERT_TRUE(StepUntilIdle());
    eng::Input::InjectKeyPress(static_cast<eng::KeyCode>(Quillo::KeyListener::Escape));
    h.Step();
    // One press and not two: the key pressed during the transition was dropped, not kept for
    // later.
    EXPECT_EQ(presses, 1);
}
