// The audio library in a steady frame: 32 streams of the library playing real sample data while their
// volumes fade (single clips with their completion watch, looping clips, sequences) and a group fade
// steps in real time. Time per frame on the headless output, and the heap allocations a steady frame
// makes (none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "audio/Audio.h"
#include "audio/library/AudioController.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/Framework.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;
constexpr int kStreams = 32;

using Quillo::AudioController;
using Quillo::Audio::AudioControllerBase;
using Quillo::Audio::PlayingSound;

eng::AudioClip* Tone(const char* name, float seconds, int channels, float hz) {
    eng::AudioClipDef def;
    def.name = name;
    def.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * def.frequency);
    def.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < def.samples.size(); ++i)
        def.samples[i] =
            0.2f * std::sin(static_cast<float>(i / static_cast<std::size_t>(channels)) * hz * 1.4e-4f);
    return eng::AudioSystem::Find()->Clips().Create(std::move(def));
}

struct World {
    World() {
        Quillo::SetupFramework(engine);
        Quillo::SetupAudio(engine);
        engine.DefineScene("Bench", {{"objects", nlohmann::json::array()}});
        engine.Start("Bench");
        eng::GameObject::Create("Main Camera")->AddComponent<eng::AudioListener>();
        eng::AudioClip* loop = Tone("Tolpa v menu", 3.0f, 2, 220);
        eng::AudioClip* line = Tone("qv-31", 120.0f, 1, 330);
        eng::AudioClip* part = Tone("cv_qv-3", 90.0f, 1, 440);
        for (int i = 0; i < kStreams; ++i) {
            PlayingSound::Ptr h;
            switch (i % 4) {
                case 0:  // a looping effect
                    h = AudioController::PlaySound(loop, Quillo::StreamGroup::FX, 0.8f, true);
                    break;
                case 1:  // a single line with its completion watch
                    h = AudioControllerBase::Play(std::vector<eng::AudioClip*>{line})
                            .Group(i % 8 == 1 ? 1 : 0)
                            .Pitch(i % 3 == 0 ? 1.0f : 1.25f)
                            .OnComplete(eng::Delegate<>([] {}))
                            .Start();
                    break;
                case 2:  // a sequence in the middle of its first clip
                    h = AudioController::PlaySound(std::vector<eng::AudioClip*>{part, part},
                                                   Quillo::StreamGroup::FX, {0.0f, 0.5f}, 1.0f, false);
                    break;
                default:  // an effect heard while the game is paused
                    h = AudioControllerBase::Play(std::vector<eng::AudioClip*>{line})
                            .IgnorePause(true)
                            .Start();
                    break;
            }
            // Fades that outlast the measurement: up and down, per frame.
            h->FadeVolume(i % 2 == 0 ? 0.0f : 1.0f, 500.0f);
            handles.push_back(std::move(h));
        }
        // The group steps every 0.2 s of real time.
        AudioController::GetGroup(Quillo::StreamGroup::FX)->SetVolume(0.1f, 500.0f, false);
        for (int i = 0; i < 60; ++i) engine.Tick(kDelta);
    }
    void Frame() { engine.Tick(kDelta); }
    bool AllPlaying() const {
        for (const auto& h : handles)
            if (!h->IsPlaying()) return false;
        return true;
    }

    eng::Engine engine{eng::EngineConfig{.assetsDir = GAME_ASSETS_DIR}};
    std::vector<PlayingSound::Ptr> handles;
};

void BM_AudioLibraryFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world;
    for (auto _ : state) world.Frame();
    state.counters["streams"] = kStreams;
    if (!world.AllPlaying()) state.SkipWithError("a stream stopped during the measurement");
}
BENCHMARK(BM_AudioLibraryFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_SteadyAudioLibraryFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world;
    bench::CheckSteadyFrames(state, "a steady frame of the audio library allocated on the heap",
                             [&] { world.Frame(); });
    if (!world.AllPlaying()) state.SkipWithError("a stream stopped during the measurement");
}
BENCHMARK(BM_SteadyAudioLibraryFrameAllocations)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
