/*
 * Tests the path from scene objects to a picture: which renderers enter the main camera's draw
 * list, in what order and with what values, and how cameras, sprites, textures and PNG output
 * behave around it. Most tests describe a scene in JSON, load it, step a frame and read the list,
 * which is brought up to date by the step and not by the setters. Two tests instead read pixels
 * drawn on the CPU, either from a camera's target texture or through ReadBack. Textures count rows
 * from the bottom, while PNG stores the top row first.
 */
#include <gmock/gmock.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"

namespace {

using eng::Camera;
using eng::Color;
using eng::Color32;
using eng::GameObject;
using eng::SpriteRenderer;
using eng::Vector2;
using eng::Vector3;
using nlohmann::json;

// Builds the JSON of one object with a SpriteRenderer. fields is taken by value, so filling in the
// sprite name and a 1 x 1 size leaves the caller's object as it was; a size given by the caller
// wins.
json Sprite(const std::string& name, json pos, json fields) {
    fields["sprite"] = name;
    if (!fields.contains("size")) fields["size"] = {1, 1};
    return {{"name", name},
            {"position", pos},
            {"components", {{{"type", "SpriteRenderer"}, {"fields", fields}}}}};
}

// The tag is what makes Camera::Main() find this object. At z -10 it looks towards larger z, so a
// sprite at z 0 is 10 units away and one at z 3 is 13.
json MainCamera(json fields = json::object()) {
    return {{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"position", {0, 0, -10}},
            {"components", {{{"type", "Camera"}, {"fields", fields}}}}};
}

// Keeps the list's order, so one comparison checks both which sprites are drawn and in what
// sequence.
std::vector<std::string> SpriteNames(const eng::DrawList& list) {
    std::vector<std::string> out;
    for (const auto& item : list.items) out.push_back(item.SpriteName());
    return out;
}

class RenderTest : public EngineTest {};

TEST_F(RenderTest, DrawListSortsByLayerRankThenOrderThenDistanceThenCreation) {
    h.DefineScene(
        "S", {{"objects",
               {MainCamera(), Sprite("fg", {0, 0, 0}, {{"sortingLayer", "Foreground"}}),
                Sprite("bg", {0, 0, 0}, {{"sortingLayer", "Background"}, {"sortingOrder", 100}}),
                Sprite("chars", {0, 0, 0}, {{"sortingLayer", "Characters"}}),
                Sprite("closest", {0, 0, 0}, {{"sortingLayer", "Closest"}, {"sortingOrder", -5}}),
                Sprite("canvas", {0, 0, 0}, {{"sortingLayer", "Canvas"}}),
                Sprite("default-order2", {0, 0, 0}, {{"sortingOrder", 2}}),
                // Unknown layer names draw on Default.
                Sprite("typo-layer", {0, 0, 0}, {{"sortingLayer", "Deffault"}, {"sortingOrder", 1}}),
                // Same layer and order: farther (larger z) first, then creation order.
                Sprite("near", {0, 0, -1}, json::object()), Sprite("far", {0, 0, 3}, json::object()),
                Sprite("mid-a", {0, 0, 0}, json::object()), Sprite("mid-b", {0, 0, 0}, json::object())}}});
    h.LoadScene("S");
    h.Step();
    const auto& list = eng::Rendering().MainDrawList();
    // The layer outweighs the order: "bg" comes first in spite of order 100, and "closest" follows
    // "chars" in spite of -5. Within Default, the four sprites of order 0 come first, by z 3, 0,
    // 0, -1, then orders 1 and 2.
    EXPECT_THAT(SpriteNames(list),
                ::testing::ElementsAre("bg", "far", "mid-a", "mid-b", "near", "typo-layer", "default-order2",
                                       "chars", "closest", "canvas", "fg"));
    EXPECT_EQ(h.Find("typo-layer")->GetComponent<SpriteRenderer>()->SortingLayerName(), "Default");
}

TEST_F(RenderTest, OrderChangesAndDrawnStateApplyAtTheNextFrame) {
    h.DefineScene("S", {{"objects",
                         {MainCamera(),
                          Sprite("a", {0, 0, 0}, json::object()),
                          Sprite("b", {0, 0, 0}, json::object()),
                          Sprite("hidden", {0, 0, 0}, json::object()),
                          Sprite("off", {0, 0, 0}, json::object()),
                          Sprite("doomed", {0, 0, 0}, json::object()),
                          {{"name", "parent"},
                           {"active", false},
                           {"children", {Sprite("child", {0, 0, 0}, json::object())}}}}}});
    h.LoadScene("S");
    // All these changes fall between loading and the first frame, so the list must show the state
    // at the step and not at the load. Order 5 puts "a" behind "b" in the list although it was
    // created first.
    h.Find("a")->GetComponent<SpriteRenderer>()->SetSortingOrder(5);
    h.Find("hidden")->SetActive(false);
    h.Find("off")->GetComponent<SpriteRenderer>()->SetEnabled(false);
    eng::Destroy(h.Find("doomed"));
    h.Step();
    // Four sprites are missing for four reasons: an inactive object, a disabled renderer, a
    // destroyed object and an inactive parent.
    EXPECT_THAT(SpriteNames(eng::Rendering().MainDrawList()), ::testing::ElementsAre("b", "a"));
    // Id and name setters agree; relative order changes by game code.
    auto* b = h.Find("b")->GetComponent<SpriteRenderer>();
    b->SetSortingLayerId(eng::SortingLayer::kForeground);
    EXPECT_EQ(b->SortingLayerName(), "Foreground");
    // An unknown name does not keep the earlier layer: the renderer goes from Foreground to
    // Default.
    b->SetSortingLayerName("NoSuchLayer");
    EXPECT_EQ(b->SortingLayerId(), eng::SortingLayer::kDefault);
}

// The list keeps last frame's order and sorts again only when a key moved something: each change of
// a sorting key below, made between frames, reorders the next frame's list; moves that change no key
// leave it unsorted-over.
TEST_F(RenderTest, ADrawListIsSortedAgainOnlyWhenASortingKeyChanged) {
    h.DefineScene("S", {{"objects",
                         {MainCamera(), Sprite("a", {0, 0, 0}, json::object()),
                          Sprite("b", {0, 0, 0}, json::object()), Sprite("c", {0, 0, 0}, json::object())}}});
    h.LoadScene("S");
    // Frames run before the counter is read, so the sort that the newly loaded sprites need is not
    // counted against the moves below.
    h.Step(2);
    auto renderer = [&](const char* name) { return h.Find(name)->GetComponent<SpriteRenderer>(); };
    // The reference is held across all later steps, so the test relies on the renderer updating
    // this same list object each frame.
    const eng::DrawList& list = eng::Rendering().MainDrawList();
    const std::uint64_t sortsBefore = list.order.sorts;
    for (int i = 0; i < 3; ++i) {
        // Moving along x leaves layer, order, depth and creation order alone, so the old sequence
        // is still right.
        h.Find("a")->transform().Translate({0.5f, 0, 0});  // moves, same keys
        h.Step();
    }
    EXPECT_EQ(list.order.sorts, sortsBefore) << "no key changed, no sort";
    EXPECT_THAT(SpriteNames(list), ::testing::ElementsAre("a", "b", "c"));
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> order;
    };
    // The cases build on each other, so their sequence matters. From a, b, c: order 3 sends a to
    // the end; z 5 makes c farther than b; Foreground sends b last; with a back at order 0, c
    // still leads because it is farther. In the last two, "Closest" ranks above Default and puts a
    // after c, and the unknown name brings a back to Default, where it is farther than c.
    const Case cases[] = {
        {"order in layer", [&] { renderer("a")->SetSortingOrder(3); }, {"b", "c", "a"}},
        {"distance",
         [&] {
             h.Find("c")->transform().SetPosition({0, 0, 5});
         },
         {"c", "b", "a"}},
        {"sorting layer", [&] { renderer("b")->SetSortingLayerName("Foreground"); }, {"c", "a", "b"}},
        {"order in layer back, c still farther", [&] { renderer("a")->SetSortingOrder(0); }, {"c", "a", "b"}},
        {"a grandparent's move in depth",
         [&] {
             // The moved transform is two levels above the renderer. c stood at z 5, so moving top
             // to z -20 takes it to z -15, nearer than a at z 0, and a now comes first. A check of
             // c's own local position alone would miss this.
             GameObject* top = GameObject::Create("top");
             GameObject* mid = GameObject::Create("mid", top);
             h.Find("c")->SetParent(mid);
             top->transform().SetPosition({0, 0, -20});
         },
         {"a", "c", "b"}},
        // The field written directly, as game code does: a name as long as the old one, then one too
        // long for the short comparison (unknown, so on Default).
        {"the layer field, a name as long as the old", [&] { renderer("a")->sortingLayer = "Closest"; },
         {"c", "a", "b"}},
        {"the layer field, a long unknown name",
         [&] { renderer("a")->sortingLayer = "Closest-and-then-some"; },
         {"a", "c", "b"}},
    };
    for (const Case& c : cases) {
        c.change();
        // The change is made outside the frame, so this single step has to notice it and sort
        // again.
        h.Step();
        EXPECT_EQ(SpriteNames(list), c.order) << c.what;
    }
}

// Every field of two items but the collection sequence (a walk in last frame's order collects in
// another order than a fresh one; it only breaks ties within one renderer), named in the failure.
void ExpectSameItem(const eng::DrawItem& a, const eng::DrawItem& b, const std::string& where) {
    // The trace adds the case and item number to each failure below. The checks are EXPECT, so one
    // run reports every field that differs and not just the first.
    SCOPED_TRACE(where);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.object, b.object);
    EXPECT_EQ(a.renderer, b.renderer);
    // Compares the pointers: both items must share one sprite object, not merely have sprites that
    // look alike.
    EXPECT_EQ(a.sprite.get(), b.sprite.get());
    EXPECT_EQ(a.corners, b.corners);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.tint, b.tint);
    EXPECT_EQ(a.materialAlpha, b.materialAlpha);
    EXPECT_EQ(a.flipX, b.flipX);
    EXPECT_EQ(a.flipY, b.flipY);
    EXPECT_EQ(a.sortingLayerId, b.sortingLayerId);
    EXPECT_EQ(a.sortingLayerRank, b.sortingLayerRank);
    EXPECT_EQ(a.sortingOrder, b.sortingOrder);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.creationOrder, b.creationOrder);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.textScale, b.textScale);
    EXPECT_EQ(a.textAnchor, b.textAnchor);
    EXPECT_EQ(a.richText, b.richText);
    EXPECT_EQ(a.bestFit, b.bestFit);
    EXPECT_EQ(a.minFontSize, b.minFontSize);
    EXPECT_EQ(a.clip, b.clip);
    EXPECT_EQ(a.radialFill, b.radialFill);
    EXPECT_EQ(a.fillAmount, b.fillAmount);
}

// A frame refills last frame's items in place: whatever held a place before (another renderer's
// sprite, a source's text with its clip and fill), the list must read as one built afresh.
TEST_F(RenderTest, ARefilledDrawListReadsAsOneBuiltAfresh) {
    h.DefineScene("S", {{"objects",
                         {MainCamera(), Sprite("a", {0, 0, 0}, json::object()),
                          Sprite("b", {1, 0, 0}, {{"flipY", true}, {"color", {0, 1, 0, 1}}}),
                          Sprite("c", {2, 0, 0}, json::object())}}});
    h.LoadScene("S");
    // A source's item drawn first or last as its order says: a text with a clip and a radial fill.
    int sourceOrder = -10;
    // The callback adds its item each time a list is built, both for the frame's list and for the
    // fresh one below. It captures sourceOrder by reference, so a case can move the item by
    // changing that variable. It fills fields that sprite items here leave alone, such as text,
    // clip and fill, which makes leftovers show up.
    eng::Rendering().AddCameraSource([&](const Camera&, eng::DrawList& list) {
        eng::DrawItem& item = list.items.emplace_back();
        item.kind = eng::DrawKind::Custom;
        item.sortingOrder = sourceOrder;
        item.text = "label";
        item.fontSize = 30;
        item.textScale = 2;
        item.textAnchor = 4;
        item.richText = item.bestFit = true;
        item.minFontSize = 10;
        item.clip = {1, 2, 3, 4};
        item.radialFill = 360;
        item.fillAmount = 0.5f;
        item.flipX = true;
        item.color = item.tint = {0, 0, 1, 0.5f};
    });
    h.Step(2);
    auto renderer = [&](const char* name) { return h.Find(name)->GetComponent<SpriteRenderer>(); };
    const eng::DrawList& list = eng::Rendering().MainDrawList();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // These cases add up too. The list goes from source, a, b, c to a, b, c, source and back. With
    // a disabled it is source, b, c, so each place after the source gets a different renderer.
    // With a back at order 5 it is source, b, c, a.
    const Case cases[] = {
        {"the source's item moves last: the renderers land where it was", [&] { sourceOrder = 10; }},
        {"the source's item moves first again", [&] { sourceOrder = -10; }},
        {"b draws another sprite", [&] { renderer("b")->SetSprite(renderer("c")->GetSprite()); }},
        {"a stops drawing: each later renderer lands on its neighbour's item",
         [&] { renderer("a")->SetEnabled(false); }},
        {"a draws again, in front",
         [&] {
             renderer("a")->SetEnabled(true);
             renderer("a")->SetSortingOrder(5);
         }},
        {"moves only",
         [&] {
             h.Find("c")->transform().Translate({0.25f, 0.5f, 0});
         }},
    };
    for (const Case& c : cases) {
        c.change();
        h.Step();
        // A new, empty list per case has no earlier items to inherit from, which makes it the
        // reference for the refilled one.
        eng::DrawList fresh;
        eng::Rendering().BuildDrawList(*Camera::Main(), fresh);
        // This must be ASSERT: the loop indexes both lists by the fresh list's size and would run
        // past the end of a shorter one.
        ASSERT_EQ(list.items.size(), fresh.items.size()) << c.what;
        for (std::size_t i = 0; i < fresh.items.size(); ++i)
            ExpectSameItem(list.items[i], fresh.items[i],
                           std::string(c.what) + ", item " + std::to_string(i));
    }
    // a ends at order 5, above b and c at 0 and the source at -10, so its sprite must be in the
    // last item.
    EXPECT_EQ(list.items.back().sprite.get(), renderer("a")->GetSprite().get());
}

TEST_F(RenderTest, DrawItemCarriesWorldCornersColourFlipsAndSprite) {
    h.DefineScene(
        "S",
        {{"objects",
          {MainCamera(),
           {{"name", "cup"},
            {"position", {2, 1, 0}},
            {"rotation", 90},
            {"scale", {2, 1}},
            {"components",
             {{{"type", "SpriteRenderer"},
               {"fields",
                {{"sprite", "Cup"}, {"size", {1, 0.5}}, {"color", {1, 0, 0, 0.5}}, {"flipX", true}}}}}}}}}});
    h.LoadScene("S");
    h.Step();
    const auto& list = eng::Rendering().MainDrawList();
    ASSERT_EQ(list.items.size(), 1u);
    const auto& item = list.items[0];
    EXPECT_EQ(item.SpriteName(), "Cup");
    // The flip travels as a flag only. The corners below are those of the unflipped rectangle, so
    // whoever draws the item has to apply the flip.
    EXPECT_TRUE(item.flipX);
    EXPECT_FALSE(item.flipY);
    EXPECT_EQ(item.color, Color(1, 0, 0, 0.5f));
    // Local rect (-0.5,-0.25)..(0.5,0.25), scaled (2,1), turned 90 degrees, moved to (2,1).
    EXPECT_EQ(item.corners[0], Vector2(2.25f, 0));
    EXPECT_EQ(item.corners[2], Vector2(1.75f, 2));
    const auto bounds = h.Find("cup")->GetComponent<SpriteRenderer>()->GetBounds();
    // The quarter turn swaps the sides: the scaled 2 x 0.5 rectangle is 0.5 wide and 2 high in the
    // world.
    EXPECT_EQ(bounds.size, Vector3(0.5f, 2, 0));
    EXPECT_EQ(bounds.center, Vector3(2, 1, 0));
}

TEST_F(RenderTest, SpritesComeFromTheLibraryWithDefaultPixelsPerUnit) {
    h.engine().Assets().Override("sprites/Props", R"({"sprites": {
        "Table": {"size": [3, 1.5], "color": "#FF0000", "pivot": [0.5, 0]},
        "Bad": {"size": "big"}}})");
    h.ExpectError("sprite 'Bad'");
    auto table = eng::Sprites().Find("Table");
    ASSERT_TRUE(table);
    // The library gives sizes in units; at the default 100 pixels per unit, 3 x 1.5 units are 300
    // x 150 pixels.
    EXPECT_EQ(table->TextureRect().width, 300);
    EXPECT_EQ(table->TextureRect().height, 150);
    // The pivot (0.5, 0) is the middle of the bottom edge, so x runs from -1.5 to 1.5 and y starts
    // at 0.
    EXPECT_EQ(table->LocalRect(), (eng::Rect{-1.5f, 0, 3, 1.5f}));
    EXPECT_EQ(table->PlaceholderColor(), Color::Red());
    EXPECT_TRUE(eng::Sprites().Find("Bad"));     // still usable, with the defaults
    EXPECT_FALSE(eng::Sprites().Find("table"));  // names are exact

    GameObject* go = GameObject::Create("t");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = "Table";
    r->color = Color(1, 1, 1, 0.5f);
    // Writing the name into the field is enough: GetSprite resolves it, and to the same object
    // that the library's Find returned.
    EXPECT_EQ(r->GetSprite(), table);
    // An unknown name is a warning and a 1 x 1 placeholder, not a failure.
    EXPECT_FALSE(r->SetSpriteByName("Nope"));
    r->sprite = "Nope";
    EXPECT_EQ(r->GetSprite()->Size(), Vector2(1, 1));
    EXPECT_TRUE(h.log().Contains("unknown sprite 'Nope'"));
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledCameraTaggedMain) {
    h.DefineScene("S",
                  {{"objects",
                    {{{"name", "Untagged"}, {"components", {{{"type", "Camera"}}}}},
                     {{"name", "Off"},
                      {"tag", "MainCamera"},
                      {"components", {{{"type", "Camera"}, {"enabled", false}}}}},
                     {{"name", "First"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
                     {{"name", "Second"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}}}}});
    h.LoadScene("S");
    ASSERT_TRUE(Camera::Main());
    EXPECT_EQ(Camera::Main()->gameObject().Name(), "First");
    h.Find("First")->SetActive(false);
    // "Off" also carries the tag but its camera is disabled, so the search passes over it, just as
    // it now passes over the inactive "First".
    EXPECT_EQ(Camera::Main()->gameObject().Name(), "Second");
    std::vector<Camera*> all;
    Camera::AllCameras(all);
    // AllCameras ignores tags but leaves out disabled and inactive cameras, so "Untagged" and
    // "Second" remain.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->gameObject().Name(), "Untagged");
    h.Find("Second")->GetComponent<Camera>()->SetEnabled(false);
    // "Untagged" is still enabled, yet an untagged camera is no substitute: the result is null,
    // which callers must expect.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderTest, ScreenAndWorldPointsRoundTrip) {
    // 1920 x 1080 screen (the harness's screen facts), size 5: the view is 17.78 x 10 units.
    GameObject* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    go->transform().SetPosition({3, -2, -10});
    struct Case {
        Vector3 screen;
        Vector3 world;
    };
    // Half the view's height is the orthographic size, 5; half its width is that times the aspect,
    // about 8.89. In the last case below, x 480 is halfway from the centre to the left edge, and y
    // 810 halfway to the top: -2 + 2.5 = 0.5.
    const float halfW = 5.0f * 1920.0f / 1080.0f;
    const Case cases[] = {
        {{960, 540, 10}, {3, -2, 0}},                // centre, depth 10 reaches z 0
        {{0, 0, 0}, {3 - halfW, -7, -10}},           // bottom-left is the origin
        {{1920, 1080, 0}, {3 + halfW, 3, -10}},      // top-right
        {{480, 810, 4}, {3 - halfW / 2, 0.5f, -6}},  // y grows upwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        const Vector3 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, c.world.z, 1e-4);
        const Vector3 back = cam->WorldToScreenPoint(w);
        // One unit is 108 pixels here, so a tiny error in world space grows about a hundredfold on
        // the way back; hence the wider tolerance for x and y. Depth stays in units.
        EXPECT_NEAR(back.x, c.screen.x, 1e-2);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2);
        EXPECT_NEAR(back.z, c.screen.z, 1e-4);
    }
    // Orthographic size changes the scale at once.
    cam->orthographicSize = 2.5f;
    // The camera is at y -2 and the new half height is 2.5, so the top edge lies at 0.5.
    EXPECT_NEAR(cam->ScreenToWorldPoint({1920, 1080, 0}).y, 0.5f, 1e-5);
    // A screen of unknown size (0 until known) maps to the camera's position, never to inf.
    h.engine().App().facts.screenWidth = 0;
    const Vector3 w = cam->ScreenToWorldPoint({100, 100, 0});
    EXPECT_EQ(w, Vector3(3, -2, -10));
    // With the width unknown the aspect falls back to 1, not 0.
    EXPECT_EQ(cam->Aspect(), 1.0f);
}

TEST_F(RenderTest, TexturePixelsReadBottomUpAndRefuseWhenUnreadable) {
    auto tex = eng::Texture2D::Create(
        {.width = 4, .height = 3, .name = "paint", .readable = true, .fill = {0, 0, 0, 0}});
    tex->SetPixel(1, 0, Color::Red());
    tex->SetPixel(9, 9, Color::Green());  // outside: ignored
    EXPECT_EQ(tex->GetPixel32(1, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(tex->Pixels32()[1], (Color32{255, 0, 0, 255}));  // row 0 is the bottom row
    EXPECT_EQ(tex->GetPixel(-5, -5), Color::Clear());          // clamped to (0, 0)
    std::vector<Color32> block(4, Color32{0, 0, 255, 255});
    // The block covers x 2 to 3 and y 1 to 2, so the read of row 2 below sees its upper half.
    EXPECT_TRUE(tex->SetPixels32(2, 1, 2, 2, block));
    std::vector<Color32> out;
    EXPECT_TRUE(tex->GetPixels32(2, 2, 2, 1, out));
    EXPECT_THAT(out, ::testing::Each(Color32{0, 0, 255, 255}));
    h.ExpectError("outside the texture");
    // From (3, 2), a 2 x 2 block would reach x 4 and y 3 in a 4 x 3 texture. Unlike GetPixel,
    // block reads do not clamp: they fail and empty the output, so old pixels cannot pass for a
    // result.
    EXPECT_FALSE(tex->GetPixels32(3, 2, 2, 2, out));
    EXPECT_TRUE(out.empty());
    // A 2 x 2 block needs four pixels and gets three.
    EXPECT_FALSE(tex->SetPixels32(0, 0, 2, 2, std::vector<Color32>(3)));
    tex->Apply();
    EXPECT_EQ(tex->ApplyCount(), 1);

    auto locked = eng::Texture2D::Create(
        {.width = 2, .height = 2, .name = "locked", .readable = false, .fill = {9, 9, 9, 9}});
    h.ExpectError("Texture 'locked' is not readable");
    // A refused read returns transparent black, not the fill of 9s. Pixels32 below still shows the
    // stored pixels, which proves that SetPixel changed nothing.
    EXPECT_EQ(locked->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
    locked->SetPixel(0, 0, Color::Red());
    EXPECT_EQ(locked->Pixels32()[0], (Color32{9, 9, 9, 9}));
}

// Writes the colour at the target's centre after its camera drew.
class PostRenderProbe : public eng::Component {
public:
    // Gets one entry per call, so its size also tells how often the camera finished drawing.
    std::vector<Color32> seen;
    void OnPostRender() override {
        // Needs a Camera on the same object with a target texture already set; both are used
        // without a check.
        auto* cam = GetComponent<Camera>();
        seen.push_back(cam->targetTexture->GetPixel32(cam->targetTexture->Width() / 2,
                                                      cam->targetTexture->Height() / 2));
    }
};

TEST_F(RenderTest, CameraWithTargetRasterisesPlaceholdersOnTheCpu) {
    h.DefineScene(
        "S",
        {{"objects",
          {// Size 1: the 100 x 75 target sees 2.67 x 2 units.
           {{"name", "MaskCam"},
            {"position", {0, 0, -10}},
            {"components",
             {{{"type", "Camera"},
               {"fields", {{"orthographicSize", 1}, {"backgroundColor", {0, 0, 0, 1}}}}}}}},
           Sprite("left", {-0.5f, 0, 0}, {{"size", {1, 2}}, {"color", {1, 0, 0, 1}}}),
           // Half-transparent blue over the red's right half and the black.
           Sprite("over", {0, 0, 0}, {{"size", {1, 2}}, {"color", {0, 0, 1, 0.5f}}, {"sortingOrder", 1}})}}});
    h.LoadScene("S");
    auto* cam = h.Find("MaskCam")->GetComponent<Camera>();
    auto* probe = h.Find("MaskCam")->AddComponent<PostRenderProbe>();
    // Set before the first step, because the probe reads the target as soon as the camera has
    // drawn.
    cam->targetTexture =
        eng::Texture2D::Create({.width = 100, .height = 75, .name = "mask", .readable = true, .fill = {}});
    h.Step();
    const auto& t = *cam->targetTexture;
    // A unit is 37.5 pixels; x = -0.5 is pixel 50 - 18.75.
    EXPECT_EQ(t.GetPixel32(20, 37), (Color32{255, 0, 0, 255}));    // red only
    // "left" covers pixels 12.5 to 50 and "over" 31.25 to 68.75, so 45 lies in both. Half of 255
    // red and half of 255 blue round to 128 each, and the result stays opaque.
    EXPECT_EQ(t.GetPixel32(45, 37), (Color32{128, 0, 128, 255}));  // blue over red
    EXPECT_EQ(t.GetPixel32(60, 37), (Color32{0, 0, 128, 255}));    // blue over the black clear
    EXPECT_EQ(t.GetPixel32(90, 37), (Color32{0, 0, 0, 255}));      // background
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0], (Color32{0, 0, 128, 255}));  // x = 0 is right of the red

    // Clear flags "Nothing": what was drawn stays when the sprites go.
    cam->clearFlags = eng::CameraClearFlags::Nothing;
    h.Find("left")->SetActive(false);
    h.Find("over")->SetActive(false);
    h.Step();
    // t still refers to the same texture. With no sprites active and no clear, the red can only
    // come from the frame before.
    EXPECT_EQ(t.GetPixel32(20, 37), (Color32{255, 0, 0, 255}));
    // The target camera is not handed to the screen backend.
    EXPECT_EQ(static_cast<eng::NullRenderBackend&>(eng::Rendering().Backend()).CameraDraws(), 0);
}

TEST_F(RenderTest, ReadBackSamplesTexturedSpritesWithFlips) {
    h.DefineScene("S", {{"objects", {MainCamera({{"orthographicSize", 1}})}}});
    h.LoadScene("S");
    // A 2 x 1 texture: red on the left, green on the right.
    auto tex = eng::Texture2D::Create({.width = 2, .height = 1, .name = "rg", .readable = true, .fill = {}});
    tex->SetPixel(0, 0, Color::Red());
    tex->SetPixel(1, 0, Color::Green());
    GameObject* go = GameObject::Create("pic");
    auto* r = go->AddComponent<SpriteRenderer>();
    // 2 pixels at 1 pixel per unit: 2 x 1 units, centred.
    r->SetSprite(eng::Sprite::Create(tex, {0, 0, 2, 1}, {0.5f, 0.5f}, 1));
    auto* cam = Camera::Main();
    // ReadBack draws at once, with no step, and takes the aspect from the requested 40 x 20 size
    // and not from the screen.
    auto shot = eng::Rendering().ReadBack(*cam, 40, 20);
    ASSERT_EQ(shot->Width(), 40);
    // View is 4 x 2 units (aspect 2), the sprite covers x in -1..1 = pixels 10..30.
    EXPECT_EQ(shot->GetPixel32(12, 10), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot->GetPixel32(28, 10), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(shot->GetPixel32(5, 10), Color32::From(cam->backgroundColor));
    r->flipX = true;
    shot = eng::Rendering().ReadBack(*cam, 40, 20);
    EXPECT_EQ(shot->GetPixel32(12, 10), (Color32{0, 255, 0, 255}));
    // Create was given no name for the sprite, so it goes by its texture's.
    EXPECT_EQ(r->GetSprite()->Name(), "rg");
}

TEST_F(RenderTest, PngHoldsTheTopRowFirstAndScreenshotsNeedACamera) {
    auto tex = eng::Texture2D::Create(
        {.width = 2, .height = 2, .name = "t", .readable = true, .fill = {0, 0, 0, 0}});
    tex->SetPixel32(0, 1, {255, 0, 0, 255});  // top-left
    tex->SetPixel32(1, 0, {0, 0, 255, 128});  // bottom-right
    const auto png = eng::EncodeToPng(*tex);
    // 33 bytes are the 8-byte signature and the 25-byte header chunk; the reads below index up to
    // and past that point.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(png[19], 2);  // width, big-endian
    EXPECT_EQ(png[25], 6);  // RGBA
    // The image data: two rows of a filter byte and 2 x 4 bytes, the top row first.
    const std::size_t idatLength = (png[33] << 24) | (png[34] << 16) | (png[35] << 8) | png[36];
    ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
    std::vector<unsigned char> raw(18);
    // uncompress reads this as the room available and overwrites it with the size it produced, so
    // 18 afterwards means that the rows filled the buffer exactly.
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, png.data() + 41, idatLength), Z_OK);
    EXPECT_EQ(rawSize, 18u);
    EXPECT_THAT(raw, ::testing::ElementsAre(0, 255, 0, 0, 255, 0, 0, 0, 0,    // top row: red, clear
                                            0, 0, 0, 0, 0, 0, 0, 255, 128));  // bottom row: clear, blue

    // The process id keeps test processes running side by side out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("render-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    h.ExpectError("Screenshot: no main camera");
    // Comes before the scene is loaded, since that scene brings the main camera whose absence is
    // tested here.
    EXPECT_FALSE(eng::CaptureScreenshot(dir / "none.png"));
    h.DefineScene("S", {{"objects", {MainCamera(), Sprite("a", {0, 0, 0}, json::object())}}});
    h.LoadScene("S");
    EXPECT_TRUE(eng::CaptureScreenshot(dir / "shot.png"));
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 100u);
    std::filesystem::remove_all(dir);
}

}  // namespace
