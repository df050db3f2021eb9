// The scene loader: requests and refusals, the default transition's order of steps, durations,
// activation hold, the fallback to the first scene, queries and the scene-changed event.
#include "tests/framework/SceneLoaderTest.h"

using namespace loader_test;
using Quillo::SceneLoader;
using Quillo::Scenes;
using Quillo::ServiceFade;
using Quillo::TransitionMethod;
using Quillo::SceneManagement::TransitionHandler;

namespace {

// Writes the fade notices into the same journal as the loader's hooks, so one vector comparison
// checks the order of both.
struct FadeJournal : Quillo::IFadeCallbackReceiver {
    void OnScreenBeganToGetDark() override { Journal().push_back("dark"); }
    void OnScreenBecameFullyVisible() override { Journal().push_back("visible"); }
};

class SceneLoaderTest : public LoaderTest {
protected:
    // The base clears the journal, starts scene A and steps a frame before the receiver is added,
    // so fade notices from that start never reach the journal.
    void SetUp() override {
        LoaderTest::SetUp();
        ServiceFade::AddReceiver(&fade);
    }
    // ServiceFade is handed the address of a fixture member, so it must be taken back before the
    // fixture is destroyed.
    void TearDown() override {
        ServiceFade::RemoveReceiver(&fade);
        LoaderTest::TearDown();
    }
    FadeJournal fade;
};

}  // namespace

TEST_F(SceneLoaderTest, ADefaultTransitionDarkensAsksLoadsActivatesThenClears) {
    auto handler = SceneLoaderBase::SwitchToScene("B", -1);
    ASSERT_TRUE(handler);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "B");
    EXPECT_TRUE(Journal().empty()) << "the transition starts at the next frame";
    h.Step();
    EXPECT_EQ(Journal(), V{"dark"});

    // The setting's 0.5 s of fade to dark, during which the old scene stays.
    h.StepSeconds(0.45f);
    // 0.45 s stops just short of the 0.5 s fade, so scene A must still be active and uncovered.
    EXPECT_EQ(h.ActiveSceneName(), "A");
    EXPECT_EQ(Entries("obscured"), V{});
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");
    // The whole journal is compared, so an extra or reordered step fails too. "visible" is missing
    // because the fade back is still running. Progress is cut to four characters, so 1.0 reads
    // "1.00".
    EXPECT_EQ(Journal(), (V{"dark", "obscured", "progress 0.01", "progress 0.05", "progress 1.00"}));
    // Complete: the loader is free while the fade back has only begun.
    EXPECT_GT(ServiceFade::CurrentAlpha(), 0.9f);
    // The fade back also takes 0.5 s; the extra 0.05 s lets its last notice arrive.
    h.StepSeconds(0.55f);
    EXPECT_EQ(Journal().back(), "visible");
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "A");
}

TEST_F(SceneLoaderTest, OneTransitionAtATime) {
    auto first = SceneLoaderBase::SwitchToScene("B", -1);
    h.ExpectError("SceneLoader ► There is still a transition to the scene, so the next transition is impossible!");
    auto second = SceneLoader::SwitchToScene(Scenes::MainMenu, -1);
    // A request refused during a transition returns the running handler, not null, so a non-null
    // result does not prove that the request was accepted.
    EXPECT_EQ(second, first);
    EXPECT_EQ(h.log().Count("There is still a transition to the scene"), 1u);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");

    // A request during the fade back of a completed transition is accepted.
    EXPECT_GT(ServiceFade::CurrentAlpha(), 0.5f);
    auto third = SceneLoaderBase::SwitchToScene("A", -1);
    EXPECT_NE(third, first);
    EXPECT_TRUE(third);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "A");
    // The count is still 1, so the third request was not refused.
    EXPECT_EQ(h.log().Count("There is still a transition to the scene"), 1u);
}

TEST_F(SceneLoaderTest, NoSceneIsRefusedWhileIdle) {
    h.ExpectError("SceneLoader ► Switch to Null scene is impossible!");
    for (const char* target : {"None", ""}) {
        // While idle there is no running handler to return, so the refusal gives null.
        EXPECT_EQ(SceneLoaderBase::SwitchToScene(target, -1), nullptr) << target;
        EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    }
    EXPECT_EQ(SceneLoader::SwitchToScene(Scenes::None, -1), nullptr);
    // Two strings and Scenes::None make three refusals.
    EXPECT_EQ(h.log().Count("Switch to Null scene is impossible!"), 3u);
    h.ExpectError("SceneLoader ► You can set the target scene only when switching the scene transition.");
    SceneLoaderBase::SetTargetScene("B");
    // The refused call leaves the target at the active scene, A.
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "A");
    // A transition starts on the frame after its request, so five frames would expose one that had
    // been queued by mistake.
    h.Step(5);
    EXPECT_EQ(h.ActiveSceneName(), "A");
}

TEST_F(SceneLoaderTest, FadeDurationsFollowTheRequest) {
    struct Case {
        std::function<SceneLoaderBase::Handler()> request;
        float expected;
    };
    // A duration of -1 takes the 0.5 s setting, while 0 is kept as a real zero.
    // TransitionMethod::None gives 0 even when 3 is passed.
    const Case cases[] = {
        {[] { return SceneLoaderBase::SwitchToScene("B", -1); }, 0.5f},
        {[] { return SceneLoaderBase::SwitchToScene("B", 0); }, 0.0f},
        {[] { return SceneLoaderBase::SwitchToScene("B", 0.2f, eng::LoadSceneMode::Additive); }, 0.2f},
        {[] { return SceneLoaderBase::SwitchToScene("B", TransitionMethod::None, 3, eng::LoadSceneMode::Single); }, 0.0f},
        {[] { return SceneLoaderBase::SwitchToScene("B", TransitionMethod::Default, 0.3f, eng::LoadSceneMode::Single); },
         0.3f},
        {[] { return SceneLoaderBase::SwitchToScene("B", TransitionMethod::Tween, -1, eng::LoadSceneMode::Single); }, 0.5f},
    };
    for (const Case& c : cases) {
        auto handler = c.request();
        ASSERT_TRUE(handler);
        EXPECT_FLOAT_EQ(handler->fade_in_duration, c.expected);
        EXPECT_FLOAT_EQ(handler->fade_out_duration, c.expected);
        ASSERT_TRUE(StepUntilIdle());
        EXPECT_EQ(h.ActiveSceneName(), "B");
        // Goes back to A directly through the engine, so every case starts from the same scene
        // with the loader idle.
        h.engine().Scenes().LoadScene("A");
        h.Step();
    }
    // A zero duration switches without fade frames: darkened and covered in the first frame.
    const std::size_t covered = Entries("obscured").size();
    SceneLoaderBase::SwitchToScene("B", 0);
    h.Step();
    // Compared with the earlier count because the six cases above have already added their own
    // "obscured" entries.
    EXPECT_EQ(Entries("obscured").size(), covered + 1);
}

TEST_F(SceneLoaderTest, HeldActivationKeepsReportingUntilAllowed) {
    auto handler = SceneLoaderBase::SwitchToScene("B", -1);
    // The hold is set before the first frame of the transition, so the load cannot activate ahead
    // of it.
    handler->AllowSceneActivation(false);
    h.StepSeconds(1.0f);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(h.ActiveSceneName(), "A");
    const std::size_t reports = Entries("progress 0.95").size();
    EXPECT_GT(reports, 5u) << "the held load reports its progress every frame";
    h.Step(3);
    // Three frames add exactly three entries: one report per frame, even though the value does not
    // change.
    EXPECT_EQ(Entries("progress 0.95").size(), reports + 3);
    handler->AllowSceneActivation();
    // Five frames are enough because the fade and the load are already done and only the
    // activation is left.
    ASSERT_TRUE(StepUntilIdle(5));
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_EQ(Journal().back(), "progress 1.00");
}

TEST_F(SceneLoaderTest, AnUnknownTargetLoadsTheFirstScene) {
    auto handler = SceneLoaderBase::SwitchToScene("NoSuchScene", -1);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    // The fallback rewrites the handler's target, so a caller holding it sees the scene really
    // loaded, not the one requested.
    EXPECT_EQ(handler->target_scene, "MainMenu");
    EXPECT_TRUE(h.log().Contains("Scene NoSuchScene is not in the application; loading the first scene MainMenu"));
}

TEST_F(SceneLoaderTest, CurrentSceneAsAMember) {
    h.DefineScene("mainmenu", {{"objects", nlohmann::json::array()}});
    h.DefineScene("HiddenMenu", {{"objects", nlohmann::json::array()}});
    const std::pair<const char*, Scenes> cases[] = {
        {"mainmenu", Scenes::MainMenu}, {"HiddenMenu", Scenes::None}, {"B", Scenes::None}};
    for (const auto& [scene, expected] : cases) {
        h.engine().Scenes().LoadScene(scene);
        h.Step();
        // The match ignores case, so "mainmenu" gives Scenes::MainMenu; the other two names give
        // None.
        EXPECT_EQ(SceneLoader::GetCurrentScene(), expected) << scene;
        // The name query, by contrast, keeps the spelling of the loaded scene.
        EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), scene);
    }
    // B is still active from the last case, and "b" matches it regardless of case.
    EXPECT_TRUE(SceneLoaderBase::IsSceneActive("b"));
    EXPECT_FALSE(SceneLoaderBase::IsSceneActive("None"));
}

TEST_F(SceneLoaderTest, SceneLoadedIsRaisedOnlyWhileItHasAHandler) {
    std::vector<std::pair<Scenes, Scenes>> heard;
    // The handler captures a local by reference while the event is static, so it has to be removed
    // before the test returns.
    eng::Delegate<Scenes, Scenes> handler([&](Scenes from, Scenes to) { heard.emplace_back(from, to); });
    h.LoadScene("B");
    SceneLoader::OnSceneLoaded += handler;
    h.LoadScene("MainMenu");
    // Only the second load is heard, since B was loaded before the handler was added. The scene
    // left is reported as None, the value GetCurrentScene gives for B.
    EXPECT_EQ(heard, (std::vector<std::pair<Scenes, Scenes>>{{Scenes::None, Scenes::MainMenu}}));
    SceneLoader::OnSceneLoaded -= handler;
    EXPECT_EQ(SceneLoader::OnSceneLoadedCount(), 0u);
    h.LoadScene("A");
    // With the handler removed, loading A adds nothing, so the size stays at 1.
    EXPECT_EQ(heard.size(), 1u);
}
