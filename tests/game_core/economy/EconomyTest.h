#pragma once
// Fixture of the timer's and the wallet's tests: the game core on a scene with a main camera (and a
// second one to load), the packed dial, wallet and coin templates, and the packed clips they play.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "support/AudioCalls.h"
#include "tests/game_core/GameCoreTest.h"

class EconomyTest : public GameCoreTest {
protected:
    static nlohmann::json CameraScene(const std::string& marker) {
        return nlohmann::json::parse(R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "fields": {"orthographicSize": 5}}]},
          {"name": ")" + marker + R"("}]})");
    }
    void SetUp() override {
        h.DefineScene("Game", CameraScene("GameMarker"));
        h.DefineScene("Next", CameraScene("NextMarker"));
        h.Start("Game");
        h.Step(2);
    }
    eng::NullAudioBackend& Headless() { return testsupport::Headless(); }
    std::vector<double> PlayTimes(std::string_view clip) { return testsupport::PlayTimes(clip); }
    double Now() { return h.engine().Time().UnscaledTime(); }
    float Dt() const { return h.delta(); }
};
