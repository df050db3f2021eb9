// Audio in a steady frame: many sources mixing real sample data (looping music, effects that end and
// are started again by game code, muted and held ones). Time per frame on the headless output (which
// mixes nothing) and with a sound device (the frame hands over its stretches, and the device's work of
// a frame, mixing them, is timed with it), and the heap allocations a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

// Starts its effect again whenever it has ended, as the game's players do.
class Replayer : public eng::Component {
public:
    void Update() override {
        auto* s = GetComponent<eng::AudioSource>();
        if (!s->IsPlaying()) s->Play();
    }
};

eng::AudioClip* Tone(eng::AudioSystem& audio, const char* name, float seconds, int channels) {
    eng::AudioClipDef def;
    def.name = name;
    def.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * def.frequency);
    def.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < def.samples.size(); ++i) def.samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    return audio.Clips().Create(std::move(def));
}

struct World {
    explicit World(int count, bool withDevice = false) : engine(Config()) {
        engine.Types().Add<Replayer>("Replayer");
        engine.Start("");
        auto& audio = *eng::AudioSystem::Find();
        eng::GameObject::Create("Main Camera")->AddComponent<eng::AudioListener>();
        eng::AudioClip* song = Tone(audio, "Loop 1 song", 4.0f, 2);
        eng::AudioClip* effect = Tone(audio, "Zvyk zaleta", 0.3f, 1);
        for (int i = 0; i < count; ++i) {
            auto* o = eng::GameObject::Create("AudioPlayer_Sounds effect source");
            auto* s = o->AddComponent<eng::AudioSource>();
            if (i % 4 == 0) {
                s->SetClip(song);
                s->SetLoop(true);
            } else {
                s->SetClip(effect);
                o->AddComponent<Replayer>();
            }
            s->SetPitch(i % 3 == 0 ? 1.0f : 1.25f);
            s->SetMute(i % 7 == 0);
            s->SetIgnoreListenerPause(i % 5 == 0);
            s->Play();
        }
        if (withDevice) {
            // A device without a thread of its own: each frame plays what a 60 Hz frame lets the real one.
            auto owned = std::make_unique<eng::DeviceBackend>(48000, 3840, 3840 + 12000);
            device = owned.get();
            audio.UseDevice(std::move(owned));
            played.resize(2 * 800);
        }
        for (int i = 0; i < 60; ++i) Frame(1);
    }
    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = std::filesystem::temp_directory_path() / "quillo-bench-no-assets";
        return c;
    }
    // The listener pause comes and goes, as the pause button makes it.
    void Frame(std::uint64_t n) {
        if (n % 90 == 0) eng::AudioListener::SetPaused(!eng::AudioListener::Paused());
        engine.Tick(kDelta);
        if (device) device->Pull(played.data(), 800);
    }
    eng::Engine engine;
    eng::DeviceBackend* device = nullptr;
    std::vector<float> played;
};

void BM_AudioFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::uint64_t n = 0;
    for (auto _ : state) world.Frame(n++);
    state.counters["sources"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AudioFrame)->ArgNames({"sources", "device"})->ArgsProduct({{16, 128}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_SteadyAudioFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world(64);
    auto& log = eng::AudioSystem::Find()->Headless();
    const std::size_t callsBefore = log.Calls().size();
    std::uint64_t n = 0;
    bench::CheckSteadyFrames(state, "a steady audio frame allocated on the heap", [&] { world.Frame(n++); });
    // Shows that the measured frames ended and started sounds.
    state.counters["calls"] = static_cast<double>(log.Calls().size() - callsBefore);
}
BENCHMARK(BM_SteadyAudioFrameAllocations)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The same with a sound device: the hand-over and the device's mix allocate nothing either.
void BM_SteadyAudioFrameAllocationsWithDevice(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world(64, true);
    std::uint64_t n = 0;
    bench::CheckSteadyFrames(state, "a steady audio frame with a sound device allocated on the heap", [&] { world.Frame(n++); });
    state.counters["mixed"] = static_cast<double>(world.engine.FindModule<eng::AudioSystem>()->DeviceOutputSoFar().frames);
}
BENCHMARK(BM_SteadyAudioFrameAllocationsWithDevice)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
