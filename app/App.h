#pragma once
// The game's run: engine set-up from the command line, then the frame loop.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/window/DesktopWindow.h"

namespace quillo {

// The process's exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a script failed, the launch scene is missing, no screenshot
inline constexpr int kExitUsage = 2;   // a wrong option, or a script that cannot be read

struct AppOptions {
    bool headless = false;
    int frames = -1;                               // stop after this many frames; negative: run until quit
    std::optional<float> fixedDelta;               // seconds per frame; none: real time
    std::filesystem::path dataDir;                 // empty: the user's data folder for the game
    std::optional<std::uint64_t> seed;             // none: the engine's default seed
    std::string language;                          // the device language by its English name; empty: English
    int screenWidth = eng::kDefaultScreenWidth;    // pixels, with a window or without
    int screenHeight = eng::kDefaultScreenHeight;  // pixels
    std::filesystem::path screenshot;              // written after the last frame; empty: none
    std::filesystem::path script;                  // scenario script; empty: none
    std::filesystem::path assetsDir;               // packed content
    std::filesystem::path generatedAssetsDir;      // content the build makes (the sounds); found first
    bool development = false;  // the developer switch (a debug build is a development run anyway)
};

// Runs the game until quit, the frame limit or the end of the script. Returns the exit code: 0, or
// non-zero when the game could not start or the script failed.
int RunApp(const AppOptions& options);

}  // namespace quillo
