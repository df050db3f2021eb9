// The back button: one instance kept across scene loads, laid out per scene, and its tap: the click,
// the cafe's pizza loop reset and the switch a level up; nothing at all while a transition runs.
#include <gtest/gtest.h>

#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Delegate.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/scenes/BackButtonController.h"
#include "tests/game_core/scenes/TouchSceneTest.h"

namespace {

using Pastelle::Settings::CafeSettings;
using Quillo::SceneLoader;

// A scene with a camera and its own copy of the button, as every scene that may be loaded first has.
nlohmann::json SceneWithButton(const std::string& marker) {
    return nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"template": "BackButton"},
        {"name": ")" + marker + R"("}]})");
}

class BackButtonTest : public TouchSceneTest {
protected:
    void SetUp() override {
        for (const char* name : {"MainMenu", "LevelSelection", "CafeCooking", "CircusCooking", "CafeSorter",
                                 "Jukebox", "ForestFind", "BackButtonSandbox", "InitScene"})
            h.DefineScene(name, SceneWithButton(std::string("In") + name));
        h.Start("MainMenu");
        h.Step(2);
    }
    BackButtonController& controller() { return *BackButtonController::Instance(); }
    eng::GameObject* button() {
        eng::Button* b = controller()._backButton.Get();
        return b ? &b->gameObject() : nullptr;
    }
    eng::Image& image() { return *button()->GetComponent<eng::Image>(); }
    void Load(const std::string& scene) {
        h.LoadScene(scene);
        h.Step();
    }
    int Clicks() {
        int n = 0;
        for (eng::AudioSource* s : AudioPlayer::Instance()->EffectSources())
            if (s->Clip() && s->Clip()->Name() == "knopka") ++n;
        return n;
    }
    // A tap on the button, then the transition it starts run to its end.
    void TapAndSettle() {
        ASSERT_TRUE(eng::testing::TapObject(h, button()));
        h.StepUntil([] { return !SceneLoader::IsLoadingLevel(); }, 600);
        h.StepSeconds(1);  // the fade clears and stops catching taps
    }
};

TEST_F(BackButtonTest, EachSceneShowsItsCornerPictureAndTarget) {
    struct Case {
        const char* scene;
        bool shown;
        eng::Vector2 anchor, pos;
        const char* sprite;
        const char* target;
    };
    const Case cases[] = {
        {"LevelSelection", true, {0, 1}, {10, -10}, "BackButtonHome", "MainMenu"},
        {"Jukebox", true, {0, 1}, {10, -10}, "BackButtonBack", "LevelSelection"},
        {"ForestFind", true, {0, 1}, {10, -10}, "BackButtonBack", "LevelSelection"},
        {"MainMenu", false, {0, 1}, {10, -10}, "BackButtonBack", nullptr},
        {"InitScene", false, {0, 1}, {10, -10}, "BackButtonBack", nullptr},
        {"CafeCooking", true, {1, 0}, {-10, 10}, "BackButtonBack", "LevelSelection"},
        {"CircusCooking", true, {1, 0}, {-10, 10}, "BackButtonBack", "LevelSelection"},
        {"BackButtonSandbox", true, {0, 1}, {10, -10}, "BackButtonHome", "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        ASSERT_NE(button(), nullptr);
        EXPECT_EQ(button()->ActiveInHierarchy(), c.shown);
        auto* rect = button()->GetComponent<eng::RectTransform>();
        EXPECT_EQ(rect->anchorMin, c.anchor);
        EXPECT_EQ(rect->anchorMax, c.anchor);
        EXPECT_EQ(rect->pivot, c.anchor);
        EXPECT_EQ(rect->anchoredPosition, c.pos);
        EXPECT_EQ(image().sprite, c.sprite);
        if (c.target) {
            TapAndSettle();
            EXPECT_EQ(h.ActiveSceneName(), c.target);
        }
    }
}

TEST_F(BackButtonTest, LaterCopiesDestroyThemselvesAndTheFirstLaysItselfOut) {
    BackButtonController* first = &controller();
    EXPECT_TRUE(first->gameObject().GetScene() == &h.engine().Scenes().PersistentScene());
    Load("Jukebox");
    Load("CafeCooking");
    EXPECT_EQ(BackButtonController::Instance(), first);
    int copies = 0;
    h.engine().Scenes().ForEachRoot(eng::FindScope::IncludePersistent, [&](eng::GameObject* root) {
        if (root->Name() == "BackButtonCanvas" && !root->IsDestroyRequested()) ++copies;
    });
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(button()->GetComponent<eng::RectTransform>()->anchorMin, (eng::Vector2{1, 0}));
}

TEST_F(BackButtonTest, HiddenUntilTheNextSceneLoad) {
    Load("CafeSorter");
    controller().Hide();
    h.StepSeconds(0.25f);  // half way out: the next load must not leave it fading
    EXPECT_FALSE(button()->GetComponent<eng::Button>()->interactable);
    Load("LevelSelection");
    h.StepSeconds(0.5f);
    EXPECT_TRUE(button()->GetComponent<eng::Button>()->interactable);
    EXPECT_EQ(image().color.a, 1);

    controller().Hide();
    h.StepSeconds(0.6f);
    EXPECT_EQ(image().color.a, 0);
    controller().Show();
    h.StepSeconds(0.25f);
    EXPECT_FALSE(button()->GetComponent<eng::Button>()->interactable);  // only once faded in
    h.StepSeconds(0.3f);
    EXPECT_TRUE(button()->GetComponent<eng::Button>()->interactable);
    EXPECT_EQ(image().color.a, 1);
}

TEST_F(BackButtonTest, ATapClicksRaisesTheEventAndStartsTheCafeLoopAfresh) {
    Load("CafeSorter");
    CafeSettings::pizzaName = "pizza_2";
    CafeSettings::coutServicedClients = 2;
    int pressed = 0;
    BackButtonController::OnBackPressed += eng::Delegate<>([&] { ++pressed; });

    ASSERT_TRUE(eng::testing::TapObject(h, button()));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(CafeSettings::pizzaName, "NONE");
    EXPECT_EQ(CafeSettings::coutServicedClients, 0);
    EXPECT_TRUE(SceneLoader::IsLoadingLevel());
}

TEST_F(BackButtonTest, ATapDuringATransitionIsIgnoredEntirely) {
    Load("CafeSorter");
    int pressed = 0;
    BackButtonController::OnBackPressed += eng::Delegate<>([&] { ++pressed; });
    SceneLoader::SwitchToScene(Quillo::Scenes::CafeCooking, -1);
    ASSERT_TRUE(SceneLoader::IsLoadingLevel());
    // An order under way between the pizza orders and the kitchen.
    CafeSettings::pizzaName = "pizza_3";
    CafeSettings::isSpawnClient = true;

    // The fade over the screen keeps most taps off the button; one that gets through (the button
    // takes taps from code, too) changes nothing.
    controller().OnPressBack();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(CafeSettings::pizzaName, "pizza_3");
    EXPECT_TRUE(CafeSettings::isSpawnClient);
    h.StepUntil([] { return !SceneLoader::IsLoadingLevel(); }, 600);
    EXPECT_EQ(h.ActiveSceneName(), "CafeCooking");
}

}  // namespace
