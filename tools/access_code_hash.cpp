// access_code_hash: prints the salted hash of a hidden-menu access code, in the form the settings
// record's `hidden_menu_access_code` holds. The code is read from the standard input (one line)
// unless given as an argument, so that it need not stand in the shell's history.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "framework/devmenu/AccessCodeHash.h"

int main(int argc, char** argv) {
    CLI::App cli{"Makes the stored hash of a hidden-menu access code"};
    std::string code;
    int iterations = Quillo::AccessCodeHash::kIterations;
    bool fromInput = true;
    cli.add_option("code", code, "the access code (default: one line of the standard input)")
        ->each([&](const std::string&) { fromInput = false; });
    cli.add_option("--iterations", iterations, "PBKDF2 iterations")
        ->check(CLI::Range(1, Quillo::AccessCodeHash::kMaxIterations))
        ->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    if (fromInput && !std::getline(std::cin, code)) {
        std::cerr << "access_code_hash: no code given\n";
        return 2;
    }
    if (!code.empty() && code.back() == '\r') code.pop_back();
    if (code.empty()) {
        std::cerr << "access_code_hash: an empty code would never open the gate\n";
        return 2;
    }
    const std::string hash = Quillo::AccessCodeHash::Make(code, iterations);
    if (hash.empty()) {
        std::cerr << "access_code_hash: the hash could not be made\n";
        return 1;
    }
    std::cout << hash << "\n";
    return 0;
}
