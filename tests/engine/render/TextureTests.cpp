// Pixels a game paints and reads: readable sprites, the max-alpha stamp, new textures' fill, culled
// cameras that keep their target, covers showing a mask, and sprite sheets.
#include <gmock/gmock.h>

#include <filesystem>

#include "../prefs/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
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
        {1, 1, kClear},                    // brush alpha 0
        {2, 2, kClear},                    // still its bottom-left texel
        {3, 1, {255, 0, 0, 64}},           // bottom-right texel
        {1, 3, {0, 255, 0, 200}},          // the pixel's own 200 beats 128
        {2, 4, {255, 0, 0, 128}},          // top-left texel over clear
        {3, 3, kRed},                      // 255 beats 200
        {0, 0, kClear}, {5, 5, kClear},    // outside the rectangle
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
        json o = {{"name", name}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}, {"fields", fields}}}}};
        if (main) o["tag"] = "MainCamera";
        return o;
    }
    static json SpriteObject(const std::string& name, const std::string& sprite, json position, json fields = json::object()) {
        fields["sprite"] = sprite;
        return {{"name", name}, {"position", position}, {"components", {{{"type", "SpriteRenderer"}, {"fields", fields}}}}};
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
    Sprites(R"({"sprites": {"Quads": {"size": [1, 1], "color": "#00FF00", "picture": "Quads.svg", "readable": true}}})");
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
    Sprites(R"({"sprites": {"Broken": {"size": [0.1, 0.1], "color": "#0000FF", "picture": "Broken.svg", "readable": true}}})");
    h.ExpectError("Broken.svg");
    auto tex = eng::Sprites().Find("Broken")->Texture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->GetPixel32(5, 5), kBlue);
    EXPECT_EQ(h.log().Count("readable sprite 'Broken' is filled with its colour"), 1u) << h.log().Dump();
}

}  // namespace
