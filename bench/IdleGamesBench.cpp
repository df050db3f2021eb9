// Every real game left alone in the app: the whole game set up as the app sets it up (every layer,
// the services, the generated sounds, the stored settings in a file), launched, left at the main menu
// as long as a child sitting there would leave it (long enough for the services' own start-up: the
// ad manager made 5 s after launch, the daily notification built 3 s after the menu opened, the store
// settings read, the analytics started), then the game opened as the wheel opens it (the loader's
// switch, with its transition and ad offer), then nobody touching anything. After the game's first
// second (its load), no frame of the idle game allocates on the heap: clients walking in and
// ordering, timers, hints, the narrator and the music included. A scene the game switches to by
// itself (the kitchen a sorter's order leads to) gets its own first second, its load, before the
// counting goes on there. A game added to the chain is one more line in kGames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "AllocationCounter.h"
#include "app/GameSetup.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "framework/core/Utils.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/screen/ServiceFade.h"
#include "services/ads/AdsManager.h"
#include "services/notifications/NotificationBuilder.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;
constexpr int kFirstSecond = 60;

// A game of the chain: the scene the wheel opens, and the scenes it switches to by itself.
struct Game {
    const char* scene;
    std::initializer_list<const char*> kitchens = {};
};
// One game a line, in the chain's order.
const Game kGames[] = {
    {"CafeFeeding"},
    {"BeachSorter"},
    {"FairFind"},
    {"CircusSorter", {"CircusCooking"}},
    {"ForestFeeding"},
    {"CafeSorter", {"CafeCooking"}},
    {"BeachFeeding"},
    {"FairSorter", {"FairCooking"}},
    {"CircusFeeding"},
    {"ForestFind"},
    {"CafeFind"},
    {"BeachFind"},
    {"FairFeeding"},
    {"CircusFind"},
    {"ForestSorter"},
};
// Frames of idle play after the first second: long enough for the games' own timers (clients
// arriving, orders, patience, hints) to fire.
constexpr int kIdleFrames = 1200;
// Seconds at the main menu: the latest of the services' start-up delays, and a second for what they
// post to settle.
constexpr float kMenuSeconds =
    std::max(Quillo::AdsManager::kSetupDelay, Quillo::NotificationBuilder::kBuildDelay) + 1.0f;

bool PartOf(const Game& game, std::string_view scene) {
    if (scene == game.scene) return true;
    return std::ranges::any_of(game.kitchens, [&](const char* k) { return scene == k; });
}

struct AppWorld {
    explicit AppWorld(const Game& game) : engine(Config()) {
        quillo::SetupGame(engine);
        engine.Start("InitScene");
        Until([&] { return Active("MainMenu"); });
        if (!Active("MainMenu")) {
            problem = "the main menu did not open";
            return;
        }
        Frames(static_cast<int>(kMenuSeconds / kDelta));
        if (!Quillo::AdsManager::current()) {
            problem = "the ad manager was not made at the main menu";
            return;
        }
        Quillo::SceneLoader::SwitchToScene(Quillo::Utils::ToEnum(game.scene, Quillo::Scenes::None), -1);
        Until([&] { return Active(game.scene); });
        if (!Active(game.scene)) {
            problem = "the game did not open";
            return;
        }
        Frames(kFirstSecond);
    }
    static eng::EngineConfig Config() {
        eng::Log::SetConsoleEnabled(false);
        eng::EngineConfig c;
        c.assetsDir = GAME_ASSETS_DIR;
        c.generatedAssetsDir = GAME_GENERATED_ASSETS_DIR;
        const auto data = std::filesystem::temp_directory_path() / "quillo-bench-idle-games";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        c.prefs = std::make_unique<eng::FilePrefsBackend>(data / eng::kPrefsFileName);
        c.facts.dataDirectory = data;
        c.facts.temporaryCacheDirectory = data / "cache";
        return c;
    }
    const eng::Scene* Scene() { return engine.Scenes().ActiveScene(); }
    bool Active(std::string_view name) {
        const eng::Scene* s = Scene();
        return s && s->Name() == name;
    }
    template <class F>
    void Until(F&& done) {
        for (int i = 0; i < 60 * 30 && !done(); ++i) engine.Tick(kDelta);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDelta);
    }
    eng::Engine engine;
    const char* problem = nullptr;
};

void BM_IdleGameAllocations(benchmark::State& state, const Game* game) {
    AppWorld world(*game);
    if (world.problem) {
        state.SkipWithError(world.problem);
        return;
    }
    const bool tracing = std::getenv("QUILLO_TRACE_ALLOCATIONS") != nullptr;
    const bench::Allocations before = bench::CountAllocations();
    std::int64_t checked = 0, framesWith = 0;
    // QUILLO_TRACE_ALLOCATIONS=1 writes each idle frame's allocating call stacks to the error stream.
    bench::TraceAllocations(tracing);
    // The active scene by its id: a kitchen may be loaded into the very object the game's scene was.
    std::uint32_t sceneId = world.Scene() ? world.Scene()->Id() : 0;
    int loading = 0;  // frames left of a scene's first second
    int frame = 0;
    std::int64_t ofSwitches = 0;
    const char* left = nullptr;
    // A switch's frames: from the frame that asks for it (seen only after that frame), through the ad
    // offer, the fade to dark and the load, to the end of the new scene's first second and of the fade
    // back, whichever comes later. The screen fade runs only for transitions.
    const auto switchUnderWay = [] {
        return Quillo::SceneLoader::IsLoadingLevel() || Quillo::ServiceFade::IsFading();
    };
    for (auto _ : state) {
        const bool switching = switchUnderWay();
        // Traced: the frames that may count.
        if (tracing) {
            bench::TraceAllocations(!switching && loading == 0);
            std::fprintf(stderr, "frame %d %s%s\n", ++frame, world.Scene() ? world.Scene()->Name().c_str() : "-",
                         switching || loading > 0 ? " (switch)" : "");
        }
        const std::uint64_t n = bench::AllocationCount();
        world.Frames(1);
        const bool allocated = bench::AllocationCount() != n;
        const eng::Scene* now = world.Scene();
        bool counted = false;
        if (!now || now->Id() != sceneId) {
            if (!now || !PartOf(*game, now->Name())) {
                left = "the game left during the idle frames";
                break;
            }
            sceneId = now->Id();
            loading = kFirstSecond;  // this frame loaded it: its first second begins
        } else if (loading > 0) {
            --loading;
        } else if (!switching && !switchUnderWay()) {
            counted = true;
        }
        if (!counted) {
            ++ofSwitches;
            continue;
        }
        ++checked;
        if (allocated) ++framesWith;
    }
    bench::TraceAllocations(false);
    const bench::Allocations made = bench::CountAllocations() - before;
    // Said on the error stream too, as a failed benchmark shows no counters.
    std::fprintf(stderr,
                 "%s: %lld of %lld idle frames allocated (%llu allocations, %llu by libraries; %lld frames of "
                 "scene switches not counted)\n",
                 game->scene, static_cast<long long>(framesWith), static_cast<long long>(checked),
                 static_cast<unsigned long long>(made.Count()), static_cast<unsigned long long>(made.libraries),
                 static_cast<long long>(ofSwitches));
    state.counters["frames_that_allocate"] = static_cast<double>(framesWith);
    state.counters["frames_checked"] = static_cast<double>(checked);
    if (left) {
        bench::MarkSteadyFrameAllocated();
        state.SkipWithError(left);
    } else if (framesWith > 0) {
        bench::MarkSteadyFrameAllocated();
        state.SkipWithError("a frame of an idle game allocated on the heap");
    }
}

const bool registered = [] {
    for (const Game& game : kGames)
        benchmark::RegisterBenchmark((std::string("BM_IdleGameAllocations/") + game.scene).c_str(),
                                     BM_IdleGameAllocations, &game)
            ->Iterations(kIdleFrames)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
