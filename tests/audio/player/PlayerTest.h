#pragma once
// Fixture of the audio player's tests: the framework and the audio layer set up on the harness.
#include "audio/Audio.h"
#include "framework/Framework.h"
#include "support/EngineTest.h"

inline eng::testing::HarnessOptions AudioOptions(eng::testing::HarnessOptions o = {}) {
    o.setup = [](eng::Engine& e) {
        Quillo::SetupFramework(e);
        Quillo::SetupAudio(e);
    };
    return o;
}

class PlayerTest : public EngineTest {
protected:
    PlayerTest() : EngineTest(AudioOptions()) {}

    // Starts in an empty scene "A" (with "B" defined too) and steps until the clips are loaded.
    void StartInSceneA() {
        h.DefineScene("A", {{"objects", nlohmann::json::array({{{"name", "ObjA"}}})}});
        h.DefineScene("B", {{"objects", nlohmann::json::array({{{"name", "ObjB"}}})}});
        h.Start("A");
        h.Step(2);
    }
};
