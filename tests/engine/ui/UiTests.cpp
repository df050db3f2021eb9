/*
 * Runs the UI module against a small JSON scene and checks what it hits, lays out and draws. The
 * shared fixture starts the engine and steps one frame; its helpers hand a pointer sample to the
 * module and then step again, so input is handled before the frame that shows its effect. Tests
 * that build objects by hand also step before reading layout or draw lists. Results are read from
 * component fields, recorded callbacks and the render module's lists. The canvas scale and rich
 * text tests call their code directly, with no engine.
 */
#include <gmock/gmock.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "support/EngineTest.h"

namespace {

using ::testing::ElementsAre;

// Records calls in order. The scene binds a button to Clicked by name, and a test adds its own
// entries to the same list to compare the order of listeners.
class Clicks : public eng::Component {
public:
    std::vector<std::string> seen;
    void Clicked() { seen.push_back("data-bound"); }
};

class UiTest : public EngineTest {
protected:
    // The scene refers to Clicks and Clicked as strings, so both are registered under exactly
    // those names through the setup hook.
    UiTest()
        : EngineTest({.facts = {.screenWidth = 800, .screenHeight = 600}, .setup = [](eng::Engine& e) {
                          e.Types().Add<Clicks>("Clicks").Method("Clicked", &Clicks::Clicked);
                      }}) {
        // The first canvas sorts above Back through its order of 1. The 800x600 screen is twice
        // the 400x300 reference on both axes, so its scale is 2 whatever the match mode. Cover
        // comes after Play among the siblings and starts inactive, so it blocks nothing until a
        // test turns it on.
        h.DefineScene("Ui", nlohmann::json::parse(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 1}},
             {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                 "referenceResolution": [400, 300]}}],
           "children": [
             {"name": "Play", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [-100, 0], "sizeDelta": [80, 40]}},
                {"type": "Image"}, {"type": "Clicks"},
                {"type": "Button", "fields": {"onClick": [
                   {"target": {"path": "Canvas/Play"}, "component": "Clicks", "method": "Clicked"}]}}]},
             {"name": "Cover", "active": false, "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]}
           ]},
          {"name": "Back", "components": [{"type": "Canvas"}],
           "children": [{"name": "Under", "components": [
              {"type": "RectTransform", "fields": {"sizeDelta": [800, 600]}}, {"type": "Image"}]}]}
        ]})"));
        h.Start("Ui");
        // One frame runs before any test body, so the tests start from a scene that has been laid
        // out and drawn once.
        h.Step();
        ui = h.engine().FindModule<eng::UiModule>();
    }

    // The comma operator fixes the order: the press and its frame finish before the release is
    // sent.
    void Tap(eng::Vector2 at) { Press(at), Release(at); }
    // The first sample of a press carries both down and held; later samples of the same press
    // carry held alone.
    void Press(eng::Vector2 at) {
        ui->ProcessPointer({.position = at, .down = true, .held = true});
        h.Step();
    }
    void Move(eng::Vector2 at) {
        ui->ProcessPointer({.position = at, .held = true});
        h.Step();
    }
    void Release(eng::Vector2 at) {
        ui->ProcessPointer({.position = at, .up = true});
        h.Step();
    }
    // Borrowed from the engine, which owns the module.
    eng::UiModule* ui = nullptr;
};

TEST(CanvasScalerMath, ScaleFollowsTheMatchMode) {
    using S = eng::CanvasScaler;
    // For 1400x700 against 700x700 the width ratio is 2 and the height ratio 1. Expand takes the
    // smaller and Shrink the larger. The weight runs from width at 0 to height at 1 and blends
    // geometrically: at 0.5 the result is sqrt(2 * 1) = 1.41421, not the average 1.5. Constant
    // pixel size ignores the reference.
    const struct {
        S::ScaleMode mode;
        S::MatchMode match;
        float weight, w, h, expected;
    } cases[] = {
        {S::ScaleMode::ConstantPixelSize, S::MatchMode::Expand, 0, 1600, 900, 1},
        {S::ScaleMode::ScaleWithScreenSize, S::MatchMode::Expand, 0, 1400, 700, 1},    // 700x700 reference
        {S::ScaleMode::ScaleWithScreenSize, S::MatchMode::Shrink, 0, 1400, 700, 2},
        {S::ScaleMode::ScaleWithScreenSize, S::MatchMode::MatchWidthOrHeight, 0, 1400, 700, 2},
        {S::ScaleMode::ScaleWithScreenSize, S::MatchMode::MatchWidthOrHeight, 1, 1400, 700, 1},
        {S::ScaleMode::ScaleWithScreenSize, S::MatchMode::MatchWidthOrHeight, 0.5f, 1400, 700, 1.41421f},
    };
    for (const auto& c : cases) {
        S s;
        s.uiScaleMode = c.mode;
        s.screenMatchMode = c.match;
        s.matchWidthOrHeight = c.weight;
        s.referenceResolution = {700, 700};
        EXPECT_NEAR(s.ComputeScale(c.w, c.h), c.expected, 1e-4);
    }
}

TEST_F(UiTest, OverlayElementsSitAtTheirScreenPoints) {
    // 800x600 against a 400x300 reference: scale 2; the button is 100 canvas units left of the centre.
    auto* play = h.Find("Canvas/Play")->GetComponent<eng::RectTransform>();
    EXPECT_EQ(play->transform().Position(), eng::Vector3(200, 300, 0));
    eng::Vector3 corners[4];
    play->GetWorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right. The 80x40 button covers 160x80
    // pixels around (200, 300), so x runs from 120 to 280 and y from 260 to 340.
    EXPECT_EQ(corners[0], eng::Vector3(120, 260, 0));
    EXPECT_EQ(corners[2], eng::Vector3(280, 340, 0));
    // A stretched rect fills its parent.
    auto* cover = h.engine().Scenes().ActiveScene()->Roots()[0]->FindChild("Cover")->GetComponent<eng::RectTransform>();
    // Size is in canvas units, so the full 800x600 screen reads as 400x300 at scale 2.
    EXPECT_EQ(cover->Size(), eng::Vector2(400, 300));

    // Overlay canvases are drawn after the cameras: the lower canvas first, inactive elements not at all.
    const eng::DrawList& overlay = eng::Rendering().OverlayList();
    EXPECT_LT(overlay.IndexOfObject(h.Find("Back/Under")->GetHandle()), overlay.IndexOfObject(play->gameObject().GetHandle()));
    EXPECT_EQ(overlay.FindByObjectName("Cover"), nullptr);
    const eng::DrawItem* item = overlay.FindByObjectName("Play");
    ASSERT_NE(item, nullptr);
    // For an overlay canvas the drawn corners are screen pixels, the same numbers as the world
    // corners above.
    EXPECT_EQ(item->corners[0], eng::Vector2(120, 260));
}

// The list is never cleared, so the expected sizes are running totals: each click adds two
// entries, one per listener.
TEST_F(UiTest, ATapClicksTheTopmostTargetAndDataBoundListenersRunFirst) {
    auto* play = h.Find("Canvas/Play");
    std::vector<std::string>& seen = play->GetComponent<Clicks>()->seen;
    play->GetComponent<eng::Button>()->onClick.AddListener([&seen] { seen.push_back("runtime"); });
    Tap({200, 300});
    EXPECT_THAT(seen, ElementsAre("data-bound", "runtime"));

    // Released off the button: no click. Pressed and released in one frame: a click.
    Press({200, 300});
    // The button ends at x = 280, so this release is well outside it and the total stays at 2.
    Release({600, 300});
    EXPECT_EQ(seen.size(), 2u);
    // No frame is stepped here: the click is raised inside ProcessPointer, and the total is read
    // straight after it.
    ui->ProcessPointer({.position = {200, 300}, .down = true, .up = true});
    EXPECT_EQ(seen.size(), 4u);

    // A full-screen cover above blocks the button; the lower canvas never sees the tap.
    h.engine().Scenes().ActiveScene()->Roots()[0]->FindChild("Cover")->SetActive(true);
    EXPECT_EQ(ui->RaycastTop({200, 300})->Name(), "Cover");
    Tap({200, 300});
    EXPECT_EQ(seen.size(), 4u);

    // A canvas group that lets raycasts through, and a button that is not interactable.
    auto* group = h.Find("Canvas")->AddComponent<eng::CanvasGroup>();
    // The group sits on the canvas object and so covers both Play and Cover; the ray falls through
    // to the full-screen image on the lower canvas.
    group->blocksRaycasts = false;
    EXPECT_EQ(ui->RaycastTop({200, 300})->Name(), "Under");
    // Raycasts are restored and Cover is hidden again, which leaves the interactable flag as the
    // only reason the next tap does not click.
    group->blocksRaycasts = true;
    h.engine().Scenes().ActiveScene()->Roots()[0]->FindChild("Cover")->SetActive(false);
    play->GetComponent<eng::Button>()->interactable = false;
    Tap({200, 300});
    EXPECT_EQ(seen.size(), 4u);
}

// The view is 200x100 units at the screen centre, which is x 200 to 600 and y 200 to 400 in
// pixels. Its content is 300 units tall, so 200 units can be scrolled. Item fills the content and
// holds a button, so the same press could become a click or a drag.
TEST_F(UiTest, ADragInsideAScrollViewScrollsInsteadOfClicking) {
    eng::GameObject* canvas = h.Find("Canvas");
    eng::GameObject* view = eng::GameObject::Create("View", canvas);
    auto* viewRect = view->AddComponent<eng::RectTransform>();
    viewRect->SetSizeDelta({200, 100});
    view->AddComponent<eng::Image>();
    view->AddComponent<eng::Mask>();
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    eng::GameObject* content = eng::GameObject::Create("Content", view);
    auto* contentRect = content->AddComponent<eng::RectTransform>();
    // With anchors and pivot at the top centre, anchoredPosition.y is how far the content has
    // moved up: 0 shows its top.
    contentRect->anchorMin = contentRect->anchorMax = contentRect->pivot = {0.5f, 1};
    contentRect->SetSizeDelta({200, 300});
    scroll->content = contentRect;
    eng::GameObject* item = eng::GameObject::Create("Item", content);
    item->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 300});
    item->AddComponent<eng::Image>();
    int clicks = 0;
    item->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
    h.Step();

    // The normalized position counts from the bottom: 1 is the top of the content, 0 its end.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    Press({400, 300});
    Move({400, 340});  // 40 px up: beyond the drag threshold
    Release({400, 340});
    // The release is still over Item, so it is the drag, not the pointer leaving the button, that
    // cancels the click.
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    // 300 units of content less the 100 visible gives 200. The content's top is now at 400 + 2 *
    // 200 = 800 pixels, so a point at y = 500 lies over Item but outside the mask.
    EXPECT_FLOAT_EQ(contentRect->anchoredPosition.y, 200);
    // The masked-off part of the content is not hit (the view is 100 units tall at scale 2 = 200 px).
    EXPECT_EQ(ui->RaycastTop({400, 500})->Name(), "Under");
    // A press without movement still clicks, so the earlier drag leaves nothing behind that
    // suppresses it.
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TogglesInAGroupSwitchEachOtherAndNotifyOnlyOnChange) {
    eng::GameObject* canvas = h.Find("Canvas");
    auto* group = canvas->AddComponent<eng::ToggleGroup>();
    std::vector<std::string> events;
    // Builds the toggle on an inactive object so that its state, group and listener are all in
    // place before it becomes active. The listener keeps the name pointer, which must outlive it;
    // string literals do.
    auto make = [&](const char* name, bool on) {
        eng::GameObject* o = eng::GameObject::Create(name, canvas);
        o->SetActive(false);
        auto* t = o->AddComponent<eng::Toggle>();
        t->isOn = on;
        t->group = group;
        t->onValueChanged.AddListener([&events, name](bool v) { events.push_back(std::string(name) + (v ? " on" : " off")); });
        o->SetActive(true);
        return t;
    };
    eng::Toggle* a = make("a", true);
    eng::Toggle* b = make("b", false);
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn);
    // The toggle being replaced reports first, then the new one. Neither the initial state of a
    // nor joining the group raised an event.
    EXPECT_THAT(events, ElementsAre("a off", "b on"));
    b->SetIsOn(true);
    EXPECT_EQ(events.size(), 2u) << "setting the same value raises nothing";
    b->SetIsOn(false);
    EXPECT_TRUE(b->isOn) << "the group keeps one toggle on";
    // The silent setter still keeps the group exclusive: b goes off, but neither toggle reports
    // it. The unchanged count also covers the refused switch-off just before.
    a->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b->isOn);
    EXPECT_EQ(events.size(), 2u);
}

// The column is 200 units tall with its origin at the centre. Two of its four rows should take no
// space: r1 because it is inactive, and the last because it opts out of layout.
TEST_F(UiTest, LayoutGroupsPlaceActiveChildrenOnlyWhenSomethingChanged) {
    eng::GameObject* canvas = h.Find("Canvas");
    eng::GameObject* column = eng::GameObject::Create("Column", canvas);
    auto* rect = column->AddComponent<eng::RectTransform>();
    rect->SetSizeDelta({100, 200});
    auto* layout = column->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->padding.top = 5;
    std::vector<eng::RectTransform*> rows;
    for (const char* name : {"r0", "r1", "r2", "ignored"}) {
        eng::GameObject* row = eng::GameObject::Create(name, column);
        auto* rt = row->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta({100, 20});
        rows.push_back(rt);
    }
    // The opt-out is per child; this row must keep the position set on the next line.
    rows[3]->gameObject().AddComponent<eng::LayoutElement>()->ignoreLayout = true;
    rows[3]->SetAnchoredPosition({7, 7});
    rows[1]->gameObject().SetActive(false);
    h.Step();
    // Top of the column is at +100; row pivots are centred.
    EXPECT_FLOAT_EQ(rows[0]->transform().LocalPosition().y, 100 - 5 - 10);
    // Down from the top: padding 5, the whole of r0 at 20, one gap of 10, then half of r2, which
    // gives 55. The inactive r1 adds neither its height nor a gap.
    EXPECT_FLOAT_EQ(rows[2]->transform().LocalPosition().y, 100 - 5 - 20 - 10 - 10);
    EXPECT_EQ(rows[3]->anchoredPosition, eng::Vector2(7, 7));

    // A child moved by hand stays until the group has a reason to lay out again.
    rows[2]->SetAnchoredPosition({0, -150});
    // Nothing the group watches has changed, so this frame must leave the hand-set position alone.
    h.Step();
    EXPECT_FLOAT_EQ(rows[2]->anchoredPosition.y, -150);
    rows[1]->gameObject().SetActive(true);
    h.Step();
    // Reactivating r1 is what triggers the new layout. Three rows and two gaps lead to the bottom
    // edge of r2, and adding half a row returns to its centre: 100 - 5 - 60 - 20 + 10 = 25.
    EXPECT_FLOAT_EQ(rows[2]->transform().LocalPosition().y, 100 - 5 - 3 * 20 - 2 * 10 + 10);
}

// Immediate-mode widgets keep no values for their caller, so the component stores them: the
// slider's value is passed in and replaced by the result, while clicked is latched so that a later
// pass returning false does not erase it.
class Overlay : public eng::Component {
public:
    bool clicked = false;
    float slider = 0;
    void OnGUI() override {
        eng::DebugGui& gui = eng::Engine::Current().FindModule<eng::UiModule>()->Gui();
        clicked |= gui.Button({10, 10, 100, 30}, "Close");
        slider = gui.HorizontalSlider({10, 50, 200, 20}, slider, 0, 3);
        // Scrolled by 50 in a view 100 tall, the content from 50 to 150 shows. The label at 0 to
        // 20 falls outside; the one at 60 lands at 100 + 60 - 50 = 110 from the top of the screen.
        gui.BeginScrollView({0, 100, 200, 100}, {0, 50}, {0, 0, 200, 400});
        gui.Label({0, 0, 100, 20}, "hidden above");
        gui.Label({0, 60, 100, 20}, "visible");
        gui.EndScrollView();
    }
};

TEST_F(UiTest, ImmediateModeWidgetsAnswerFromTheFramesPointer) {
    auto* overlay = eng::GameObject::Create("overlay")->AddComponent<Overlay>();
    // Screen y is bottom-up; the overlay's rects are top-down: (60, 25) top-left is y = 575.
    ui->ProcessPointer({.position = {60, 575}, .down = true, .held = true});
    h.Step();
    // The press alone does not count as a click; the button answers on the release over it.
    EXPECT_FALSE(overlay->clicked);
    ui->ProcessPointer({.position = {60, 575}, .up = true});
    h.Step();
    EXPECT_TRUE(overlay->clicked);
    ui->ProcessPointer({.position = {110, 540}, .down = true, .held = true});
    h.Step();
    // y = 540 is 60 from the top, inside the slider's 50 to 70. x = 110 is 100 along a track of
    // 200, so half of the range 0 to 3. The slider follows the press without waiting for a
    // release.
    EXPECT_NEAR(overlay->slider, 1.5f, 1e-5);
    std::vector<std::string> labels;
    for (const auto& c : ui->Gui().Commands())
        if (c.kind == eng::DebugGuiCommand::Kind::Label) labels.push_back(c.text);
    // The scrolled-out label is left out of the command list altogether, not just clipped when
    // drawn.
    EXPECT_THAT(labels, ElementsAre("visible"));

    // They are drawn over the overlay canvases, in bottom-up pixels, clipped to their scroll view.
    const eng::DrawList& drawn = eng::Rendering().OverlayList();
    const auto label = std::find_if(drawn.items.begin(), drawn.items.end(),
                                    [](const eng::DrawItem& i) { return i.text == "visible"; });
    // Stops the test here if the label was not drawn, since the checks below dereference the
    // iterator.
    ASSERT_NE(label, drawn.items.end());
    EXPECT_EQ(label->sortingLayerRank, eng::OverlayRank::DebugGui);
    EXPECT_EQ(label->corners[0], eng::Vector2(0, 600 - 110 - 20));
    // The view spans 100 to 200 from the top, so its lower edge in bottom-up pixels is 600 - 200 =
    // 400.
    EXPECT_EQ(label->clip, (eng::Rect{0, 400, 200, 100}));
    // The label is the last widget issued and the widgets come after the canvases, so it closes
    // the list.
    EXPECT_EQ(&*label, &drawn.items.back());
}

// Sprites on the layers below and above the canvas's own bracket it, so its place in the camera's
// list shows that the sorting layer decides the order.
TEST_F(UiTest, ACameraCanvasIsDrawnByItsCameraAmongTheSpritesByItsLayer) {
    eng::GameObject* camObject = eng::GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 0, -10});
    camObject->AddComponent<eng::Camera>();
    auto sprite = [](const char* name, const char* layer) {
        auto* r = eng::GameObject::Create(name)->AddComponent<eng::SpriteRenderer>();
        r->size = {1, 1};
        r->sortingLayer = layer;
    };
    sprite("Ground", "Default");
    sprite("PopUpCoin", "Foreground");
    eng::GameObject* canvasObject = eng::GameObject::Create("Panels");
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::CanvasRenderMode::ScreenSpaceCamera;
    // The reference is to the camera's object, not to its Camera component.
    canvas->worldCamera = eng::Ref<eng::GameObject>(camObject);
    canvas->sortingLayerName = "Canvas";
    eng::GameObject* logo = eng::GameObject::Create("Logo");
    logo->SetParent(canvasObject);
    logo->AddComponent<eng::RectTransform>()->sizeDelta = {60, 60};
    logo->AddComponent<eng::Image>();
    eng::GameObject* caption = eng::GameObject::Create("Caption");
    caption->SetParent(logo);
    caption->AddComponent<eng::RectTransform>();
    caption->AddComponent<eng::Text>()->text = "Found!";
    h.Step();

    // Between Default and Foreground, in world units (600 pixels over 10 units), children after
    // parents; not in the overlay.
    const eng::DrawList& list = eng::Rendering().MainDrawList();
    const int ground = list.IndexOfObject(h.Find("Ground")->GetHandle());
    const int logoAt = list.IndexOfObject(logo->GetHandle()), captionAt = list.IndexOfObject(caption->GetHandle());
    const int coin = list.IndexOfObject(h.Find("PopUpCoin")->GetHandle());
    EXPECT_LT(ground, logoAt);
    EXPECT_LT(logoAt, captionAt);
    EXPECT_LT(captionAt, coin);
    const eng::DrawItem& logoItem = list.items[static_cast<std::size_t>(logoAt)];
    // There is no scaler here, so 60 units are 60 pixels, and 60 * 10 / 600 is one world unit.
    EXPECT_NEAR(logoItem.corners[2].x - logoItem.corners[0].x, 1.0f, 1e-4);
    // Text carries the world size of one pixel as its scale, so glyphs shrink in step with the
    // rects.
    EXPECT_NEAR(list.items[static_cast<std::size_t>(captionAt)].textScale, 10.0f / 600.0f, 1e-6);
    // An index of -1 means the object is not in the list.
    EXPECT_EQ(eng::Rendering().OverlayList().IndexOfObject(logo->GetHandle()), -1);

    // Without its camera it is drawn as an overlay until it has one again.
    camObject->SetActive(false);
    h.Step();
    EXPECT_NE(eng::Rendering().OverlayList().IndexOfObject(logo->GetHandle()), -1);
}

// A world-space canvas names no camera of its own: a tap over the screen looks through it without one.
TEST_F(UiTest, AWorldCanvasWithoutACameraIsTappedThroughTheDefaultView) {
    eng::GameObject* board = eng::GameObject::Create("Board");
    board->AddComponent<eng::RectTransform>()->sizeDelta = {100, 100};
    auto* canvas = board->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::CanvasRenderMode::WorldSpace;
    // 100 units at 0.01 make the board one world unit wide, centred on the origin.
    board->transform().SetLocalScale({0.01f, 0.01f, 1});
    eng::GameObject* sign = eng::GameObject::Create("Sign");
    sign->SetParent(board);
    sign->AddComponent<eng::RectTransform>()->sizeDelta = {100, 100};
    sign->AddComponent<eng::Image>();
    h.Step();
    // The screen's centre must map to the world origin, and the check after next takes the same
    // point back the other way.
    const eng::Vector3 world = canvas->ScreenToWorld({400, 300});
    EXPECT_NEAR(world.x, 0, 1e-4);
    EXPECT_NEAR(world.y, 0, 1e-4);
    EXPECT_NEAR(canvas->WorldToScreen({0, 0, 0}).x, 400, 1e-3);
    Tap({400, 300});
}

// Runs as "text[styles]": b, i, a colour as #RRGGBBAA, a size.
std::string DescribeRuns(std::string_view text) {
    std::vector<eng::TextRun> runs;
    eng::ParseRichText(text, runs);
    std::string out;
    for (const eng::TextRun& r : runs) {
        // Runs are separated by a space and quoted, so a run that is itself only a space stays
        // visible as ' '.
        if (!out.empty()) out += ' ';
        out.append(1, '\'').append(r.text).append(1, '\'');
        std::string style;
        if (r.bold) style += "b";
        if (r.italic) style += "i";
        if (r.colored) {
            const eng::Color32 c = eng::Color32::From(r.color);
            // Room for the hash, eight hex digits and the terminating zero: exactly 10.
            char hex[10];
            std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
            style += hex;
        }
        // A size of 0 means no size tag applies, so nothing is printed; others are cut to whole
        // numbers, 20 becoming s20.
        if (r.size > 0) style.append(1, 's').append(std::to_string(static_cast<int>(r.size)));
        if (!style.empty()) out.append(1, '[').append(style).append(1, ']');
    }
    return out;
}

TEST(RichText, RunsCarryTheStylesOfTheTagsAroundThem) {
    // Recognised tags split the text even when the style stays the same: an unreadable colour
    // inside red gives two red runs. Empty runs are not produced, and text around a tag that is
    // not recognised stays in one run.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>Hi</b> <color=#ff0000>there</color>", "'Hi'[b] ' ' 'there'[#FF0000FF]"},
        {"<b><i>x</i></b>y", "'x'[bi] 'y'"},
        // Nested colours: the inner one ends, the outer one is back.
        {"<color=red>a<color=#00FF0080>b</color>c</color>", "'a'[#FF0000FF] 'b'[#00FF0080] 'c'[#FF0000FF]"},
        {"<size=20>big</size> <size=\"8\">small</size>", "'big'[s20] ' ' 'small'[s8]"},
        {"<color=#F00>short</color><color='blue'>quoted</color>", "'short'[#FF0000FF] 'quoted'[#0000FFFF]"},
        // Unreadable values keep the style, and their closing tags still pair with them.
        {"<color=red><color=nope>a</color>b</color>c", "'a'[#FF0000FF] 'b'[#FF0000FF] 'c'"},
        {"<color=#GG0000>a</color><size=big>b</size><size=-3>c</size>", "'a' 'b' 'c'"},
        // A closing tag with nothing open is dropped; unknown and unfinished tags are text.
        {"</b>a<u>u</u>", "'a<u>u</u>'"},
        {"a < b <b", "'a < b <b'"},
        {"", ""},
    };
    for (const auto& [text, runs] : cases) EXPECT_EQ(DescribeRuns(text), runs) << text;
}

// Stripping follows the same rules as parsing: only tags that would style text are removed, and a
// lone angle bracket is plain text.
TEST(RichText, SupportedTagsAreStrippedAndOthersKept) {
    EXPECT_EQ(eng::StripRichText("<b>Hi</b> <color=#ff0000>there</color> <size=20>x</size> <u>u</u>"),
              "Hi there x <u>u</u>");
    EXPECT_EQ(eng::StripRichText("a < b"), "a < b");
}

}  // namespace
