// Runtime UI construction: the layout numbers and colours of the builders, and the toggle's look.
#include <gmock/gmock.h>

#include <vector>

#include "engine/testing/Touch.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/devmenu/CanvasConstructor.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {

// Builds interface elements at run time and checks their layout, colours and reactions. SetUp
// starts scene A and makes the simple canvas on a screen of 1400 by 700, and the tests hang their
// buttons, toggles, rows and views on it. Sizes are read back after the layout has placed them, so
// they depend on that screen. Clicks go in as taps on the object, which also checks that the
// element can be hit where it lies.
class CanvasConstructorTest : public FrameworkTest {
protected:
    CanvasConstructorTest() : FrameworkTest({.facts = {.screenWidth = 1400, .screenHeight = 700}}) {}
    void SetUp() override {
        StartInSceneA();
        canvas = CanvasConstructor::CreateSimpleCanvas();
    }
    eng::RectTransform* canvas = nullptr;
};

}  // namespace

TEST_F(CanvasConstructorTest, TheSimpleCanvasIsAnOverlayScaledFromSevenHundredSquare) {
    EXPECT_EQ(canvas->gameObject().Name(), "SimpleCanvas");
    const auto* c = canvas->GetComponent<eng::Canvas>();
    EXPECT_EQ(c->renderMode, eng::CanvasRenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(c->sortingOrder, -500);
    const auto* scaler = canvas->GetComponent<eng::CanvasScaler>();
    EXPECT_EQ(scaler->screenMatchMode, eng::CanvasScaler::MatchMode::Expand);
    // The width ratio is 1400/700 = 2. Scaling by that one instead would leave a canvas of 700 by
    // 350.
    EXPECT_EQ(canvas->Size(), (eng::Vector2{1400, 700}))
        << "expand: the smaller ratio (700/700) sets the scale";

    // A window made on it is stretched over it.
    CanvasConstructor window("Window", canvas);
    EXPECT_EQ(window.baseObject->Parent(), &canvas->gameObject());
    EXPECT_EQ(window.baseTran->Size(), canvas->Size());
}

TEST_F(CanvasConstructorTest, AButtonIsAnAlmostWhiteImageWithABlackLabelAndCallsItsAction) {
    int clicks = 0;
    eng::Button* button = CanvasConstructor::AddButton(canvas, "Go", [&] { ++clicks; });
    eng::GameObject& o = button->gameObject();
    EXPECT_EQ(o.Name(), "Button");
    // The expected colour goes through the same byte conversion as the builder's, so no rounding
    // enters the comparison; 175 of 255 is about 0.69 opacity.
    EXPECT_EQ(o.GetComponent<eng::Image>()->color, (eng::Color32{255, 255, 255, 175}.ToColor()));
    const auto* label = o.FindChild("Text")->GetComponent<eng::Text>();
    EXPECT_EQ(label->text, "Go");
    EXPECT_EQ(label->color, eng::Color::Black());
    EXPECT_EQ(label->alignment, eng::TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->bestFit);
    EXPECT_EQ(label->font, "Arial.ttf");
    EXPECT_EQ(label->Rect()->Size(), o.GetComponent<eng::RectTransform>()->Size())
        << "stretched over the button";
    // The tap must find the button although the label covers its whole area.
    ASSERT_TRUE(eng::testing::TapObject(h, &o));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasConstructorTest, AToggleShowsItsStateWithoutReportingItAndReportsUserChanges) {
    std::vector<bool> heard;
    // Starts switched on, so a report of the initial state would leave a `true` in the list.
    eng::Toggle* toggle = CanvasConstructor::AddToggle(
        canvas, "Sound", true, [&](CanvasConstructor::ChangeToggle&, bool on) { heard.push_back(on); });
    eng::GameObject& o = toggle->gameObject();
    ASSERT_EQ(o.ChildCount(), 2);
    // The order of the children is the drawing order, so the flag has to come before the label.
    EXPECT_EQ(o.Child(0)->Name(), "Flag");
    EXPECT_EQ(o.Child(1)->GetComponent<eng::Text>()->text, "Sound") << "the label is drawn over the flag";
    const auto* flag = o.Child(0)->GetComponent<eng::Image>();
    EXPECT_EQ(toggle->targetGraphic.Get(), flag);
    // Reads the flag's present anchors and colour, so it can be called again after the tap.
    auto flagShows = [&](eng::Vector2 min, eng::Vector2 max, eng::Color32 colour) {
        const auto* rt = flag->Rect();
        EXPECT_EQ(rt->anchorMin, min);
        EXPECT_EQ(rt->anchorMax, max);
        EXPECT_EQ(flag->color, colour.ToColor());
    };
    EXPECT_TRUE(toggle->isOn);
    // On is shown as a greenish left half: the anchors run from 0 to 0.5 across and over the full
    // height. Off moves the flag to the right half, from 0.5 to 1, in a reddish colour.
    flagShows({0, 0}, {0.5f, 1}, {150, 220, 160, 255});
    EXPECT_TRUE(heard.empty()) << "the initial state is not a change";

    ASSERT_TRUE(eng::testing::TapObject(h, &o));
    EXPECT_FALSE(toggle->isOn);
    flagShows({0.5f, 0}, {1, 1}, {215, 160, 160, 255});
    // One tap gives one report, carrying the new state.
    EXPECT_EQ(heard, std::vector<bool>{false});
    ASSERT_NE(CanvasConstructor::ChangeToggleOf(toggle), nullptr);
}

TEST_F(CanvasConstructorTest, RowsViewsAndTextsTakeTheirFixedPlaces) {
    // The height is 70 and the distance from the top is 40. With the pivot and both anchors on the
    // top edge, that distance becomes a y of -40.
    eng::RectTransform* row = CanvasConstructor::AddHorizontal(canvas, 70, 40);
    EXPECT_EQ(row->gameObject().Name(), "Horizontal");
    EXPECT_EQ(row->pivot, (eng::Vector2{0.5f, 1}));
    EXPECT_EQ(row->anchorMin, (eng::Vector2{0, 1}));
    EXPECT_EQ(row->anchorMax, (eng::Vector2{1, 1}));
    EXPECT_EQ(row->anchoredPosition, (eng::Vector2{0, -40}));
    // The anchors already span the parent's width, so a width of 0 here means no difference from
    // it, and 70 is the height itself.
    EXPECT_EQ(row->sizeDelta, (eng::Vector2{0, 70}));
    const auto* layout = row->GetComponent<eng::HorizontalLayoutGroup>();
    EXPECT_EQ(layout->spacing, 10);
    // Just the sum over the four sides is fixed; how it is shared out is left open.
    EXPECT_EQ(layout->padding.left + layout->padding.right + layout->padding.top + layout->padding.bottom,
              20);

    eng::RectTransform* view = nullptr;
    // Two objects come back: the content as the result, for adding children, and the clipping view
    // around it through the reference.
    eng::RectTransform* content = CanvasConstructor::AddRectView(canvas, 1000, view);
    EXPECT_EQ(view->gameObject().Name(), "RectView");
    const auto* scroll = view->GetComponent<eng::ScrollRect>();
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->content.Get(), content);
    EXPECT_NE(view->GetComponent<eng::Mask>(), nullptr);
    EXPECT_EQ(view->GetComponent<eng::Image>()->color, (eng::Color{0.8f, 0.8f, 0.8f, 0.3f}));
    EXPECT_EQ(content->gameObject().Name(), "Content");
    // The content keeps the height asked for, whatever the view's own height; what does not fit is
    // reached by vertical scrolling.
    EXPECT_EQ(content->sizeDelta, (eng::Vector2{0, 1000}));

    const eng::Text* line = CanvasConstructor::AddText("Hello", canvas, 30, 12);
    EXPECT_EQ(line->text, "Hello");
    // Offsets are given downwards from the top edge, so 12 becomes -12, as for the row above.
    EXPECT_EQ(line->Rect()->anchoredPosition, (eng::Vector2{0, -12}));
    EXPECT_EQ(line->Rect()->pivot, (eng::Vector2{0.5f, 1}));

    eng::InputField* field = CanvasConstructor::AddInputField(canvas);
    // With rich text off, markup typed by the user is shown as it was typed and does not change
    // the look.
    EXPECT_FALSE(field->gameObject().FindChild("Text")->GetComponent<eng::Text>()->richText);
}
