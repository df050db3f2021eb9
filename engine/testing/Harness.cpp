/*
 * Runs an Engine under test control: the constructor builds it with its own prefs backend and a
 * log capture, and time moves only when a method here ticks it. Scene loads and waits are
 * expressed as ticks of the configured delta, so a run does not depend on the wall clock.
 */
#include "engine/testing/Harness.h"

namespace eng::testing {

std::filesystem::path ProjectAssetsDir() { return GAME_ASSETS_DIR; }

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    previousConsole_ = Log::ConsoleEnabled();
    Log::SetConsoleEnabled(options_.console);
    log_ = std::make_unique<LogCapture>();
    auto backend = std::make_unique<MemoryPrefsBackend>();
    // Taken before ownership moves into the config, so the harness can still reach the backend but
    // does not own it.
    prefsBackend_ = backend.get();
    EngineConfig config;
    config.assetsDir = options_.assetsDir.empty() ? ProjectAssetsDir() : options_.assetsDir;
    config.prefs = std::move(backend);
    config.seed = options_.seed;
    config.facts = options_.facts;
    engine_ = std::make_unique<Engine>(std::move(config));
    if (options_.setup) options_.setup(*engine_);
}

Harness::~Harness() {
    // The engine goes first, so that messages from its teardown still find the capture in place.
    engine_.reset();
    log_.reset();
    Log::SetConsoleEnabled(previousConsole_);
}

void Harness::Start(const std::string& firstScene) { engine_->Start(firstScene); }

void Harness::DefineScene(const std::string& name, const nlohmann::json& doc) { engine_->DefineScene(name, doc); }

void Harness::LoadScene(const std::string& name) {
    if (!engine_->Started()) {
        engine_->Start(name);
        return;
    }
    // A first scene goes through Start without a tick; later loads are followed by one.
    engine_->Scenes().LoadScene(name);
    Step();
}

void Harness::Step(int frames) { Step(frames, options_.delta); }

void Harness::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) engine_->Tick(delta);
}

void Harness::StepSeconds(float seconds) {
    // The small margin absorbs rounding in the summed deltas, which could otherwise cost an extra
    // tick.
    const double end = engine_->Time().UnscaledTime() + seconds - 1e-6;
    while (engine_->Time().UnscaledTime() < end) engine_->Tick(options_.delta);
}

bool Harness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine_->Tick(options_.delta);
    }
    // Checks once more after the last tick, so a maxFrames of 0 still tests the condition once.
    return done();
}

std::string Harness::UnexpectedErrorsText() const {
    std::string out;
    for (const auto& m : log_->UnexpectedErrors()) {
        out += LogTypeName(m.type);
        out += ": ";
        out += m.text;
        out += '\n';
    }
    return out;
}

}  // namespace eng::testing
