// Pixels a game paints and reads: readable sprites, the max-alpha stamp, new textures' fill, culled
// cameras that keep their target, covers showing a mask, and sprite sheets.
#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

#include "../prefs/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::Texture2D;
using nlohmann::json;

// Red over the top-left quarter, blue over the right half, clear bottom-left.
constexpr const char* kQuads = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
    <rect x="0" y="0" width="5" height="5" fill="#FF0000"/>
    <rect x="5" y="0" width="5" height="10" fill="#0000FF"/></svg>)";

constexpr Color32 kClear{0, 0, 0, 0};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

std::shared_ptr<Texture2D> Make(int w, int h, eng::TextureFill fill = {}) {
    return Texture2D::Create({.width = w, .height = h, .name = "t", .readable = true, .fill = fill});
}

TEST(TextureFillTest, AnEmptyFillIsTransparentAndAColourIsKept) {
    EXPECT_EQ(Texture2D::Create({.width = 2, .height = 2, .fill = {}})->GetPixel32(1, 1), kClear);
    EXPECT_EQ(Texture2D::Create({.width = 2, .height = 2})->GetPixel32(0, 0), kClear);
    EXPECT_EQ(Texture2D::Create({.width = 1, .height = 1, .fill = {1, 2, 3, 4}})->GetPixel32(0, 0),
              (Color32{1, 2, 3, 4}));
    EXPECT_EQ(Texture2D::Create({.width = 1, .height = 1, .fill = Color32{}})->GetPixel32(0, 0),
              (Color32{255, 255, 255, 255}));
}

// A 2 x 2 brush with alphas 0, 64 (bottom row) and 128, 255 (top row), stamped over 4 x 4 pixels.
TEST(StampTest, EachPixelKeepsTheLargerAlphaAndTakesTheColourOnlyWhereTheBrushWins) {
    auto brush = Make(2, 2);
    brush->SetPixel32(0, 0, {9, 9, 9, 0});
    brush->SetPixel32(1, 0, {9, 9, 9, 64});
    brush->SetPixel32(0, 1, {9, 9, 9, 128});
    brush->SetPixel32(1, 1, {9, 9, 9, 255});
    auto t = Make(6, 6);
    t->SetPixel32(1, 3, {0, 255, 0, 200});  // under the brush's 128: stays
    t->SetPixel32(3, 3, {0, 255, 0, 200});  // under its 255: painted over
    const auto before = t->Revision();
    t->StampMaxAlpha(*brush, {1, 1, 4, 4}, Color::Red());
    EXPECT_GT(t->Revision(), before);  // shown without Apply
    EXPECT_EQ(t->ApplyCount(), 0);
    struct Case {
        int x, y;
        Color32 expected;
    };
    const Case cases[] = {
        {1, 1, kClear},            // brush alpha 0
        {2, 2, kClear},            // still its bottom-left texel
        {3, 1, {255, 0, 0, 64}},   // bottom-right texel
        {1, 3, {0, 255, 0, 200}},  // the pixel's own 200 beats 128
        {2, 4, {255, 0, 0, 128}},  // top-left texel over clear
        {3, 3, kRed},              // 255 beats 200
        {0, 0, kClear},
        {5, 5, kClear},  // outside the rectangle
    };
    for (const Case& c : cases) EXPECT_EQ(t->GetPixel32(c.x, c.y), c.expected) << c.x << "," << c.y;

    // Stamping again changes nothing; a half-transparent colour scales the brush.
    const std::vector<Color32> once = t->Pixels32();
    t->StampMaxAlpha(*brush, {1, 1, 4, 4}, Color::Red());
    EXPECT_EQ(t->Pixels32(), once);
    t->StampMaxAlpha(*brush, {1, 1, 4, 4}, {0, 0, 1, 0.5f});
    EXPECT_EQ(t->Pixels32(), once);  // every half alpha is below what is there
    EXPECT_EQ(t->CountAlphaAtLeast(1), 12u);
    EXPECT_EQ(t->CountAlphaAtLeast(255), 4u);
}

TEST(StampTest, ABrushReachingPastTheEdgesIsClippedAndAnEmptyRectangleDrawsNothing) {
    auto brush = Make(1, 1, Color32{255, 255, 255, 255});
    auto t = Make(4, 3);
    t->StampMaxAlpha(*brush, {-10, -10, 12, 11.6f}, Color::White());  // centres x < 2, y < 1.6
    EXPECT_EQ(t->CountAlphaAtLeast(255), 4u);
    EXPECT_EQ(t->GetPixel32(1, 1).a, 255);
    EXPECT_EQ(t->GetPixel32(2, 0).a, 0);
    EXPECT_EQ(t->GetPixel32(0, 2).a, 0);
    const auto revision = t->Revision();
    t->StampMaxAlpha(*brush, {50, 50, 5, 5});
    t->StampMaxAlpha(*brush, {1, 1, 0, 3});
    t->StampMaxAlpha(*Make(0, 0), {0, 0, 4, 3});
    EXPECT_EQ(t->CountAlphaAtLeast(1), 4u);
    EXPECT_EQ(t->Revision(), revision);
}

// Sprite files and pictures in a folder of their own.
class TextureSceneTest : public EngineTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "sprites");
        eng::testing::WriteFileBytes(dir / "sprites/Quads.svg", kQuads);
        eng::testing::WriteFileBytes(dir / "sprites/Broken.svg", "<svg></svg>");
        h.engine().Assets().AddOverlay(dir.Path());
    }
    void Sprites(const std::string& json) { h.engine().Assets().Override("sprites/Props", json); }
    static json Camera(const std::string& name, json fields, bool main = false) {
        json o = {{"name", name},
                  {"position", {0, 0, -10}},
                  {"components", {{{"type", "Camera"}, {"fields", fields}}}}};
        if (main) o["tag"] = "MainCamera";
        return o;
    }
    static json SpriteObject(const std::string& name, const std::string& sprite, json position,
                             json fields = json::object()) {
        fields["sprite"] = sprite;
        return {{"name", name},
                {"position", position},
                {"components", {{{"type", "SpriteRenderer"}, {"fields", fields}}}}};
    }
    eng::testing::TempDir dir;
};

TEST_F(TextureSceneTest, AReadableSpriteDrawsItsPictureIntoPixelsOnceAtItsOwnDensity) {
    Sprites(R"({"sprites": {
        "Quads": {"size": [0.4, 0.2], "color": "#00FF00", "picture": "Quads.svg", "readable": true},
        "Plain": {"size": [0.04, 0.03], "color": "#FFFF00", "readable": true},
        "Shown": {"size": [1, 1], "picture": "Quads.svg"}}})");
    auto quads = eng::Sprites().Find("Quads");
    ASSERT_TRUE(quads);
    EXPECT_TRUE(quads->IsReadable());
    EXPECT_FALSE(quads->IsPlaceholder());
    const auto texture = quads->Texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(quads->Texture(), texture);  // made once
    EXPECT_EQ(texture->Width(), 40);       // 100 pixels a unit
    EXPECT_EQ(texture->Height(), 20);
    EXPECT_TRUE(texture->IsReadable());
    EXPECT_EQ(texture->ApplyCount(), 1);
    // The picture stretched over the texture, row 0 at the bottom.
    EXPECT_EQ(texture->GetPixel32(3, 17), kRed);
    EXPECT_EQ(texture->GetPixel32(17, 11), kRed);
    EXPECT_EQ(texture->GetPixel32(3, 3).a, 0);
    EXPECT_EQ(texture->GetPixel32(30, 2), kBlue);
    EXPECT_EQ(texture->GetPixel32(38, 18), kBlue);
    // Without a picture: its colour.
    EXPECT_EQ(eng::Sprites().Find("Plain")->Texture()->GetPixel32(3, 2), (Color32{255, 255, 0, 255}));
    // Only readable sprites hold pixels.
    auto shown = eng::Sprites().Find("Shown");
    EXPECT_FALSE(shown->IsReadable());
    EXPECT_FALSE(shown->Texture());
}

TEST_F(TextureSceneTest, WritesToAReadableSpriteAreWhatIsDrawnAndASizeOverrideKeepsPixelsOfItsOwn) {
    Sprites(
        R"({"sprites": {"Quads": {"size": [1, 1], "color": "#00FF00", "picture": "Quads.svg", "readable": true}}})");
    h.DefineScene("S", {{"objects",
                         {Camera("Main Camera", {{"orthographicSize", 1}}, true),
                          SpriteObject("Surface", "Quads", {0, 0, 0}),
                          SpriteObject("Big", "Quads", {0, 0, 5}, {{"size", {2, 0.5}}})}}});
    h.LoadScene("S");
    h.Step();
    auto* surface = h.Find("Surface")->GetComponent<eng::SpriteRenderer>();
    auto* big = h.Find("Big")->GetComponent<eng::SpriteRenderer>();
    // Drawn as its texture, untinted by the placeholder colour.
    const eng::DrawItem* item = eng::Rendering().MainDrawList().FindByObjectName("Surface");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->color, Color::White());
    const auto& tex = surface->GetSprite()->Texture();
    ASSERT_TRUE(tex);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) tex->SetPixel32(x, y, {0, 255, 0, 255});
    tex->Apply();
    // The view is 2 units high: the sprite fills the middle half of a 40 x 20 read-back.
    auto shot = eng::Rendering().ReadBack(*eng::Camera::Main(), 40, 20);
    EXPECT_EQ(shot->GetPixel32(16, 14), (Color32{0, 255, 0, 255}));  // written: green
    EXPECT_EQ(shot->GetPixel32(24, 5), kBlue);                       // as drawn from the picture

    const auto& bigSprite = big->GetSprite();
    EXPECT_TRUE(bigSprite->IsReadable());
    ASSERT_TRUE(bigSprite->Texture());
    EXPECT_NE(bigSprite->Texture(), tex);
    EXPECT_EQ(bigSprite->Texture()->Width(), 200);
    EXPECT_EQ(bigSprite->Texture()->Height(), 50);
    EXPECT_EQ(bigSprite->Texture()->GetPixel32(150, 10), kBlue);
    EXPECT_EQ(bigSprite->Size(), eng::Vector2(2, 0.5f));
}

TEST_F(TextureSceneTest, AReadablePictureSdlCannotDrawIsLoggedAndFilledWithTheColour) {
    Sprites(
        R"({"sprites": {"Broken": {"size": [0.1, 0.1], "color": "#0000FF", "picture": "Broken.svg", "readable": true}}})");
    h.ExpectError("Broken.svg");
    auto tex = eng::Sprites().Find("Broken")->Texture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->GetPixel32(5, 5), kBlue);
    EXPECT_EQ(h.log().Count("readable sprite 'Broken' is filled with its colour"), 1u) << h.log().Dump();
}

// Stamps a white brush into its camera's target after the camera drew, where it is told.
class Stamper : public eng::Component {
public:
    void OnPostRender() override {
        ++renders;
        if (!stamp) return;
        auto* camera = gameObject().GetComponent<eng::Camera>();
        camera->targetTexture->StampMaxAlpha(*brush, *stamp, Color::White());
        stamp.reset();
    }
    std::shared_ptr<Texture2D> brush = Texture2D::Create({.width = 1, .height = 1, .fill = Color32{}});
    std::optional<eng::Rect> stamp;
    int renders = 0;
};

// A main camera 2 units high over a 1 x 1 cover and three sprites; a mask camera that draws no layer
// into a 100 x 75 target it keeps; a camera that draws layer 8 only.
class MaskCameraTest : public TextureSceneTest {
protected:
    void SetUp() override {
        TextureSceneTest::SetUp();
        json mask =
            Camera("MaskCam", {{"cullingMask", 0}, {"clearFlags", "Nothing"}, {"targetSize", {100, 75}}});
        json layered = Camera("Layer8Cam", {{"cullingMask", 1 << 8},
                                            {"orthographicSize", 1},
                                            {"targetSize", {20, 20}},
                                            {"backgroundColor", {0, 0, 0, 0}}});
        json eight = SpriteObject("Eight", "", {0.5, 0, 0}, {{"size", {0.5, 0.5}}, {"color", "#00FF00"}});
        eight["layer"] = 8;
        h.DefineScene(
            "S",
            {{"objects",
              {Camera("Main Camera", {{"orthographicSize", 1}, {"backgroundColor", {0, 0, 0, 1}}}, true),
               mask, layered,
               SpriteObject("Cover", "", {0, 0, 0},
                            {{"size", {1, 1}}, {"color", "#FF0000"}, {"maskCamera", {{"path", "MaskCam"}}}}),
               SpriteObject("A", "", {-0.5, 0.5, 1}, {{"size", {1, 1}}, {"color", "#FFFFFF"}}),
               SpriteObject("B", "", {0.5, -0.5, 1}, {{"size", {1, 1}}, {"color", "#0000FF"}}), eight}}});
        h.LoadScene("S");
        maskCamera = h.Find("MaskCam")->GetComponent<eng::Camera>();
        stamper = h.Find("MaskCam")->AddComponent<Stamper>();
        cover = h.Find("Cover")->GetComponent<eng::SpriteRenderer>();
    }
    // The main camera's view now, 40 x 40 pixels: the cover spans pixels 10..30 both ways.
    std::shared_ptr<Texture2D> Shot() { return eng::Rendering().ReadBack(*eng::Camera::Main(), 40, 40); }
    eng::Camera* maskCamera = nullptr;
    Stamper* stamper = nullptr;
    eng::SpriteRenderer* cover = nullptr;
};

TEST_F(MaskCameraTest, ACulledCameraWithATargetLeavesItToItsHookAndKeepsItBetweenFrames) {
    const auto& target = maskCamera->targetTexture;
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Width(), 100);
    EXPECT_EQ(target->Height(), 75);
    h.Step(3);
    EXPECT_EQ(stamper->renders, 3);  // the hook runs though nothing is drawn
    EXPECT_TRUE(eng::Rendering().DrawListOf(*maskCamera).items.empty());
    EXPECT_EQ(target->CountAlphaAtLeast(1), 0u);  // the scene's sprites never reach the mask
    const auto revision = target->Revision();
    stamper->stamp = eng::Rect{10, 10, 20, 15};
    h.Step();
    EXPECT_EQ(target->CountAlphaAtLeast(255), 300u);
    EXPECT_GT(target->Revision(), revision);
    const auto stamped = target->Revision();
    h.Step(5);
    EXPECT_EQ(target->CountAlphaAtLeast(255), 300u);  // kept: clear flags Nothing
    EXPECT_EQ(target->Revision(), stamped);           // nothing drawn, nothing to upload

    // Layers: the layer-8 camera draws only the layer-8 sprite into its target.
    auto* layered = h.Find("Layer8Cam")->GetComponent<eng::Camera>();
    const eng::DrawList& list = eng::Rendering().DrawListOf(*layered);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NE(list.FindByObjectName("Eight"), nullptr);
    EXPECT_EQ(layered->targetTexture->CountAlphaAtLeast(1), 25u);  // 0.5 units of 2 over 20 pixels: 5 x 5
    EXPECT_EQ(eng::Rendering().MainDrawList().items.size(), 4u);   // the main camera draws every layer

    // A canvas in that camera's view: each of its elements goes by its own object's layer.
    auto* canvasObject = eng::GameObject::Create("Panels");
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = eng::Ref<eng::GameObject>(&layered->gameObject());
    auto element = [&](const char* name, int layer) {
        auto* o = eng::GameObject::Create(name);
        o->SetParent(canvasObject);
        o->SetLayer(layer);
        o->AddComponent<eng::RectTransform>()->sizeDelta = {20, 20};
        o->AddComponent<eng::Image>();
    };
    element("Shown", 8);
    element("Culled", 0);
    h.Step();
    EXPECT_NE(list.FindByObjectName("Shown"), nullptr);
    EXPECT_EQ(list.FindByObjectName("Culled"), nullptr);
    EXPECT_NE(list.FindByObjectName("Eight"), nullptr);
}

TEST_F(MaskCameraTest, ACoverShowsItsMaskAndOverAFullyStampedMaskDrawsNothing) {
    h.Step();
    constexpr Color32 kBlack{0, 0, 0, 255};
    // A and B lie farther from the camera: the cover is drawn over them.
    EXPECT_EQ(Shot()->GetPixel32(12, 28), kRed);
    // The mask's left half painted: the cover is wiped there and shows what lies beneath.
    stamper->stamp = eng::Rect{0, 0, 50, 75};
    h.Step();
    auto shot = Shot();
    EXPECT_EQ(shot->GetPixel32(12, 28), (Color32{255, 255, 255, 255}));  // A, under the wiped cover
    EXPECT_EQ(shot->GetPixel32(12, 12), kBlack);                         // nothing under it
    EXPECT_EQ(shot->GetPixel32(28, 12), kRed);                           // not wiped yet
    // The whole mask painted: the cover draws nothing.
    stamper->stamp = eng::Rect{0, 0, 100, 75};
    h.Step();
    shot = Shot();
    EXPECT_EQ(shot->GetPixel32(28, 12), kBlue);  // B
    EXPECT_EQ(shot->GetPixel32(12, 12), kBlack);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) ASSERT_NE(shot->GetPixel32(x, y), kRed) << x << "," << y;

    // Shown where painted instead, at the material's "_Alpha".
    cover->GetMaterial().maskMode = eng::MaskMode::Show;
    cover->GetMaterial().SetFloat("_Alpha", 0.5f);
    EXPECT_EQ(Shot()->GetPixel32(12, 12), (Color32{128, 0, 0, 255}));
    // A mask of the material's own wins over the mask camera's.
    cover->GetMaterial().maskTexture = Texture2D::Create({.width = 1, .height = 1, .fill = {}});
    EXPECT_EQ(Shot()->GetPixel32(12, 12), kBlack);
}

TEST_F(TextureSceneTest, ASheetListsItsSpritesInItsOrderAcrossFiles) {
    Sprites(R"({"sprites": {"b": {"color": "#0000FF"}, "a": {"color": "#FF0000", "readable": true}},
                "sheets": {"Game/Sheets/ff_objects 1": ["b", "c", "a", "nope", "b"]}})");
    h.engine().Assets().Override("sprites/More", R"({"sprites": {"c": {"size": [2, 1], "shiny": true}}})");
    h.ExpectError("no sprite named 'nope'");
    h.ExpectError("unknown key 'shiny'");
    const auto& sheet = eng::Sprites().FindSheet("Game/Sheets/ff_objects 1");
    std::vector<std::string> names;
    for (const auto& s : sheet) names.push_back(s->Name());
    EXPECT_THAT(names, ::testing::ElementsAre("b", "c", "a", "nope", "b"));
    EXPECT_EQ(sheet[0], eng::Sprites().Find("b"));  // the library's own sprites
    EXPECT_EQ(sheet[1]->Size(), eng::Vector2(2, 1));
    EXPECT_TRUE(sheet[2]->IsReadable());
    EXPECT_FALSE(eng::Sprites().Find("nope"));  // its stand-in only keeps the others' places
    EXPECT_TRUE(eng::Sprites().FindSheet("Game/Sheets/ff_objects").empty());
    EXPECT_EQ(h.log().Count("sheet 'Game/Sheets/ff_objects 1' element 3: no sprite named 'nope'"), 1u)
        << h.log().Dump();
}

}  // namespace
