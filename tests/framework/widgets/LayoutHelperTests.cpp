// Placement at the view's edges, the camera fit for other screen shapes, the spinner, the quality
// stepper and the two maintenance components.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/widgets/Alignment.h"
#include "framework/widgets/DestroyWithDelay.h"
#include "framework/widgets/EndlessRotation.h"
#include "framework/widgets/QualitySettingsMenu.h"
#include "framework/widgets/SmartAspectRatio.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using A = Quillo::Alignment;

namespace {

// Builds the scene entry of a tagged main camera. It sits at (2, 1) rather than at the origin, so
// an expected position also proves that the camera's own place was added. The entries of `extra`
// follow the Camera component in the order given.
nlohmann::json Camera(float size, nlohmann::json extra = nlohmann::json::array()) {
    nlohmann::json components = {{{"type", "Camera"}, {"fields", {{"orthographicSize", size}}}}};
    for (auto& c : extra) components.push_back(c);
    return {{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"position", {2, 1, -10}},
            {"components", components}};
}

}  // namespace

// Each row gives a screen and the factor its camera size is scaled by. A factor of 1 keeps the
// height, 1.778 / aspect keeps the width, and the longer terms divide by the value halfway between
// the screen's aspect and the default one: for 2160x1080 that is 2 + 0.5 * (1.778 - 2) = 1.889,
// and 1.778 / 1.889 = 0.941, so size 5 becomes 4.706.
TEST(SmartAspectRatioFit, TheCameraSizeFollowsTheFirstRowNotWiderThanTheScreen) {
    const float d = 16.0f / 9.0f;
    const struct {
        int w, h;
        float factor;  // new size over old size
        const char* what;
    } cases[] = {
        {1920, 1080, 1, "16:9, the default: nothing changes"},
        {1080, 1920, 1, "16:9 portrait: nothing changes"},
        {2160, 1080, d / (2 + 0.5f * (d - 2)), "18:9 (about 0.941)"},
        {1440, 1080, d / (4.0f / 3 + 0.5f * (d - 4.0f / 3)), "4:3 (about 1.143)"},
        {1350, 1080, 1, "5:4, narrower than every row"},
        {1920, 1200, d / 1.6f, "16:10 keeps the default width"},
        {2000, 1080, 1, "1.85 rounds to 1.85, the 16:9 row keeps the height"},
        {2340, 1080, d / (2340.0f / 1080 + 0.5f * (d - 2340.0f / 1080)),
         "19.5:9 rounds to 2.17, the 13:6 row"},
        {2220, 1080, d / (2220.0f / 1080 + 0.5f * (d - 2220.0f / 1080)),
         "2.0556 rounds to 2.06, the 37:18 row"},
    };
    for (const auto& c : cases) {
        eng::testing::Harness h(FrameworkOptions({.facts = {.screenWidth = c.w, .screenHeight = c.h}}));
        h.DefineScene("S", {{"objects", {Camera(5, {{{"type", "SmartAspectRatio"}}})}}});
        h.Start("S");
        h.Step();
        auto* camera = h.Find("Main Camera")->GetComponent<eng::Camera>();
        EXPECT_NEAR(camera->orthographicSize, 5 * c.factor, 1e-4) << c.what;
        EXPECT_TRUE(h.UnexpectedErrorsText().empty()) << h.UnexpectedErrorsText();
    }
    // The third argument picks what is kept on a screen of aspect 2: 0 leaves size 5 alone, 2
    // gives 5 * 1.778 / 2 = 4.444, whose half width 4.444 * 2 equals the 8.889 of size 5 at 16:9.
    EXPECT_NEAR(SmartAspectRatio::SizeForAspect(5, 2, 0, d), 5, 1e-5);          // keeps the height
    EXPECT_NEAR(SmartAspectRatio::SizeForAspect(5, 2, 2, d), 5 * d / 2, 1e-5);  // keeps the width
}

TEST(SmartAspectRatioFit, PlacementAtCreationAlreadySeesTheFittedCamera) {
    // 4:3: size 5 becomes 5.714, so the right edge is 2 + 5.714 * 4/3 instead of 2 + 6.667. The
    // placed object comes first in the file: the camera and its fit still come before it.
    eng::testing::Harness h(FrameworkOptions({.facts = {.screenWidth = 1440, .screenHeight = 1080}}));
    h.DefineScene(
        "S",
        {{"objects",
          {{{"name", "Edge"}, {"components", {{{"type", "Alignment"}, {"fields", {{"hAlign", "right"}}}}}}},
           Camera(5, {{{"type", "SmartAspectRatio"}}})}}});
    h.Start("S");
    h.Step();
    // The same halfway rule as in the table above: 8.889 / 1.556 = 5.714. With no offset given,
    // the object must sit on the edge itself at 2 + 7.619 = 9.619; the unfitted camera would put
    // it at 8.667.
    const float size = 5 * (16.0f / 9) / (4.0f / 3 + 0.5f * (16.0f / 9 - 4.0f / 3));
    EXPECT_NEAR(h.Find("Edge")->transform().Position().x, 2 + size * 4 / 3, 1e-4);
    EXPECT_EQ(h.Find("Main Camera")->GetComponent<SmartAspectRatio>(), nullptr);  // removed after acting
}

namespace {

class AlignmentTest : public FrameworkTest {
protected:
    // 1920x1080 and size 4.5 around (2, 1): x from -6 to 10, y from -3.5 to 5.5.
    AlignmentTest() : FrameworkTest({.facts = {.screenWidth = 1920, .screenHeight = 1080}}) {}
    void SetUp() override {
        h.DefineScene("S", {{"objects", {Camera(4.5f)}}});
        h.Start("S");
        h.Step();
        camera = h.Find("Main Camera")->GetComponent<eng::Camera>();
    }
    eng::Camera* camera = nullptr;
};

}  // namespace

// Offsets from an edge or the centre are world units: left with 1 gives -6 + 1 = -5. The
// centerRelative offsets are fractions of the half extent: x is 2 + 0.5 * 8 = 6 and y is 1 - 0.5 *
// 4.5 = -1.25. The z of 3 passes through in every row.
TEST_F(AlignmentTest, EachAlignmentPlacesAndMeasuresAgainstTheView) {
    const eng::Vector3 start{0.5f, -0.25f, 3};
    const struct {
        A::hAlignment h;
        A::vAlignment v;
        float xOffset, yOffset;
        eng::Vector3 expected;
    } cases[] = {
        {A::hAlignment::left, A::vAlignment::top, 1, -1, {-5, 4.5f, 3}},
        {A::hAlignment::center, A::vAlignment::center, 1, -1, {3, 0, 3}},
        {A::hAlignment::right, A::vAlignment::bottom, -1, 1, {9, -2.5f, 3}},
        {A::hAlignment::centerRelative, A::vAlignment::centerRelative, 0.5f, -0.5f, {6, -1.25f, 3}},
        {A::hAlignment::none, A::vAlignment::none, 7, 7, start},
    };
    for (const auto& c : cases) {
        const eng::Vector3 placed = A::CalculatePosition(start, *camera, c.h, c.v, c.xOffset, c.yOffset);
        EXPECT_EQ(placed, c.expected) << int(c.h);
        // The inverse gives the offsets back (none measures 0).
        const eng::Vector2 offset = A::CalculateOffsetForPosition(placed, *camera, c.h, c.v);
        // Looking at the horizontal value is enough, because the table pairs `none` only with
        // `none`.
        const bool none = c.h == A::hAlignment::none;
        EXPECT_NEAR(offset.x, none ? 0 : c.xOffset, 1e-5);
        EXPECT_NEAR(offset.y, none ? 0 : c.yOffset, 1e-5);
    }
    // A camera of size 0 has no half extent: the relative offset reads 0 rather than a division by 0.
    camera->orthographicSize = 0;
    EXPECT_EQ(A::CalculateOffsetForPosition({5, 5, 0}, *camera, A::hAlignment::centerRelative,
                                            A::vAlignment::centerRelative),
              eng::Vector2(0, 0));
}

TEST_F(AlignmentTest, TheObjectIsPlacedOnceWhenCreatedOrAtItsFirstFrame) {
    eng::GameObject* now = eng::GameObject::Create("Now");
    auto* a = now->AddComponent<A>();  // Awake runs inside AddComponent, before the fields below
    EXPECT_EQ(now->transform().Position(), eng::Vector3(0, 0, 0));
    // Left with an offset of -1 would end at -6 - 1 = -7. The result below is 2 - 1 * 8 = -6 and 1
    // + 1 * 4.5 = 5.5, which shows that `relative` overrides the edge chosen here.
    a->hAlign = A::hAlignment::left;
    a->relative = true;  // obsolete switch: centerRelative on both axes
    a->xOffset = -1;
    a->yOffset = 1;
    a->SetAlignment();
    EXPECT_EQ(now->transform().Position(), eng::Vector3(-6, 5.5f, 0));

    // Not at creation: at the first frame, and a later camera move does not move it again.
    h.DefineScene(
        "Later", {{"objects",
                   {Camera(4.5f),
                    {{"name", "Late"},
                     {"components",
                      {{{"type", "Alignment"}, {"fields", {{"awakeApply", false}, {"vAlign", "top"}}}}}}}}}});
    h.LoadScene("Later");
    eng::GameObject* late = h.Find("Late");
    EXPECT_EQ(late->transform().Position().y, 5.5f);
    // The top edge is now at 100 + 4.5 = 104.5; an object that followed the view would be there
    // after the three frames.
    h.Find("Main Camera")->transform().SetPosition({0, 100, -10});
    h.Step(3);
    EXPECT_EQ(late->transform().Position().y, 5.5f);
}

// GetRelativePosition turns the object's current position into offsets measured against the
// alignments set before the call, and leaves both axes on centerRelative.
TEST_F(AlignmentTest, ObsoleteRelativeConversionAndAMissingCamera) {
    eng::GameObject* o = eng::GameObject::Create("O");
    o->transform().SetPosition({6, 1, 0});
    auto* a = o->AddComponent<A>();
    a->hAlign = A::hAlignment::center;
    a->vAlign = A::vAlignment::top;
    a->GetRelativePosition();
    EXPECT_EQ(a->hAlign, A::hAlignment::centerRelative);
    EXPECT_EQ(a->vAlign, A::vAlignment::centerRelative);
    EXPECT_FLOAT_EQ(a->xOffset, 4);      // 6 - 2 from the centre
    EXPECT_FLOAT_EQ(a->yOffset, -4.5f);  // 1 - 5.5 from the top

    // A camera on an inactive object counts as no camera. SetAlignment then keeps the position and
    // writes a log line naming the object.
    h.Find("Main Camera")->SetActive(false);
    o->transform().SetPosition({1, 2, 3});
    a->SetAlignment();
    EXPECT_EQ(o->transform().Position(), eng::Vector3(1, 2, 3));
    EXPECT_TRUE(h.log().Contains("Alignment: no camera to align 'O'"));
}

// The default speed is one degree around z per frame. Ten frames give 10, five frames of half a
// second add just 5, and two frames at -3 lead back to 15 - 6 = 9.
TEST_F(AlignmentTest, TheSpinnerTurnsByItsSpeedEveryFrameWhateverTheFrameTime) {
    auto* spin = eng::GameObject::Create("Spin")->AddComponent<EndlessRotation>();
    h.Step(10);
    EXPECT_NEAR(spin->transform().LocalEulerAngles().z, 10, 1e-3);
    h.Step(5, 0.5f);  // long frames turn no further per frame
    EXPECT_NEAR(spin->transform().LocalEulerAngles().z, 15, 1e-3);
    spin->SetSpeed({0, 0, -3});
    h.Step(2);
    EXPECT_NEAR(spin->transform().LocalEulerAngles().z, 9, 1e-3);
}

// The delay counts from the OnStart call, not from creation, and the checks bracket it: the object
// is still there after 0.9 s and gone after 0.9 + 0.2 = 1.1 s of a 1 s delay.
TEST_F(AlignmentTest, DestroyWithDelayRemovesItsObjectAfterGameTime) {
    h.DefineScene("D",
                  {{"objects",
                    {{{"name", "Gone"},
                      {"components", {{{"type", "DestroyWithDelay"}, {"fields", {{"seconds", 1}}}}}}}}}});
    h.LoadScene("D");
    h.StepSeconds(2);
    EXPECT_NE(h.Find("Gone"), nullptr);  // nothing happens until a scene event calls OnStart
    // Called by name through the type registry; asserted, because the waits below mean nothing if
    // the method is not found.
    ASSERT_TRUE(h.engine().Types().CallMethod(*h.Find("Gone")->GetComponent<DestroyWithDelay>(), "OnStart"));
    h.StepSeconds(0.9f);
    EXPECT_NE(h.Find("Gone"), nullptr);
    h.StepSeconds(0.2f);
    EXPECT_EQ(h.Find("Gone"), nullptr);
}

TEST_F(AlignmentTest, AnObsoletedObjectReportsItselfAndSwitchesOff) {
    // Announced before the load, because the component reports its error while the scene loads.
    h.ExpectError("are obsoleted");
    h.DefineScene(
        "Old",
        {{"objects",
          {{{"name", "Legacy"},
            {"components",
             {{{"type", "ObsoletedPrefabComponent"}, {"fields", {{"comment", "use the new panel"}}}}}}}}}});
    h.LoadScene("Old");
    EXPECT_TRUE(h.log().ContainsExact("Game object Legacy on scene Old are obsoleted: use the new panel"));
    EXPECT_EQ(h.Find("Legacy"), nullptr);  // inactive objects are not found globally
}

namespace {

// A stepper with two step buttons, a fill bar and a name label on an 800x600 overlay canvas.
class QualityTest : public FrameworkTest {
protected:
    QualityTest() : FrameworkTest({.facts = {.screenWidth = 800, .screenHeight = 600}}) {}

    // Loads the scene and points `menu` at the newly created component. The stored level and the
    // quality names must be set before the call, because the menu takes them up when it is
    // created.
    void Open() {
        auto button = [](const char* name, float x) {
            return nlohmann::json{{"name", name},
                                  {"components",
                                   {{{"type", "RectTransform"}, {"fields", {{"anchoredPosition", {x, 0}}}}},
                                    {{"type", "Image"}},
                                    {{"type", "PointerClickHandler"}}}}};
        };
        h.DefineScene("Q", {{"objects",
                             {{{"name", "Canvas"},
                               {"components", {{{"type", "Canvas"}}}},
                               {"children",
                                {button("Down", -200),
                                 button("Up", 200),
                                 {{"name", "Fill"}, {"components", {{{"type", "RectTransform"}}}}},
                                 {{"name", "Name"}, {"components", {{{"type", "Text"}}}}},
                                 {{"name", "Menu"},
                                  {"components",
                                   {{{"type", "QualitySettingsMenu"},
                                     {"fields",
                                      {{"levelName", {{"path", "Canvas/Name"}}},
                                       {"fillProgress", {{"path", "Canvas/Fill"}}},
                                       {"increaseLevel", {{"path", "Canvas/Up"}}},
                                       {"decreaseLevel", {{"path", "Canvas/Down"}}}}}}}}}}}}}}});
        // The first call starts the engine; a later one in the same test loads the scene again,
        // which gives a new menu. The comma keeps Start and Step in one branch.
        if (!h.engine().Started())
            h.Start("Q"), h.Step();
        else
            h.LoadScene("Q");
        menu = h.Find("Canvas/Menu")->GetComponent<QualitySettingsMenu>();
    }
    // The canvas centre is pixel (400, 300), so the buttons at -200 and 200 are hit at x = 200 and
    // x = 600.
    void TapUp() { eng::testing::Tap(h, {600, 300}); }
    void TapDown() { eng::testing::Tap(h, {200, 300}); }
    std::string Name() { return h.Find("Canvas/Name")->GetComponent<eng::Text>()->text; }
    // The bar's length is its right anchor: 0 is empty, 1 is full.
    float Fill() { return h.Find("Canvas/Fill")->GetComponent<eng::RectTransform>()->anchorMax.x; }
    // The fallback is no possible level, so a missing entry cannot pass for a stored 0.
    int Stored() { return h.engine().Settings().GetInt("QualitySettingsLevel", -99); }

    QualitySettingsMenu* menu = nullptr;
};

}  // namespace

// Three values are followed: the menu's target, the stored setting and the engine's level. Taps
// move the first two together; the third stays behind until the menu object is switched off.
TEST_F(QualityTest, StepsAreBoundedStoredAtOnceAndAppliedWhenTheMenuCloses) {
    h.engine().Settings().SetInt("QualitySettingsLevel", 4);
    Open();
    eng::QualitySettings& q = eng::Quality();
    EXPECT_EQ(q.Level(), 4);  // the stored level, applied cheaply at creation
    EXPECT_FALSE(q.LastChangeWasExpensive());
    // This is the highest level, not the number of levels: 5 stands for the six levels 0 to 5. The
    // bar shows level / levelCount, here 4 / 5 = 0.8.
    EXPECT_EQ(menu->levelCount, 5);
    EXPECT_EQ(Name(), "Very High");
    EXPECT_FLOAT_EQ(Fill(), 0.8f);

    TapUp();
    TapUp();  // already at the top: ignored
    EXPECT_EQ(menu->targetLevel(), 5);
    EXPECT_EQ(Stored(), 5);
    EXPECT_EQ(q.Level(), 4);  // not applied while the menu is open
    EXPECT_EQ(Name(), "Ultra");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    // Five of the seven taps lead from 5 to 0; the other two must neither go below 0 nor store a
    // negative level.
    for (int i = 0; i < 7; ++i) TapDown();  // bottoms out at 0
    EXPECT_EQ(menu->targetLevel(), 0);
    EXPECT_EQ(Stored(), 0);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);

    // Deactivating the object is what counts as closing. This change includes the expensive
    // settings, unlike the one at creation.
    menu->gameObject().SetActive(false);
    EXPECT_EQ(q.Level(), 0);
    EXPECT_TRUE(q.LastChangeWasExpensive());
}

TEST_F(QualityTest, AStoredLevelTheBuildDoesNotOfferIsIgnoredAndOneLevelShowsAFullBar) {
    h.engine().Settings().SetInt("QualitySettingsLevel", 42);
    Open();
    // With 42 rejected, the engine stays at level 3 and the menu takes that as its target.
    EXPECT_EQ(eng::Quality().Level(), 3);
    EXPECT_EQ(menu->targetLevel(), 3);
    EXPECT_TRUE(h.log().Contains("stored level 42 is not offered"));

    // One name leaves only level 0, so levelCount is 0 and the fill would be 0 / 0; the bar is
    // shown full instead of getting a NaN anchor.
    eng::Quality().SetNames({"Only"});
    Open();
    EXPECT_EQ(menu->levelCount, 0);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(std::isnan(Fill()));
    TapUp();
    TapDown();
    EXPECT_EQ(menu->targetLevel(), 0);
}
