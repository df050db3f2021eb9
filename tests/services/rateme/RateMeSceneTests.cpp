// The rating prompt's own scene as the game ships it: drawn with its panel, five stars, the rate and
// close buttons and the question; touched as a child would.
#include <gmock/gmock.h>

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "services/rateme/RateButtonScript.h"
#include "services/rateme/RateMeModule.h"
#include "services/rateme/StarScript.h"
#include "tests/services/ServicesTest.h"

using Quillo::SceneManagement::SceneLoaderBase;
using RateMePlugin::RateMeModule;

namespace {

// The services as the app sets them up, with the shipped "RateMeScene" (not a test's stand-in).
class RateMeSceneTest : public EngineTest {
protected:
    RateMeSceneTest() : EngineTest(ServicesOptions()) {
        for (const char* name : {"ForestFeeding", "LevelSelection"})
            h.DefineScene(name,
                          {{"objects", nlohmann::json::array({{{"name", std::string("Obj") + name}}})}});
    }
    std::string Active() {
        auto* s = h.engine().Scenes().ActiveScene();
        return s ? s->Name() : std::string();
    }
    bool Idle(int frames = 600) {
        return h.StepUntil(
            [] { return !SceneLoaderBase::IsLoadingLevel() && !Quillo::ServiceFade::IsFading(); }, frames);
    }
    // Leaves the forest game for the level selection; the prompt takes its place.
    void OpenPrompt() {
        h.Start("ForestFeeding");
        h.StepSeconds(5.2f);
        SceneLoaderBase::SwitchToScene("LevelSelection", -1);
        h.Step();
        ASSERT_TRUE(Idle());
        ASSERT_EQ(Active(), "RateMeScene");
        h.StepSeconds(0.5f);
    }
    eng::GameObject* Board(const std::string& path) { return h.Find("RateMeCanvas/Panel/Board/" + path); }
    int Stored(const char* key) { return h.engine().Settings().GetInt(key, 0); }
};

}  // namespace

TEST_F(RateMeSceneTest, ThePromptShowsItsQuestionAndDimStarsAndACloseTapGoesOn) {
    OpenPrompt();
    const auto* text = Board("Question")->GetComponent<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Do you like our game? Rate us!");
    for (int i = 1; i <= 5; ++i) {
        auto* star = Board("Stars/Star" + std::to_string(i))->GetComponent<RateMePlugin::StarScript>();
        ASSERT_NE(star, nullptr);
        EXPECT_FALSE(star->IsLit()) << i;
        EXPECT_EQ(star->positive, i >= 4) << i;
    }
    EXPECT_FALSE(Board("Rate")->GetComponent<RateMePlugin::RateButtonScript>()->Clickable());
    EXPECT_EQ(h.Find("RateMeCanvas/Panel")->transform().LocalScale().x, 1.0f);  // the top overlay
    // The spoken prompt plays.
    EXPECT_TRUE(RateMeModule::playing_sound);

    ASSERT_TRUE(eng::testing::TapObject(h, Board("Close")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Active(), "LevelSelection");
    EXPECT_EQ(Stored("RateMeModule:closed"), 1);
    EXPECT_TRUE(h.engine().App().openedUrls.empty());
}

TEST_F(RateMeSceneTest, ANegativeStarLightsTheStarsUpToItAndTheRateButtonRatesNegatively) {
    OpenPrompt();
    ASSERT_TRUE(eng::testing::TapObject(h, Board("Stars/Star2")));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Board("Stars/Star" + std::to_string(i))->GetComponent<RateMePlugin::StarScript>()->IsLit(),
                  i <= 2)
            << i;
    EXPECT_TRUE(Board("Rate")->GetComponent<RateMePlugin::RateButtonScript>()->Clickable());
    ASSERT_TRUE(eng::testing::TapObject(h, Board("Rate")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Active(), "LevelSelection");
    EXPECT_EQ(Stored("RateMeModule:negative"), 1);
    EXPECT_EQ(Stored("RateMeModule:positive"), 0);
    EXPECT_TRUE(h.engine().App().openedUrls.empty());
}

TEST_F(RateMeSceneTest, APositiveStarOpensTheStorePageASecondLater) {
    OpenPrompt();
    ASSERT_TRUE(eng::testing::TapObject(h, Board("Stars/Star5")));
    h.StepSeconds(1.1f);
    EXPECT_EQ(Stored("RateMeModule:positive"), 1);
    EXPECT_THAT(h.engine().App().openedUrls,
                ::testing::ElementsAre("market://details?id=com.quillo.kidsgame"));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Active(), "LevelSelection");
    // Rated once: the next game goes straight on, in this run and the next.
    EXPECT_FALSE(RateMeModule::IsValidEvaluation());
}

// A second positive star within the second starts the wait again: the rating follows the last star.
TEST_F(RateMeSceneTest, ASecondPositiveStarRestartsTheSecondBeforeTheRating) {
    OpenPrompt();
    ASSERT_TRUE(eng::testing::TapObject(h, Board("Stars/Star5")));
    h.StepSeconds(0.7f);
    ASSERT_TRUE(eng::testing::TapObject(h, Board("Stars/Star4")));
    h.StepSeconds(0.6f);
    EXPECT_EQ(Stored("RateMeModule:positive"), 0) << "1.3 s after the first star, 0.6 s after the second";
    h.StepSeconds(0.5f);
    EXPECT_EQ(Stored("RateMeModule:positive"), 1);
    EXPECT_EQ(h.engine().App().openedUrls.size(), 1u);
}

// A prompt shown with the game paused still fades in: its backdrop follows the real clock.
TEST_F(RateMeSceneTest, ThePanelFadesInOnTheRealClockEvenWithTheGamePaused) {
    OpenPrompt();
    eng::GameObject* panel = h.Find("RateMeCanvas/Panel");
    auto* image = panel->GetComponent<eng::Image>();
    h.engine().Time().SetTimeScale(0);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(image->color.a, 0.0f);
    h.StepSeconds(0.2f);
    EXPECT_GT(image->color.a, 0.1f);
    EXPECT_LT(image->color.a, 100.0f / 255.0f);
    h.StepSeconds(0.3f);
    EXPECT_NEAR(image->color.a, 100.0f / 255.0f, 1e-4f);
    h.engine().Time().SetTimeScale(1);
}

// With ignoreStars the rate button takes taps at once, and a tap rates positively.
TEST_F(RateMeSceneTest, WithIgnoreStarsTheRateButtonRatesPositivelyWithoutAStar) {
    nlohmann::json scene = *h.engine().Assets().LoadJson("scenes/RateMeScene");
    bool set = false;
    std::function<void(nlohmann::json&)> mark = [&](nlohmann::json& node) {
        if (node.is_object()) {
            if (node.value("type", "") == "RateButtonScript") {
                node["fields"]["ignoreStars"] = true;
                set = true;
            }
            for (auto& [key, value] : node.items()) mark(value);
        } else if (node.is_array()) {
            for (auto& value : node) mark(value);
        }
    };
    mark(scene);
    ASSERT_TRUE(set);
    h.engine().Assets().Override("scenes/RateMeScene", scene.dump());
    OpenPrompt();
    EXPECT_TRUE(Board("Rate")->GetComponent<RateMePlugin::RateButtonScript>()->Clickable());
    ASSERT_TRUE(eng::testing::TapObject(h, Board("Rate")));
    h.StepSeconds(0.1f);
    EXPECT_EQ(Stored("RateMeModule:positive"), 1);
    EXPECT_EQ(Stored("RateMeModule:negative"), 0);
    EXPECT_EQ(h.engine().App().openedUrls.size(), 1u);
}
