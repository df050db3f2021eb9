// The cafe family's level base: one touch hook a frame, seeing the frame before, and the take, drag
// and release of the object under the finger; and the touch-event component beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "game_core/scenes/ABaseLevel.h"
#include "game_core/scenes/EffectHandler.h"
#include "tests/game_core/scenes/TouchSceneTest.h"

namespace {

using Pastelle::Common::ABaseLevel;

class RecordingLevel : public ABaseLevel {
public:
    std::vector<std::string> hooks;
    int awakes = 0, starts = 0;
    bool hadCamera = false;
    bool dragOnTake = true;
    int takes = 0, releases = 0;

    using ABaseLevel::_isDragable;
    using ABaseLevel::_offset;
    using ABaseLevel::_oldPos;
    using ABaseLevel::_takenObject;

protected:
    void InitAwake() override {
        ++awakes;
        hadCamera = static_cast<bool>(mainCamera);
    }
    void InitStart() override { ++starts; }
    // A plain take-drag-release controller, as the cafe games are.
    void OnTouchDown() override {
        hooks.push_back("down" + Where());
        TakeObject([this] {
            ++takes;
            _isDragable = dragOnTake;
        });
    }
    void OnTouch() override {
        hooks.push_back("touch" + Where());
        if (_isDragable) DragItem();
    }
    void OnTouchUp() override {
        hooks.push_back("up" + Where());
        ReleseObject([this] { ++releases; });
    }

private:
    std::string Where() const {
        if (!currMouseScreenPos()) return " -";
        return " " + std::to_string(static_cast<int>(currMouseScreenPos()->x));
    }
};

class ABaseLevelTest : public TouchSceneTest {
protected:
    void SetUp() override {
        StartTouchScene();
        level = &AddController<RecordingLevel>();
        h.Step();
    }
    RecordingLevel* level = nullptr;
};

TEST_F(ABaseLevelTest, SetUpRunsOnceWithTheCameraCached) {
    h.Step(3);
    EXPECT_EQ(level->awakes, 1);
    EXPECT_EQ(level->starts, 1);
    EXPECT_TRUE(level->hadCamera);
}

TEST_F(ABaseLevelTest, OneHookAFrameSeeingTheFrameBefore) {
    struct Case {
        const char* name;
        int holdFrames;  // frames between the down and the up; -1: both in one frame
        std::vector<std::string> hooks;
    };
    const int x = static_cast<int>(Screen(-3, 3).x);
    const std::string at = " " + std::to_string(x);
    const std::vector<Case> cases{
        {"down and up in one frame", -1, {"down -"}},
        {"released the next frame", 0, {"down -", "up" + at}},
        {"held two frames", 2, {"down -", "touch" + at, "touch" + at, "up" + at}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level->hooks.clear();
        Down(Screen(-3, 3));
        if (c.holdFrames < 0) {
            Up(Screen(-3, 3));
            h.Step();
        } else {
            h.Step(1 + c.holdFrames);
            Up(Screen(-3, 3));
            h.Step();
        }
        h.Step(2);
        EXPECT_EQ(level->hooks, c.hooks);
        // Every touch ends with the tracking cleared.
        EXPECT_FALSE(level->currMouseScreenPos().has_value());
        EXPECT_EQ(level->dragDeltaWorld, 0);
    }

    // A finger that moves: each hook sees where it was the frame before (held still, the lag is
    // invisible).
    level->hooks.clear();
    const auto X = [](float worldX) { return " " + std::to_string(static_cast<int>(Screen(worldX, 0).x)); };
    Down(Screen(-3, 0));
    h.Step();
    Move(Screen(0, 0));
    h.Step();
    Move(Screen(3, 0));
    h.Step();
    Up(Screen(3, 0));
    h.Step();
    EXPECT_EQ(level->hooks, (std::vector<std::string>{"down -", "touch" + X(-3), "touch" + X(0), "up" + X(3)}));
}

TEST_F(ABaseLevelTest, TheObjectUnderTheFingerIsTakenDraggedAtDepthZeroAndReleased) {
    eng::GameObject* plate = h.Find("plate");
    Down(Screen(2.5f, 0.5f));
    h.Step();
    ASSERT_EQ(level->_takenObject.Get(), plate);
    EXPECT_EQ(level->_oldPos, (eng::Vector2{2, 0}));
    EXPECT_TRUE(level->_isDragable);
    Move(Screen(-1, 1));
    h.Step();
    // Centred under the finger (no offset) and brought to depth 0.
    const eng::Vector3 p = plate->transform().Position();
    EXPECT_NEAR(p.x, -1, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_EQ(p.z, 0);
    Up(Screen(-1, 1));
    h.Step();
    EXPECT_EQ(level->releases, 1);
    EXPECT_FALSE(level->_takenObject);
    EXPECT_FALSE(level->_isDragable);
}

TEST_F(ABaseLevelTest, ATakeOnNothingKeepsTheHeldObjectButStopsItsDrag) {
    Down(Screen(2, 0));
    h.Step();
    ASSERT_TRUE(level->_takenObject);
    // A take on empty space: no callback, the object stays, the drag is off.
    Up(Screen(2, 0));
    level->dragOnTake = true;
    h.Step();
    level->_takenObject = h.Find("plate");
    level->_isDragable = true;
    Down(Screen(-4, -4));
    h.Step();
    EXPECT_EQ(level->takes, 1);
    EXPECT_EQ(level->_takenObject.Get(), h.Find("plate"));
    EXPECT_FALSE(level->_isDragable);
}

TEST_F(ABaseLevelTest, AnObjectDestroyedMidDragIsLetGoWithoutATrace) {
    Down(Screen(2, 0));
    h.Step();
    ASSERT_TRUE(level->_takenObject);
    eng::Destroy(h.Find("plate"));
    Move(Screen(0, 0));
    h.Step(2);
    Up(Screen(0, 0));
    h.Step();
    EXPECT_FALSE(level->_takenObject);
    EXPECT_EQ(level->releases, 0);  // nothing was held any more
    EXPECT_EQ(level->hooks.back(), "up " + std::to_string(static_cast<int>(Screen(0, 0).x)));
}

TEST_F(ABaseLevelTest, EffectHandlerTellsPressDragAndReleaseOfItsCollider) {
    level->dragOnTake = false;  // the plate stays where it is
    auto* effects = h.Find("plate")->AddComponent<EffectHandler>();
    std::vector<std::string> heard;
    effects->mousePress.AddListener([&] { heard.push_back("press"); });
    effects->mouseDrag.AddListener([&] { heard.push_back("drag"); });
    effects->mouseRelease.AddListener([&] { heard.push_back("release"); });
    h.Step();

    Down(Screen(-4, -4));  // a tap on nothing
    Up(Screen(-4, -4));
    h.Step();
    EXPECT_TRUE(heard.empty());

    Down(Screen(2, 0));
    h.Step();
    Move(Screen(-4, -4));
    h.Step(2);
    Up(Screen(-4, -4));  // released away from it
    h.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"press", "drag", "drag", "release"}));

    heard.clear();
    Down(Screen(2, 0));  // pressed and released in one frame
    Up(Screen(2, 0));
    h.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"press", "release"}));
}

}  // namespace
