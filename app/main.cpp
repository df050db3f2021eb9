// The executable: command-line options, then the game's run (App.cpp). The options are stable: tests
// and tools drive the game through them.
#include <CLI/CLI.hpp>

#include "app/App.h"

int main(int argc, char** argv) {
    CLI::App cli{"Quillo Kids: a children's game of five locations and fifteen mini-games"};
    quillo::AppOptions options;
    options.assetsDir = GAME_ASSETS_DIR;
    options.generatedAssetsDir = GAME_GENERATED_ASSETS_DIR;

    float fixedDelta = 0;
    std::uint64_t seed = 0;
    std::string dataDir, screenshot, script;
    cli.add_flag("--headless", options.headless, "run without a window");
    cli.add_option("--frames", options.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    auto* fixedOpt = cli.add_option("--fixed-delta", fixedDelta,
                                    "step S seconds per frame instead of real time, as fast as the machine allows")
                         ->check(CLI::Range(0.0001f, 10.0f));
    cli.add_option("--data-dir", dataDir, "where stored settings and the simulated services write their files");
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the random source");
    cli.add_option("--language", options.language, "the device language, by its English name");
    cli.add_option("--screenshot", screenshot, "write the last frame to a PNG file");
    cli.add_option("--script", script, "run a scenario script")->check(CLI::ExistingFile);
    cli.add_flag("--development", options.development,
                 "a development run: debug-only keys and tools act (always so in a debug build)");
    CLI11_PARSE(cli, argc, argv);

    if (*fixedOpt) options.fixedDelta = fixedDelta;
    if (*seedOpt) options.seed = seed;
    options.dataDir = dataDir;
    options.screenshot = screenshot;
    options.script = script;
    return quillo::RunApp(options);
}
