// The economy sandbox at its busiest: the dial counting down while 50 coins fly from the table into
// the wallet. Time per frame, and the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <fstream>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "game_core/economy/MoneyController.h"

namespace {

constexpr int kCoins = 50;

struct EconomyWorld : bench::GameWorld {
    MoneyController* wallet = nullptr;

    EconomyWorld() {
        // The sandbox scene with a count long enough for the whole run and no coins of its own.
        nlohmann::json scene =
            nlohmann::json::parse(std::ifstream(GAME_ASSETS_DIR "/scenes/EconomySandbox.json"));
        for (auto& object : scene["objects"])
            for (auto& component : object["components"])
                if (component["type"] == "EconomySandbox")
                    component["fields"] = {{"countSeconds", 120}, {"tableCoins", 0}, {"walletCoins", 0}};
        engine.DefineScene("Bench", scene);
        engine.Start("Bench");
        Frames(3);
        wallet = MoneyController::Instance();
        // A whole round first (coins made, landed, sent and credited), so first uses are behind us.
        PutOnTable();
        Frames(120);
        wallet->TakeAllCoins();
        Frames(240);
        // Then the measured one, slowed so the coins stay in flight for the whole run.
        PutOnTable();
        Frames(120);
        wallet->_coinSpeed = 0.2f;
        wallet->TakeAllCoins();
        Frames(60);  // past the jump: every coin is on its way to the wallet
    }
    void PutOnTable() {
        // One call per coin: all of them leave in the same frame.
        for (int i = 0; i < kCoins; ++i)
            wallet->PutCoinOnTable({0, 3, 0}, {0, -2, 0}, 1, nullptr, 2, "Foreground", 10, false);
    }
};

void BM_EconomyCoinsInFlightFrame(benchmark::State& state) {
    EconomyWorld world;
    if (world.wallet->CoinsOnTheirWay() != kCoins) state.SkipWithError("the coins are not all in flight");
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_EconomyCoinsInFlightFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_SteadyEconomyFrameAllocations(benchmark::State& state) {
    EconomyWorld world;
    if (world.wallet->CoinsOnTheirWay() != kCoins) state.SkipWithError("the coins are not all in flight");
    bench::CheckSteadyFrames(state,
                             "a frame of the economy sandbox with coins in flight allocated on the heap",
                             [&] { world.Frames(1); });
    if (world.wallet->CoinsOnTheirWay() != kCoins) state.SkipWithError("coins landed during the run");
}
BENCHMARK(BM_SteadyEconomyFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
