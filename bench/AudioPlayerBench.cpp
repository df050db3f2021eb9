// The game's audio player at its busiest: eight looping effects, a voice line and a music cross-fade
// under way, mixed on the headless output. Time per frame, and the heap allocations a steady frame
// makes (none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "AllocationCounter.h"
#include "audio/Audio.h"
#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/Framework.h"
#include "framework/localization/LocalizationManager.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

eng::AudioClip* Tone(const std::string& name, float seconds, float hz) {
    eng::AudioClipDef def{.name = name};
    def.samples.resize(static_cast<std::size_t>(seconds * def.frequency));
    for (std::size_t i = 0; i < def.samples.size(); ++i)
        def.samples[i] = 0.3f * std::sin(static_cast<float>(i) * hz * 6.2831853f / def.frequency);
    eng::AudioClip* clip = eng::AudioSystem::Find()->Clips().Create(std::move(def));
    Quillo::LocalizationManager::AddSound(clip, false);
    return clip;
}

struct PlayerWorld {
    eng::Engine engine{eng::EngineConfig{}};
    PlayerWorld() {
        Quillo::SetupFramework(engine);
        Quillo::SetupAudio(engine);
        engine.DefineScene("Bench", {{"objects", nlohmann::json::array()}});
        engine.Start("Bench");
        for (int i = 0; i < 3; ++i) Frame();
        eng::GameObject::Create("Main Camera")->AddComponent<eng::AudioListener>();
        AudioPlayer& player = *AudioPlayer::Instance();
        for (int i = 0; i < 8; ++i)
            player.Play(Tone("effect " + std::to_string(i), 0.5f, 300.0f + 40 * i)->Name(), 0, 0.8f, true);
        player.PlaySpeech(Tone("voice", 3, 200)->Name(), 0, true);
        player.PlayMusic(Tone("song one", 4, 440), 0);
        for (int i = 0; i < 10; ++i) Frame();
        // A long cross-fade, so that every measured frame has both pieces fading.
        player.PlayMusic(Tone("song two", 4, 330), 600);
        for (int i = 0; i < 60; ++i) Frame();  // past every first-use allocation
    }
    void Frame() { engine.Tick(kDelta); }
};

void BM_AudioPlayerBusyFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    PlayerWorld world;
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_AudioPlayerBusyFrame)->Unit(benchmark::kMicrosecond);

void BM_SteadyAudioPlayerFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    PlayerWorld world;
    bench::CheckSteadyFrames(state, "a steady frame of the audio player allocated on the heap",
                             [&] { world.Frame(); });
}
BENCHMARK(BM_SteadyAudioPlayerFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Effects started every frame on top of the busy player, each ending by itself a few frames later, as
// a game's clicks, pops and steps do: the player's finished sources take the next effects, so a steady
// frame makes no source and allocates nothing.
void BM_SteadyAudioPlayerEffectAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    PlayerWorld world;
    AudioPlayer& player = *AudioPlayer::Instance();
    const std::string pops[] = {Tone("pop", 0.05f, 900)->Name(), Tone("a longer pop of a bench", 0.1f, 700)->Name()};
    int frame = 0;
    const auto step = [&] {
        player.Play(pops[frame % 2], 0, 0.5f);
        ++frame;
        world.Frame();
    };
    for (int i = 0; i < 60; ++i) step();  // the sources a steady stream of effects needs
    bench::CheckSteadyFrames(state, "an effect played in a steady frame allocated on the heap", step);
}
BENCHMARK(BM_SteadyAudioPlayerEffectAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
