// Sprite bands and layers, camera size per aspect, eyes, persistence across scene loads.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "game_core/GameCoreTest.h"
#include "game_core/display/CameraSizeScript.h"
#include "game_core/display/EyesAdjuster.h"
#include "game_core/display/SpriteOrderAndLayerController.h"

namespace {

using nlohmann::json;

json Sprite(const std::string& name, int order, json children = json::array()) {
    return {
        {"name", name},
        {"components", json::array({{{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", order}}}}})},
        {"children", std::move(children)}};
}

// A customer whose counted sprites span 10 to 14; its own sprite, an ignored direct child and an
// ignored grandchild lie outside that range so that a wrong count shows.
class SpriteOrderTest : public GameCoreTest {
protected:
    void SetUp() override {
        json customer = Sprite("Customer", 50,
                               json::array({Sprite("Body", 10), Sprite("Head", 14), Sprite("Shadow", 3),
                                            Sprite("Arm", 11, json::array({Sprite("Badge", 40)}))}));
        // Sprite already made components an array, so this adds the controller beside the object's
        // own SpriteRenderer. The ignored parts are given by full path, so renaming an object
        // above means changing its path here too.
        customer["components"].push_back(
            {{"type", "SpriteOrderAndLayerController"},
             {"fields",
              {{"_ignoredParts",
                json::array({{{"path", "Customer/Shadow"}}, {{"path", "Customer/Arm/Badge"}}})}}}});
        h.DefineScene("Street", {{"objects", json::array({customer})}});
        h.Start("Street");
        h.Step();
        controller = h.Find("Customer")->GetComponent<SpriteOrderAndLayerController>();
        ASSERT_NE(controller, nullptr);
    }
    int Order(const char* path) { return h.Find(path)->GetComponent<eng::SpriteRenderer>()->SortingOrder(); }
    int LayerOf(const char* path) {
        return h.Find(path)->GetComponent<eng::SpriteRenderer>()->SortingLayerId();
    }
    std::vector<int> Orders() {
        return {Order("Customer"),        Order("Customer/Body"), Order("Customer/Head"),
                Order("Customer/Shadow"), Order("Customer/Arm"),  Order("Customer/Arm/Badge")};
    }
    SpriteOrderAndLayerController* controller = nullptr;
};

TEST_F(SpriteOrderTest, TheBandWidthIsTheRangeOfTheCountedSprites) {
    // 14 - 10 = 4. Counting Customer (50) or Badge (40) would raise the maximum and counting
    // Shadow (3) would lower the minimum, so these values tell which sprites were measured.
    EXPECT_EQ(controller->deltaOrders(), 4);
    EXPECT_EQ(controller->minSpriteOrder(), 10);
    EXPECT_EQ(controller->maxSpriteOrder(), 14);
    EXPECT_EQ(controller->layer(), 0);
}

TEST_F(SpriteOrderTest, ABandChangeShiftsAllButIgnoredDirectChildrenAndComesBack) {
    // A band is as wide as the measured range, so band 3 shifts by 3 * 4 = 12: Body goes from 10
    // to 22, Head from 14 to 26 and Customer from 50 to 62.
    controller->layer(3);
    // Own sprite and the ignored grandchild shift too; the ignored direct child stays.
    EXPECT_EQ(Orders(), (std::vector<int>{62, 22, 26, 3, 23, 52}));
    EXPECT_EQ(controller->minSpriteOrder(), 22);
    EXPECT_EQ(controller->maxSpriteOrder(), 26);
    controller->layer(3);
    EXPECT_EQ(Order("Customer/Body"), 22) << "the band already applied changes nothing";
    // Going from band 3 to band 0 is a shift of (0 - 3) * 4 = -12, which restores the orders of
    // the scene with no drift left over.
    controller->layer(0);
    EXPECT_EQ(Orders(), (std::vector<int>{50, 10, 14, 3, 11, 40}));
}

TEST_F(SpriteOrderTest, TheMinimumAndMaximumMoveTheWholeSet) {
    // The sprites move by the difference to the current minimum, 100 - 10 = 90, so Head goes from
    // 14 to 104 and the range of 4 is kept.
    controller->minSpriteOrder(100);
    EXPECT_EQ(Order("Customer/Body"), 100);
    EXPECT_EQ(Order("Customer/Head"), 104);
    EXPECT_EQ(controller->maxSpriteOrder(), 104);
    // Setting the maximum works from the other end: 20 - 104 = -84, which takes Body from 100 to
    // 16.
    controller->maxSpriteOrder(20);
    EXPECT_EQ(Order("Customer/Body"), 16);
    EXPECT_EQ(controller->minSpriteOrder(), 16);
    // Bookkeeping alone moves no sprite.
    EXPECT_EQ(controller->ChangeLayerAndGetDelta(2), 8);
    // The call above returned 2 * 4 = 8, yet Body is still at 16: applying the shift is left to
    // the caller.
    EXPECT_EQ(Order("Customer/Body"), 16);
}

TEST_F(SpriteOrderTest, ASortingLayerChangeLeavesTheOwnAndIgnoredSpritesAlone) {
    // Unlike a band change, which also shifts Customer and Badge, the sorting layer leaves both
    // alone and reaches the counted sprites. The setter takes a layer id, so names go through
    // NameToId first.
    controller->editorLayer(eng::SortingLayer::NameToId("Closest"));
    EXPECT_EQ(LayerOf("Customer/Body"), eng::SortingLayer::kClosest);
    EXPECT_EQ(LayerOf("Customer/Arm"), eng::SortingLayer::kClosest);
    EXPECT_EQ(LayerOf("Customer"), eng::SortingLayer::kDefault);
    EXPECT_EQ(LayerOf("Customer/Shadow"), eng::SortingLayer::kDefault);
    EXPECT_EQ(LayerOf("Customer/Arm/Badge"), eng::SortingLayer::kDefault);
    // A misspelt layer name is the Default layer.
    controller->editorLayer(eng::SortingLayer::NameToId("Deffault"));
    EXPECT_EQ(LayerOf("Customer/Body"), eng::SortingLayer::kDefault);
}

TEST_F(GameCoreTest, ACharacterWithoutSpritesMeasuresNothingAndBandsShiftNothing) {
    h.DefineScene(
        "S", {{"objects",
               json::array({{{"name", "Empty"},
                             {"components", json::array({{{"type", "SpriteOrderAndLayerController"}}})}}})}});
    h.Start("S");
    h.Step();
    auto* c = h.Find("Empty")->GetComponent<SpriteOrderAndLayerController>();
    EXPECT_EQ(c->deltaOrders(), 0);
    // With nothing to measure the width is 0, so band 5 shifts by 5 * 0 = 0 and the minimum reads
    // 0 rather than the start value of a search.
    c->layer(5);
    EXPECT_EQ(c->minSpriteOrder(), 0);
}

struct AspectCase {
    int width, height;
    float size;
};

class CameraSizeTest : public GameCoreTest, public ::testing::WithParamInterface<AspectCase> {
protected:
    CameraSizeTest() : GameCoreTest(Options()) {}
    // Static because the result is passed to the GameCoreTest constructor, before the fixture
    // exists as an object; GetParam is static too and can be used that early. The screen size is
    // thus set before the scene starts.
    static eng::testing::HarnessOptions Options() {
        eng::testing::HarnessOptions o;
        o.facts.screenWidth = GetParam().width;
        o.facts.screenHeight = GetParam().height;
        return o;
    }
};

TEST_P(CameraSizeTest, TheSizeComesFromTheAspectsRow) {
    // A table with distinct sizes shows which row was taken.
    h.DefineScene(
        "S", {{"objects",
               json::array(
                   {{{"name", "Cam"},
                     {"components",
                      json::array({{{"type", "Camera"}, {"fields", {{"orthographicSize", 9}}}},
                                   {{"type", "CameraSizeScript"},
                                    {"fields",
                                     {{"m_ResolutionSetting",
                                       json::array({{{"m_Resolution", "_16x9"}, {"m_OrthographicSize", 5}},
                                                    {{"m_Resolution", "_16x10"}, {"m_OrthographicSize", 5.1}},
                                                    {{"m_Resolution", "_4x3"}, {"m_OrthographicSize", 5.2}},
                                                    {{"m_Resolution", "_18x9"}, {"m_OrthographicSize", 5.3}},
                                                    {{"m_Resolution", "_37x18"},
                                                     {"m_OrthographicSize", 4.9}}})}}}}})}}})}});
    h.Start("S");
    h.Step();
    // The camera starts with 9, a value no row holds, so a script that did nothing would fail on
    // each screen.
    EXPECT_FLOAT_EQ(h.Find("Cam")->GetComponent<eng::Camera>()->orthographicSize, GetParam().size);
}

// The aspect picks the row: 2220 / 1080 and 37 / 18 are both about 2.056, 1280 / 800 = 1.6 is
// 16:10, 1024 / 768 is 4:3 and 2160 / 1080 = 2 is 18:9. 2340 / 1080, about 2.167, has no row of
// its own and gets the size 5 of the 16:9 row.
INSTANTIATE_TEST_SUITE_P(Screens, CameraSizeTest,
                         ::testing::Values(AspectCase{2220, 1080, 4.9f}, AspectCase{1920, 1080, 5},
                                           AspectCase{2340, 1080, 5}, AspectCase{1280, 800, 5.1f},
                                           AspectCase{1024, 768, 5.2f}, AspectCase{2160, 1080, 5.3f}));

TEST_F(GameCoreTest, TheDefaultCameraTableAndAShortTable) {
    EXPECT_FLOAT_EQ(CameraSizeScript::DefaultTable()[4].m_OrthographicSize, 4.9f);
    h.engine().App().facts.screenWidth = 2220;  // row 4
    // This screen asks for index 4, but the table given below ends at index 1. The script must
    // report that and leave the camera at its 7; a 3 would mean that a row of the short table had
    // been used anyway.
    h.ExpectError("the resolution table has 2 entries");
    h.DefineScene(
        "S",
        {{"objects",
          json::array(
              {{{"name", "Cam"},
                {"components",
                 json::array({{{"type", "Camera"}, {"fields", {{"orthographicSize", 7}}}},
                              {{"type", "CameraSizeScript"},
                               {"fields",
                                {{"m_ResolutionSetting", json::array({{{"m_OrthographicSize", 3}},
                                                                      {{"m_OrthographicSize", 3}}})}}}}})}},
               {{"name", "NoCam"}, {"components", json::array({{{"type", "CameraSizeScript"}}})}}})}});
    h.Start("S");
    h.Step();
    EXPECT_FLOAT_EQ(h.Find("Cam")->GetComponent<eng::Camera>()->orthographicSize, 7);
}

// A face with its eye centres at (-1, 0) and (1, 0), the look measured from the origin.
class EyesTest : public GameCoreTest {
protected:
    void SetUp() override {
        auto node = [](const char* name, json position) {
            return json{{"name", name}, {"position", position}};
        };
        // Closed and Half start with their renderers disabled, so one seen as enabled later was
        // switched on by the blinking.
        json closed = {{"name", "Closed"},
                       {"components", json::array({{{"type", "SpriteRenderer"}, {"enabled", false}}})}};
        json half = closed;
        half["name"] = "Half";
        h.DefineScene(
            "S",
            {{"objects",
              json::array({node("Target", {3, 4, 0}),
                           {{"name", "Face"},
                            {"components", json::array({{{"type", "EyesAdjuster"},
                                                         {"fields",
                                                          {{"target", {{"path", "Target"}}},
                                                           {"rightEye", {{"path", "Face/RE"}}},
                                                           {"rightPupil", {{"path", "Face/RP"}}},
                                                           {"leftEye", {{"path", "Face/LE"}}},
                                                           {"leftPupil", {{"path", "Face/LP"}}},
                                                           {"adjustmentPoint", {{"path", "Face/Point"}}},
                                                           {"blinkingInterval", 1},
                                                           {"eyesHalfClosed", {{"path", "Face/Half"}}},
                                                           {"eyesClosed", {{"path", "Face/Closed"}}}}}}})},
                            {"children", json::array({node("RE", {1, 0, 0}), node("RP", {1, 0, 0}),
                                                      node("LE", {-1, 0, 0}), node("LP", {-1, 0, 0}),
                                                      node("Point", {0, 0, 0}), half, closed})}}})}});
        h.Start("S");
        h.Step();
        eyes = h.Find("Face")->GetComponent<EyesAdjuster>();
    }
    eng::Vector3 Pos(const char* path) { return h.Find(path)->transform().Position(); }
    bool Shown(const char* path) { return h.Find(path)->GetComponent<eng::SpriteRenderer>()->Enabled(); }
    EyesAdjuster* eyes = nullptr;
};

TEST_F(EyesTest, PupilsFollowTheTargetWithinTheirRadius) {
    // The target is 5 away along (0.6, 0.8): the pupils sit exactly on the 0.08 radius.
    EXPECT_EQ(Pos("Face/RP"), (eng::Vector3{1.048f, 0.064f, 0}));
    // One offset serves both eyes: 0.08 * (0.6, 0.8) = (0.048, 0.064), added to the centres 1 and
    // -1, gives x = 1.048 and -0.952. It is measured from Point, not from each eye, so the pupils
    // move in parallel.
    EXPECT_EQ(Pos("Face/LP"), (eng::Vector3{-0.952f, 0.064f, 0}));
    // A target nearer than the radius is followed exactly; one at the point centres the pupils.
    h.Find("Target")->transform().SetPosition({0.03f, 0, 0});
    h.StepSeconds(0.05f);
    EXPECT_EQ(Pos("Face/RP"), (eng::Vector3{1.03f, 0, 0}));
    // Target and adjustment point now coincide, so the distance is 0 and no direction can be
    // derived from it; the pupils have to end at their centres, not at an undefined position.
    eyes->SetTarget(&h.Find("Face/Point")->transform());
    h.StepSeconds(0.05f);
    EXPECT_EQ(Pos("Face/RP"), (eng::Vector3{1, 0, 0}));
}

TEST_F(EyesTest, TheEyesBlinkAndStopWithThePauseAndWithLookAtStop) {
    h.StepSeconds(1.0f);
    EXPECT_TRUE(Shown("Face/Half") || Shown("Face/Closed"));
    h.StepSeconds(0.2f);
    EXPECT_FALSE(Shown("Face/Half"));
    EXPECT_FALSE(Shown("Face/Closed"));
    // In a paused game the pupils do not follow.
    h.engine().Time().SetTimeScale(0);
    // The target is now on the opposite side, where following it would give y = -0.064; a y above
    // 0 shows that the pupils still hold the old look.
    h.Find("Target")->transform().SetPosition({-3, -4, 0});
    h.StepSeconds(0.2f);
    EXPECT_GT(Pos("Face/RP").y, 0);
    h.engine().Time().SetTimeScale(1);
    eyes->LookAtStop();
    // Read without a step, so LookAtStop itself must centre the pupils. The second check, 0.2 s
    // later with the clock running again and the target still far off, shows that following has
    // ended.
    EXPECT_EQ(Pos("Face/RP"), (eng::Vector3{1, 0, 0}));
    h.StepSeconds(0.2f);
    EXPECT_EQ(Pos("Face/RP"), (eng::Vector3{1, 0, 0}));
}

TEST_F(GameCoreTest, ADontDestroyableObjectOutlivesASceneLoad) {
    h.DefineScene(
        "A",
        {{"objects",
          json::array({{{"name", "Keeper"}, {"components", json::array({{{"type", "DontDestroyable"}}})}},
                       {{"name", "Other"}}})}});
    h.DefineScene("B", {{"objects", json::array()}});
    h.Start("A");
    h.Step();
    // B holds no objects, so a Keeper found after the load must have come from A. Other, which
    // lacks the component, is the control that A was really unloaded.
    h.LoadScene("B");
    EXPECT_NE(h.Find("Keeper"), nullptr);
    EXPECT_EQ(h.Find("Other"), nullptr);
}

}  // namespace
