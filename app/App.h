#pragma once
// The game's run: engine set-up from the command line, then the frame loop.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quillo {

struct AppOptions {
    bool headless = false;
    int frames = -1;                   // stop after this many frames; negative: run until quit
    std::optional<float> fixedDelta;   // seconds per frame; none: real time
    std::filesystem::path dataDir;     // empty: the user's data folder for the game
    std::optional<std::uint64_t> seed; // none: the engine's default seed
    std::string language;              // the device language by its English name; empty: English
    std::filesystem::path screenshot;  // written after the last frame; empty: none
    std::filesystem::path script;      // scenario script; empty: none
    std::filesystem::path assetsDir;   // packed content
    std::filesystem::path generatedAssetsDir;  // content the build makes (the sounds); found first
    bool development = false;          // the developer switch (a debug build is a development run anyway)
};

// Runs the game until quit, the frame limit or the end of the script. Returns the exit code: 0, or
// non-zero when the game could not start or the script failed.
int RunApp(const AppOptions& options);

}  // namespace quillo
