// Safe-area layout: UI rectangles fitted to the safe area as it changes, and world objects placed at
// its edges or at the camera view's.
#include "engine/render/Camera.h"
#include "framework/dialogs/SafeAreaContainer.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo::Utility;
using nlohmann::json;

namespace {

class SafeAreaTest : public FrameworkTest {
protected:
    static eng::testing::HarnessOptions Notched() {
        eng::testing::HarnessOptions o;
        o.facts.screenWidth = 2000;
        o.facts.screenHeight = 1000;
        o.facts.safeAreaX = 80;
        o.facts.safeAreaY = 0;
        o.facts.safeAreaWidth = 1840;
        o.facts.safeAreaHeight = 1000;
        return o;
    }
    SafeAreaTest() : FrameworkTest(Notched()) {}

    eng::ApplicationFacts& facts() { return h.engine().App().facts; }
    // A scene with a camera (10 x 5 world units each side of the origin on this screen), first so that
    // it is there for the creation steps of the others, and `objects`.
    void Load(const json& objects) {
        json all = json::array({{{"name", "Main Camera"},
                                 {"tag", "MainCamera"},
                                 {"position", {0, 0, -10}},
                                 {"components", {{{"type", "Camera"}}}}}});
        all.insert(all.end(), objects.begin(), objects.end());
        h.DefineScene("S", {{"objects", all}});
        h.Start("S");
        h.Step();
    }
    static json Fitted(const std::string& name, bool ignoreX, bool ignoreY) {
        return {
            {"name", name},
            {"components",
             {{{"type", "RectTransform"},
               {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
              {{"type", "SafeAreaContainer"}, {"fields", {{"ignoreX", ignoreX}, {"ignoreY", ignoreY}}}}}}};
    }
    eng::RectTransform* Rect(const std::string& name) {
        return h.Find("Canvas/" + name)->GetComponent<eng::RectTransform>();
    }
};

}  // namespace

TEST_F(SafeAreaTest, AnchorsCoverTheSafeAreaAndFollowItsChangesOnce) {
    Load({{{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {Fitted("Safe", false, false), Fitted("Wide", true, false), Fitted("Tall", false, true)}}}});
    EXPECT_EQ(Rect("Safe")->anchorMin, (eng::Vector2{0.04f, 0}));
    EXPECT_EQ(Rect("Safe")->anchorMax, (eng::Vector2{0.96f, 1}));
    EXPECT_EQ(Rect("Wide")->anchorMin, (eng::Vector2{0, 0}));
    EXPECT_EQ(Rect("Wide")->anchorMax, (eng::Vector2{1, 1}));

    // The device turned: the notch is now at the bottom of a portrait screen.
    facts().screenWidth = 1000;
    facts().screenHeight = 2000;
    facts().safeAreaX = 0;
    facts().safeAreaY = 100;
    facts().safeAreaWidth = 1000;
    facts().safeAreaHeight = 1800;
    h.Step();
    EXPECT_EQ(Rect("Safe")->anchorMin, (eng::Vector2{0, 0.05f}));
    EXPECT_EQ(Rect("Safe")->anchorMax, (eng::Vector2{1, 0.95f}));
    EXPECT_EQ(Rect("Tall")->anchorMin, (eng::Vector2{0, 0}));
    EXPECT_EQ(Rect("Tall")->anchorMax, (eng::Vector2{1, 1}));

    // Between changes nothing is applied again.
    Rect("Safe")->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    h.Step(3);
    EXPECT_EQ(Rect("Safe")->anchorMin, (eng::Vector2{0.2f, 0.2f}));
}

TEST_F(SafeAreaTest, AnUnknownScreenSizeIsRetriedEveryFrameUntilKnown) {
    Load({{{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children", {Fitted("Safe", false, false)}}}});
    eng::RectTransform* rect = Rect("Safe");
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    facts().screenWidth = 0;
    SafeAreaContainer::Refresh(rect, false, false);
    h.Step(3);
    EXPECT_EQ(rect->anchorMin, (eng::Vector2{0.5f, 0.5f}));
    facts().screenWidth = 2000;
    h.Step();
    EXPECT_EQ(rect->anchorMin, (eng::Vector2{0.04f, 0}));
}

TEST_F(SafeAreaTest, AlignmentPlacesAtTheSafeAreaOrTheCameraViewWithOffsets) {
    struct Case {
        const char* h;
        const char* v;
        float xOffset, yOffset;
        bool safe;
        eng::Vector3 expected;  // from (3, 2, 1)
    };
    // The safe area spans x -9.2..9.2 (80 pixels of 100 per unit cut on each side), y -5..5; the view
    // x -10..10.
    const Case cases[] = {
        {"right", "none", -1, 0, true, {8.2f, 2, 1}},         {"right", "none", -1, 0, false, {9, 2, 1}},
        {"left", "top", 0.5f, -0.5f, true, {-8.7f, 4.5f, 1}}, {"center", "bottom", 0, 1, true, {0, -4, 1}},
        {"none", "center", 0, 0, false, {3, 0, 1}},
    };
    json objects = json::array();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        objects.push_back({{"name", "Obj" + std::to_string(i)},
                           {"position", {3, 2, 1}},
                           {"components",
                            {{{"type", "SafeAreaAlignment"},
                              {"fields",
                               {{"hAlign", cases[i].h},
                                {"vAlign", cases[i].v},
                                {"xOffset", cases[i].xOffset},
                                {"yOffset", cases[i].yOffset},
                                {"relativeSafeArea", cases[i].safe},
                                {"awakeApply", i % 2 == 0}}}}}}});
    Load(objects);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const eng::Vector3 p = h.Find("Obj" + std::to_string(i))->transform().Position();
        EXPECT_NEAR(p.x, cases[i].expected.x, 1e-4f);
        EXPECT_NEAR(p.y, cases[i].expected.y, 1e-4f);
        EXPECT_EQ(p.z, cases[i].expected.z);
    }

    // The offsets that would keep a point where it is, against the camera view.
    const eng::Vector2 offset = SafeAreaAlignment::CalculateOffsetForPosition(
        {9, -4, 0}, eng::Camera::Main(), SafeAreaAlignment::hAlignment::right,
        SafeAreaAlignment::vAlignment::bottom);
    EXPECT_NEAR(offset.x, -1, 1e-4f);
    EXPECT_NEAR(offset.y, 1, 1e-4f);
}
