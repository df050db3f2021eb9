// The executable: command-line options, then the game's run (App.cpp). The options are stable: tests
// and tools drive the game through them.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>

#include "app/App.h"

namespace {

// A value check that names what the option accepts when it refuses one.
CLI::Validator Accepts(std::string accepted, std::function<bool(const std::string&)> ok) {
    // CLI11 takes an empty string as accepted and any other text as the error to show. The lambda
    // copies both arguments because it runs during parsing, after this function has returned.
    return CLI::Validator(
        [accepted, ok](std::string& value) {
            return ok(value) ? std::string() : "\"" + value + "\" is not accepted; give " + accepted;
        },
        "", "accepts");
}

// Succeeds only when the number takes up the whole text: "12" passes, while "12x", " 12", "+12"
// and an empty text fail. A value too large for T fails as well, so T sets the range.
template <class T>
bool ReadWhole(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "WIDTHxHEIGHT" in pixels, each from 16 to 8192.
bool ReadScreenSize(std::string_view text, int& width, int& height) {
    // The first x splits the text, so "1280x720" gives 1280 and 720. In "1280x720x2" the second
    // part is "720x2", which ReadWhole refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    const auto inRange = [](int v) { return v >= 16 && v <= 8192; };
    // The numbers are written before the range is checked, so after a false result the outputs may
    // already have changed.
    return ReadWhole(text.substr(0, x), width) && ReadWhole(text.substr(x + 1), height) && inRange(width) &&
           inRange(height);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Quillo Kids: a children's game of five locations and fifteen mini-games"};
    quillo::AppOptions options;
    options.assetsDir = GAME_ASSETS_DIR;
    options.generatedAssetsDir = GAME_GENERATED_ASSETS_DIR;

    // Plain variables for options that AppOptions keeps as optionals or paths; they are copied
    // over after parsing.
    float fixedDelta = 0;
    std::uint64_t seed = 0;
    std::string dataDir, screenshot, script, screenSize;
    cli.add_flag("--headless", options.headless, "run without a window");
    cli.add_option("--frames", options.frames, "stop after N frames")
        ->check(Accepts("a whole number of frames, 0 or more", [](const std::string& v) {
            // Negative counts are refused, so the run-until-quit default of -1 is reached only by
            // leaving the option out.
            int n = 0;
            return ReadWhole(v, n) && n >= 0;
        }));
    auto* fixedOpt =
        cli.add_option("--fixed-delta", fixedDelta,
                       "step S seconds per frame instead of real time, as fast as the machine allows")
            ->check(Accepts("seconds per frame from 0.0001 to 10", [](const std::string& v) {
                // Read as a double on purpose: 0.0001 rounded to a float lies just below the
                // double limit, and the lowest accepted value would be refused.
                double s = 0;
                return ReadWhole(v, s) && std::isfinite(s) && s >= 0.0001 && s <= 10;
            }));
    cli.add_option("--data-dir", dataDir,
                   "where stored settings and the simulated services write their files");
    auto* seedOpt =
        cli.add_option("--seed", seed, "seed of the random source")
            ->check(Accepts("a whole number from 0 to 18446744073709551615", [](const std::string& v) {
                // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead
                // of wrapping round to a huge seed.
                std::uint64_t n = 0;
                return ReadWhole(v, n);
            }));
    cli.add_option("--language", options.language, "the device language, by its English name");
    cli.add_option("--screen-size", screenSize, "the screen in pixels, WIDTHxHEIGHT (default 1280x720)")
        ->check(
            Accepts("WIDTHxHEIGHT in pixels, each from 16 to 8192, e.g. 1280x720", [](const std::string& v) {
                int w = 0, h = 0;
                return ReadScreenSize(v, w, h);
            }));
    cli.add_option("--screenshot", screenshot, "write the last frame to a PNG file");
    cli.add_option("--script", script, "run a scenario script");
    cli.add_flag("--development", options.development,
                 "a development run: debug-only keys and tools act (always so in a debug build)");
    // The names must match the options added above: get_option throws for an unknown name, and
    // this loop runs outside the try block.
    for (const auto& [name, shown] : {std::pair{"--frames", "N"},
                                      {"--fixed-delta", "S"},
                                      {"--data-dir", "DIR"},
                                      {"--seed", "N"},
                                      {"--language", "NAME"},
                                      {"--screen-size", "WxH"},
                                      {"--screenshot", "FILE"},
                                      {"--script", "FILE"}})
        cli.get_option(name)->type_name(shown);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a help request as a ParseError with exit code 0; exit prints the help text
        // and returns that 0.
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help
        std::cerr << "quillo: " << e.what() << "\nRun quillo --help for the options and what each accepts.\n";
        return quillo::kExitUsage;
    }

    // An option tests true when it was given, so an explicit seed of 0 still replaces the engine's
    // default.
    if (*fixedOpt) options.fixedDelta = fixedDelta;
    if (*seedOpt) options.seed = seed;
    // The check on the option has already accepted this text, so the result needs no second look.
    // Without the option the default size stays.
    if (!screenSize.empty()) ReadScreenSize(screenSize, options.screenWidth, options.screenHeight);
    options.dataDir = dataDir;
    options.screenshot = screenshot;
    options.script = script;
    return quillo::RunApp(options);
}
