// The paint-to-reveal surface on a 100 x 100 picture: what a press, a held finger and a fast stroke
// paint, when the surface is finished, the rotated surface, filling, and surfaces set up wrong.
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "games/sorting/paint/PaintingAlpha.h"
#include "support/EngineTest.h"

namespace {

using eng::Color32;
using nlohmann::json;

constexpr Color32 kSauce{200, 30, 20, 255};

class PaintingAlphaTest : public EngineTest {
protected:
    PaintingAlphaTest() { Quillo::RegisterPaintingTypes(h.engine().Types()); }

    // The surface: a 1 x 1 unit sprite of 100 x 100 pixels at the origin, seen 10 screen pixels to a
    // texture pixel (the view is 1.08 units high on a 1080-pixel screen). The picture's left half is
    // the sauce colour, its right half clear.
    PaintingAlpha* Open(json paintFields = json::object(), json transform = json::object(),
                        const char* collider = "BoxCollider2D") {
        auto source = eng::Texture2D::Create({.width = 100, .height = 100, .name = "sauce"});
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 50; ++x) source->SetPixel32(x, y, kSauce);
        eng::Sprites().Add(eng::Sprite::Create(source, {0, 0, 100, 100}, {0.5f, 0.5f}, 100, "Sauce"));
        json surface = {{"name", "Surface"},
                        {"components",
                         {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", "Sauce"}}}},
                          {{"type", collider}},
                          {{"type", "PaintingAlpha"}, {"fields", paintFields}}}}};
        for (auto& [k, v] : transform.items()) surface[k] = v;
        h.DefineScene("Paint", {{"objects",
                                 {{{"name", "Main Camera"},
                                   {"tag", "MainCamera"},
                                   {"position", {0, 0, -10}},
                                   {"components", {{{"type", "Camera"}, {"fields", {{"orthographicSize", 0.54}}}}}}},
                                  surface}}});
        h.LoadScene("Paint");
        h.Step();  // its start step
        paint = h.Find("Surface")->GetComponent<PaintingAlpha>();
        if (paint) paint->OnPaintingFinishedEvent += [this] {
            ++finished;
            paintedAtFinish = paint->PaintedPixels();
            appliesAtFinish = paint->PaintedTexture()->ApplyCount();
        };
        return paint;
    }
    void SetColliderOn(bool on) { h.Find("Surface")->GetComponent<eng::Collider2D>()->SetEnabled(on); }

    // The screen point over texture pixel (x, y) of the unturned surface (the inverse of its mapping).
    static eng::Vector2 At(float x, float y) {
        eng::Vector2 s;
        EXPECT_TRUE(eng::testing::WorldToScreen({-0.5f + (x + 1) / 100, -0.5f + (y + 1) / 100, 0}, s));
        return s;
    }
    void Down(eng::Vector2 s) { eng::testing::Press(h, s); }
    void Move(eng::Vector2 s) {
        eng::Input::InjectPointerMove(s);
        h.Step();
    }
    void Up(eng::Vector2 s) { eng::testing::Release(h, s); }

    const eng::Texture2D& Tex() const { return *paint->PaintedTexture(); }
    std::uint8_t Alpha(int x, int y) const { return Tex().GetPixel32(x, y).a; }
    // Painted pixels by count in the texture itself, not the surface's own tally.
    int Opaque() const { return static_cast<int>(Tex().CountAlphaAtLeast(255)); }
    int MaxPaintedX() const {
        int most = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (Alpha(x, y) == 255) most = std::max(most, x);
        return most;
    }

    PaintingAlpha* paint = nullptr;
    int finished = 0;
    int paintedAtFinish = -1;
    int appliesAtFinish = -1;
};

TEST_F(PaintingAlphaTest, TheCopyKeepsThePictureClearAndReplacesTheShownSprite) {
    ASSERT_NE(Open({{"_startImageAlfa", 0.5}}), nullptr);
    auto* renderer = h.Find("Surface")->GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(paint->PaintedTexture());
    EXPECT_EQ(renderer->GetSprite()->Texture(), paint->PaintedTexture());
    EXPECT_EQ(paint->PixelCount(), 100 * 100);
    EXPECT_EQ(Tex().GetPixel32(10, 10), (Color32{200, 30, 20, 128}));  // colour kept, start alpha
    EXPECT_EQ(Tex().GetPixel32(80, 10).a, 128);
    EXPECT_EQ(eng::Sprites().Find("Sauce")->Texture()->GetPixel32(10, 10), kSauce);  // the source untouched
    EXPECT_EQ(renderer->GetSprite()->Size(), eng::Vector2(1, 1));
    EXPECT_EQ(paint->WorldBounds(), (eng::Rect{-0.5f, -0.5f, 1, 1}));
}

TEST_F(PaintingAlphaTest, APressPaintsOneDiscOnlyWhileTheColliderIsOnAndAPressAloneNeverFinishes) {
    ASSERT_NE(Open(), nullptr);
    SetColliderOn(false);
    Down(At(49, 49));
    Up(At(49, 49));
    EXPECT_EQ(Opaque(), 0);  // off: nothing

    SetColliderOn(true);
    Down(At(49, 49));
    for (int i = 0; i < 30; ++i) Move(At(49, 49));  // held still
    EXPECT_EQ(finished, 0);
    EXPECT_GT(paint->PaintedPixels(), 2000);  // one disc of radius 30 is over the share already
    EXPECT_EQ(paint->PaintedPixels(), Opaque());
    struct Case {
        int x, y;
        bool painted;
    };
    const Case cases[] = {{49, 49, true}, {19, 49, true}, {49, 19, true},
                          {28, 28, true}, {70, 70, true},
                          {79, 49, false}, {49, 79, false},  // columns and rows stop short of c + r
                          {18, 49, false}, {27, 27, false}, {71, 71, false}, {0, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(Alpha(c.x, c.y) == 255, c.painted) << c.x << "," << c.y;
    EXPECT_EQ(Tex().GetPixel32(30, 49), kSauce);  // the colour under the finger shows
    EXPECT_EQ(Tex().GetPixel32(60, 49), (Color32{0, 0, 0, 255}));

    // Pixels painted already are not counted again.
    const int once = paint->PaintedPixels();
    Up(At(49, 49));
    Down(At(49, 49));
    EXPECT_EQ(paint->PaintedPixels(), once);
}

TEST_F(PaintingAlphaTest, TheFirstStepOfAMovingStrokeOverTheShareFinishesOnceAndSwitchesTheBoxOff) {
    ASSERT_NE(Open(), nullptr);
    Down(At(30, 50));
    const int afterPress = paint->PaintedPixels();
    ASSERT_GT(afterPress, 2000);
    EXPECT_EQ(finished, 0);
    Move(At(31, 50));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(paintedAtFinish, afterPress);  // raised before the walk's first outline
    EXPECT_FALSE(h.Find("Surface")->GetComponent<eng::BoxCollider2D>()->Enabled());
    for (int i = 0; i < 5; ++i) Move(At(40.0f + static_cast<float>(10 * i), 50));
    EXPECT_EQ(finished, 1);  // off now: no more painting
    EXPECT_EQ(paint->PaintedPixels(), afterPress);
}

TEST_F(PaintingAlphaTest, AThinBrushFinishesJustPastTheShareAndShowsWhatTheLastStepsPainted) {
    ASSERT_NE(Open({{"_paintingRadius", 3}, {"_alfaPercentForFinish", 0.05}}), nullptr);
    int appliesBefore = 0;
    for (int row = 5; row < 95 && finished == 0; row += 6) {
        Down(At(3, static_cast<float>(row)));
        for (int x = 13; x < 100 && finished == 0; x += 10) {
            appliesBefore = Tex().ApplyCount();
            Move(At(static_cast<float>(x), static_cast<float>(row)));
        }
        Up(At(96, static_cast<float>(row)));
    }
    ASSERT_EQ(finished, 1);
    EXPECT_GT(paintedAtFinish, 500);          // strictly more than 5 % of 10,000
    EXPECT_LE(paintedAtFinish, 500 + 8 * 4);  // by at most one outline of radius 3
    // The disc and the outlines drawn after it are both applied in the finishing frame.
    EXPECT_EQ(Opaque(), paintedAtFinish);
    EXPECT_EQ(appliesAtFinish, appliesBefore + 2);
}

TEST_F(PaintingAlphaTest, AFastStrokeIsOneUnbrokenBandThatStopsAtTheFinger) {
    ASSERT_NE(Open({{"_paintingRadius", 2}, {"_alfaPercentForFinish", 1}}), nullptr);
    // Right and a little up in one frame: no gap, and nothing past the finger.
    Down(At(10, 40));
    Move(At(60, 43));
    for (int x = 8; x <= 60; ++x) EXPECT_EQ(Alpha(x, x < 30 ? 40 : 42) == 255 || Alpha(x, 41) == 255, true) << x;
    EXPECT_LE(MaxPaintedX(), 60 + 3);  // the outline of radius 2 reaches 3 along its middle row
    Up(At(60, 43));
    // Left and down: the same.
    const int before = Opaque();
    Down(At(90, 90));
    Move(At(70, 85));
    EXPECT_EQ(Alpha(80, 87) == 255 || Alpha(80, 88) == 255 || Alpha(80, 86) == 255, true);
    for (int x = 0; x < 67; ++x) EXPECT_LT(Alpha(x, 85), 255) << x;
    EXPECT_GT(Opaque(), before);
}

TEST_F(PaintingAlphaTest, StrokesDoNotJoinAcrossAReleaseAndAStartAtTheCornerPaintsOnlyOnceMoved) {
    ASSERT_NE(Open({{"_paintingRadius", 5}, {"_alfaPercentForFinish", 1}}), nullptr);
    Down(At(15, 15));
    Move(At(20, 15));
    Up(At(20, 15));
    Down(At(85, 85));
    Move(At(85, 85));
    EXPECT_LT(Alpha(50, 50), 255);  // nothing between the two strokes
    EXPECT_EQ(Alpha(85, 85), 255);
    Up(At(85, 85));

    // Exactly at texture (0, 0): no line start, so nothing until the finger has moved on from there.
    const int before = Opaque();
    Down(At(0, 0));
    Move(At(0, 0));
    Move(At(10, 10));
    EXPECT_EQ(Opaque(), before);
    Move(At(11, 11));
    EXPECT_GT(Opaque(), before);
    EXPECT_EQ(Alpha(10, 10), 255);
}

TEST_F(PaintingAlphaTest, AFullStartAlphaNeverCountsNorFinishes) {
    ASSERT_NE(Open({{"_startImageAlfa", 1}}), nullptr);
    Down(At(20, 50));
    for (int x = 21; x < 90; x += 5) Move(At(static_cast<float>(x), 50));
    EXPECT_EQ(paint->PaintedPixels(), 0);
    EXPECT_EQ(finished, 0);
}

TEST_F(PaintingAlphaTest, FillingMakesEveryPixelOpaqueWithItsOwnColour) {
    ASSERT_NE(Open({{"_paintingRadius", 4}}), nullptr);
    Down(At(10, 10));
    Up(At(10, 10));
    const int painted = paint->PaintedPixels();
    const int applies = Tex().ApplyCount();
    paint->FillAllTexture();
    EXPECT_EQ(Opaque(), 100 * 100);
    EXPECT_EQ(paint->PaintedPixels(), painted);
    EXPECT_EQ(Tex().ApplyCount(), applies + 1);
    EXPECT_EQ(Tex().GetPixel32(40, 90), kSauce);
    EXPECT_EQ(Tex().GetPixel32(90, 90), (Color32{0, 0, 0, 255}));  // clear in the picture: opaque now
}

TEST_F(PaintingAlphaTest, ATurnedSurfacePaintsUnderTheFinger) {
    // Turned a quarter about z: the finger right of the centre is over the texture's lower middle.
    ASSERT_NE(Open({{"_paintingRadius", 5}}, {{"rotation", {0, 0, 90}}}), nullptr);
    eng::Vector2 s;
    ASSERT_TRUE(eng::testing::WorldToScreen({0.3f, 0, 0}, s));
    Down(s);
    EXPECT_EQ(Alpha(49, 19), 255);
    EXPECT_EQ(Alpha(49, 79), 0);
    EXPECT_EQ(Alpha(79, 49), 0);  // where an unturned surface would have been painted
}

TEST_F(PaintingAlphaTest, SurfacesSetUpWrongAreLoggedAndLeftAlone) {
    // Settings out of range are brought into it.
    ASSERT_NE(Open({{"_paintingRadius", 500}, {"_alfaPercentForFinish", 0}}), nullptr);
    EXPECT_EQ(paint->_paintingRadius, 100);
    EXPECT_FLOAT_EQ(paint->_alfaPercentForFinish, 0.01f);
    EXPECT_EQ(h.log().Count("_paintingRadius 500 is out of range"), 1u) << h.log().Dump();

    // A sprite without pixels, and an object without a collider: an error each, no painting, no crash.
    h.ExpectError("its sprite has no readable pixels");
    h.ExpectError("has no 2D collider");
    eng::GameObject* plain = h.Find("Surface");
    auto* noPixels = eng::GameObject::Create("NoPixels");
    noPixels->AddComponent<eng::SpriteRenderer>()->size = {1, 1};
    noPixels->AddComponent<eng::BoxCollider2D>();
    auto* broken = noPixels->AddComponent<PaintingAlpha>();
    auto* bare = eng::GameObject::Create("Bare")->AddComponent<PaintingAlpha>();
    h.Step();
    Down(At(50, 50));
    Move(At(60, 50));
    EXPECT_FALSE(broken->PaintedTexture());
    broken->FillAllTexture();
    EXPECT_FALSE(bare->PaintedTexture());
    EXPECT_EQ(h.log().Count("its sprite has no readable pixels"), 2u);
    EXPECT_EQ(h.log().Count("has no 2D collider"), 1u);
    EXPECT_NE(plain, nullptr);
}

}  // namespace
