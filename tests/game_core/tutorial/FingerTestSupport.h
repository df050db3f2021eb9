#pragma once
// The finger hints' fixture: the game core on the packed assets (finger template and skeleton data),
// started in an empty scene with a second one to change to.
#include <memory>

#include "game_core/GameCoreTest.h"
#include "game_core/tutorial/FingerManager.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/FingerUtils.h"

class FingerTest : public GameCoreTest {
protected:
    FingerTest() { StartInSceneA(); }

    static float Near(float seconds) { return seconds + 0.5f / 60.0f; }
    Quillo_Tutorials::Finger* FingerOf(const Quillo_Tutorials::FingerTutorial& t) {
        return t.FingerTransform();
    }
    std::string_view Animation(const Quillo_Tutorials::FingerTutorial& t) {
        auto* f = t.FingerTransform();
        return f && f->skeleton ? f->skeleton->CurrentAnimation() : std::string_view();
    }
};
