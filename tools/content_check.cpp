// content_check: builds every scene and template of the assets folder with the game's component types
// and lists every problem; exits 1 when there is one.
#include <iostream>

#include <CLI/CLI.hpp>

#include "ContentCheck.h"
#include "app/GameSetup.h"

int main(int argc, char** argv) {
    CLI::App cli{"Checks the game's scenes and templates"};
    std::string assets = GAME_ASSETS_DIR;
    cli.add_option("--assets", assets, "the assets folder")->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);

    const tools::ContentReport report = tools::CheckContent({.assetsDir = assets, .setup = quillo::SetupGame});
    for (const auto& p : report.problems) std::cout << "problem: " << p << "\n";
    for (const auto& n : report.notes) std::cout << "note: " << n << "\n";
    std::cout << "content_check: " << report.scenes << " scenes, " << report.templates << " templates, "
              << report.problems.size() << " problems\n";
    return report.Ok() ? 0 : 1;
}
