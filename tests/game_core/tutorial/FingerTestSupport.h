#pragma once
// The finger hints' fixture: the game core on the packed assets (finger template and skeleton data),
// started in an empty scene with a second one to change to.
#include <initializer_list>
#include <memory>
#include <utility>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game_core/GameCoreTest.h"
#include "game_core/tutorial/FingerManager.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/FingerUtils.h"

class FingerTest : public GameCoreTest {
protected:
    FingerTest() { StartInSceneA(); }
    // Gives animations of the finger's skeleton data other lengths before the first scene loads (its
    // load reads the data for the scene's finger): where two animations share a length, a test cannot
    // tell which one a gesture counts by.
    explicit FingerTest(std::initializer_list<std::pair<std::string_view, float>> lengths) {
        for (const auto& [name, seconds] : lengths) SetFingerAnimationLength(name, seconds);
        StartInSceneA();
    }

    static float Near(float seconds) { return seconds + 0.5f / 60.0f; }
    void SetFingerAnimationLength(std::string_view name, float seconds) {
        const nlohmann::json* data = h.engine().Assets().LoadJson("animations/Finger");
        ASSERT_NE(data, nullptr);
        nlohmann::json copy = *data;
        for (auto& a : copy["animations"])
            if (a["name"] == name) a["length"] = seconds;
        h.engine().Assets().Override("animations/Finger", copy.dump());
    }
    Quillo_Tutorials::Finger* FingerOf(const Quillo_Tutorials::FingerTutorial& t) {
        return t.FingerTransform();
    }
    std::string_view Animation(const Quillo_Tutorials::FingerTutorial& t) {
        auto* f = t.FingerTransform();
        return f && f->skeleton ? f->skeleton->CurrentAnimation() : std::string_view();
    }
};

// Gestures whose own animation is not the one they count by: those animations get lengths of their
// own, so counting by the wrong one shows.
class FingerOddLengthsTest : public FingerTest {
protected:
    FingerOddLengthsTest() : FingerTest({{"Tap_Scaling", 1.7f}, {"Twist_AntiClockWise", 2.3f}}) {}
};
