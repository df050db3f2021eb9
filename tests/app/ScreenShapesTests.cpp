// Every shipped scene on the screen shapes of the devices the game runs on: its tap targets (2D
// colliders and UI buttons) lie on screen, and the wheel's stars are big enough for a child's finger.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Scenario.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/scenes/SceneLoaderBase.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
// A tablet (4:3), the reference screen (16:9) and a tall phone (19.5:9).
constexpr Shape kShapes[] = {{"4:3", 1024, 768}, {"16:9", 1280, 720}, {"19.5:9", 2340, 1080}};

// The scenes a child meets; the sandboxes and demos are opened by name only.
const char* const kShipped[] = {"MainMenu",     "LevelSelection", "CafeFeeding",  "BeachSorter",
                                "FairFind",     "CircusSorter",   "ForestFeeding", "CafeSorter",
                                "BeachFeeding", "FairSorter",     "CircusFeeding", "ForestFind",
                                "CafeFind",     "BeachFind",      "FairFeeding",   "CircusFind",
                                "ForestSorter", "CafeCooking",    "CircusCooking", "FairCooking",
                                "Jukebox",      "RateMeScene"};

// Scenes whose camera drifts over a world wider than the screen: their tap targets scroll in and out
// at the sides, so only the height is checked there.
const char* const kScrolling[] = {"ForestFind"};

struct ScreenBox {
    float left, bottom, right, top;
};

class ScreenShapesTest : public ::testing::TestWithParam<Shape> {
protected:
    ScreenShapesTest()
        : h({.facts = {.screenWidth = GetParam().width, .screenHeight = GetParam().height},
             .setup = [](eng::Engine& e) { quillo::SetupGame(e); }}) {}

    void Open(const std::string& scene) {
        h.LoadScene(scene);
        h.StepSeconds(2);
    }
    static std::string PathOf(const eng::GameObject& o) {
        std::string path = o.Name();
        for (const eng::Transform* p = o.transform().Parent(); p; p = p->Parent())
            path = p->gameObject().Name() + "/" + path;
        return path;
    }
    static ScreenBox Box(const eng::Vector3* corners, int n, const eng::Camera* camera) {
        ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = 0; i < n; ++i) {
            const eng::Vector3 p = camera ? camera->WorldToScreenPoint(corners[i]) : corners[i];
            b = {std::min(b.left, p.x), std::min(b.bottom, p.y), std::max(b.right, p.x), std::max(b.top, p.y)};
        }
        return b;
    }
    // Every tap target of the active scene that is partly off screen, named by its path.
    std::vector<std::string> OffScreenTargets(bool scrolling = false) {
        std::vector<std::string> off;
        const float w = static_cast<float>(GetParam().width), ht = static_cast<float>(GetParam().height);
        const auto check = [&](const eng::GameObject& o, const ScreenBox& b) {
            constexpr float kSlack = 2;  // pixels of rounding
            const bool sides = !scrolling && (b.left < -kSlack || b.right > w + kSlack);
            if (sides || b.bottom < -kSlack || b.top > ht + kSlack)
                off.push_back(PathOf(o) + " at x " + std::to_string(int(b.left)) + ".." +
                              std::to_string(int(b.right)) + ", y " + std::to_string(int(b.bottom)) + ".." +
                              std::to_string(int(b.top)));
        };
        const eng::Camera* camera = eng::Camera::Main();
        std::vector<eng::Collider2D*> colliders;
        h.engine().Scenes().FindComponents(colliders, eng::FindScope::IncludePersistent);
        for (const eng::Collider2D* c : colliders) {
            // A trigger is never tapped: the point query skips it.
            if (!c->IsActiveAndEnabled() || c->isTrigger || !camera) continue;
            const eng::Bounds b = c->GetBounds();
            const eng::Vector3 corners[2] = {b.Min(), b.Max()};
            check(c->gameObject(), Box(corners, 2, camera));
        }
        std::vector<eng::Button*> buttons;
        h.engine().Scenes().FindComponents(buttons, eng::FindScope::IncludePersistent);
        for (const eng::Button* button : buttons) {
            if (!button->IsActiveAndEnabled()) continue;
            const auto* rect = button->gameObject().GetComponent<eng::RectTransform>();
            const eng::Canvas* canvas = button->gameObject().GetComponentInParent<eng::Canvas>();
            if (!rect || !canvas) continue;
            eng::Vector3 corners[4];
            rect->GetWorldCorners(corners);
            const bool overlay = const_cast<eng::Canvas*>(canvas)->RootCanvas()->IsOverlay();
            if (!overlay && !camera) continue;
            check(button->gameObject(), Box(corners, 4, overlay ? nullptr : camera));
        }
        return off;
    }

    eng::testing::Harness h;
};

TEST_P(ScreenShapesTest, EveryShippedSceneKeepsItsTapTargetsOnScreen) {
    h.Start("InitScene");
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "MainMenu"; }, 600));
    h.StepSeconds(1);
    for (const char* scene : kShipped) {
        SCOPED_TRACE(scene);
        Open(scene);
        ASSERT_EQ(h.ActiveSceneName(), scene);
        const bool scrolling = std::find_if(std::begin(kScrolling), std::end(kScrolling), [&](const char* s) {
                                   return std::string_view(s) == scene;
                               }) != std::end(kScrolling);
        EXPECT_THAT(OffScreenTargets(scrolling), ::testing::IsEmpty());
    }
}

bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

TEST_P(ScreenShapesTest, TheBeachClockLeavesTheOrderBubbleClear) {
    h.Start("InitScene");
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "MainMenu"; }, 600));
    Open("BeachSorter");
    // The first customer stands at the counter with its order shown, the clock slid in.
    h.StepSeconds(8);
    eng::GameObject* clock = eng::testing::FindObjectByPath(h.engine().Scenes(), "TimeController/Frame/Panel");
    ASSERT_NE(clock, nullptr);
    eng::Vector3 c[4];
    clock->GetComponent<eng::RectTransform>()->GetWorldCorners(c);
    const ScreenBox dial = Box(c, 4, nullptr);
    int bubbles = 0;
    std::vector<eng::SpriteRenderer*> sprites;
    h.engine().Scenes().FindComponents(sprites, eng::FindScope::IncludePersistent);
    for (const eng::SpriteRenderer* r : sprites) {
        if (!r->IsActiveAndEnabled() || PathOf(r->gameObject()).find("Helper_clouds/Clouds") == std::string::npos)
            continue;
        const eng::Bounds b = r->GetBounds();
        const eng::Vector3 corners[2] = {b.Min(), b.Max()};
        const ScreenBox bubble = Box(corners, 2, eng::Camera::Main());
        ++bubbles;
        EXPECT_FALSE(Overlap(dial, bubble)) << PathOf(r->gameObject());
    }
    EXPECT_GT(bubbles, 0) << "a customer shows its order";
}

// A child's fingertip covers about 64 pixels of the 1280 x 720 screen: each star of the wheel answers
// over at least that share of the screen's height, and the stars of one cabin do not overlap.
TEST_P(ScreenShapesTest, TheWheelsStarsAreFingerSized) {
    h.Start("InitScene");
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "MainMenu"; }, 600));
    Open("LevelSelection");
    const float least = 64.0f / 720.0f * static_cast<float>(GetParam().height);
    int stars = 0;
    for (const char* cabin : {"CafeCabin", "ForestCabin", "FairCabin", "BeachCabin", "CircusCabin"}) {
        std::vector<ScreenBox> boxes;
        for (const char* star : {"FeedingStar", "FinderStar", "SorterStar"}) {
            const std::string path = std::string("Wheel/Cabins/") + cabin + "/Stars/" + star;
            eng::GameObject* o = eng::testing::FindObjectByPath(h.engine().Scenes(), path);
            ASSERT_NE(o, nullptr) << path;
            const auto* collider = o->GetComponent<eng::Collider2D>();
            ASSERT_NE(collider, nullptr) << path;
            const eng::Bounds b = collider->GetBounds();
            const eng::Vector3 corners[2] = {b.Min(), b.Max()};
            const ScreenBox box = Box(corners, 2, eng::Camera::Main());
            EXPECT_GE(box.right - box.left, least) << path;
            EXPECT_GE(box.top - box.bottom, least) << path;
            for (const ScreenBox& other : boxes) EXPECT_FALSE(Overlap(box, other)) << path;
            boxes.push_back(box);
            ++stars;
        }
    }
    EXPECT_EQ(stars, 15);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ':', 'x');
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

}  // namespace
