#include <CLI/CLI.hpp>

#include "engine/Engine.h"

int main(int argc, char** argv) {
    CLI::App cli{"Quillo kids game"};
    bool headless = false;
    int frames = -1;
    CLI11_PARSE(cli, argc, argv);
    eng::EngineConfig config;
    config.assetsDir = GAME_ASSETS_DIR;
    eng::Engine engine(std::move(config));
    engine.Start("InitScene");
    for (int i = 0; frames < 0 || i < frames; ++i) {
        engine.Tick(1.0f / 60.0f);
        if (engine.App().QuitRequested()) break;
        if (frames < 0 && i > 10) break;
    }
    (void)headless;
    return 0;
}
