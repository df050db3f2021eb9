#pragma once
// Fixture of the audio layer's tests: the framework and the audio layer set up, a scene "A" (and
// "B") on the headless clock, and clips made by name for the library to find.
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/library/AudioController.h"
#include "audio/library/AudioStream.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "framework/Framework.h"
#include "framework/localization/LocalizationManager.h"
#include "support/AudioCalls.h"
#include "support/EngineTest.h"

inline eng::testing::HarnessOptions AudioOptions(eng::testing::HarnessOptions o = {}) {
    o.setup = [](eng::Engine& e) {
        Quillo::SetupFramework(e);
        Quillo::SetupAudio(e);
    };
    return o;
}

class AudioTest : public EngineTest {
protected:
    explicit AudioTest(eng::testing::HarnessOptions o = {}) : EngineTest(AudioOptions(std::move(o))) {}

    // Starts in scene "A" and steps until the clips of the language are in.
    void StartInSceneA() {
        h.DefineScene("A", {{"objects", nlohmann::json::array({{{"name", "ObjA"}}})}});
        h.DefineScene("B", {{"objects", nlohmann::json::array({{{"name", "ObjB"}}})}});
        h.Start("A");
        h.Step(2);
    }
    void SetUp() override { StartInSceneA(); }

    // A silent clip of that length the lookup finds by name.
    eng::AudioClip* Clip(const std::string& name, float seconds) {
        eng::AudioClip* clip = eng::AudioSystem::Find()->Clips().Create({.name = name, .length = seconds});
        Quillo::LocalizationManager::AddSound(clip, false);
        return clip;
    }
    eng::NullAudioBackend& Headless() { return testsupport::Headless(); }
    std::vector<double> PlayTimes(std::string_view clip) { return testsupport::PlayTimes(clip); }
    double Now() { return h.engine().Time().UnscaledTime(); }
    eng::AudioSource* SourceOf(const Quillo::Audio::PlayingSound::Ptr& handle) {
        return handle && handle->stream() ? handle->stream()->src() : nullptr;
    }
    Quillo::Audio::AudioStreamContainer& Group(Quillo::StreamGroup g) {
        return *Quillo::AudioController::GetGroup(g);
    }
};
