#pragma once
// The headless harness: a fresh engine per test with in-memory stored settings, frames stepped with a
// fixed delta, the log captured.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace eng::testing {

struct HarnessOptions {
    float delta = 1.0f / 60.0f;  // seconds, unscaled, per stepped frame
    std::uint64_t seed = 1;
    std::filesystem::path assetsDir;  // empty: the project's assets/
    ApplicationFacts facts{};
    // Registration functions of the layers the test needs (the engine's own types are always there).
    std::function<void(Engine&)> setup;
    bool console = false;  // echo the log to stderr as well
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    Engine& engine() { return *engine_; }
    LogCapture& log() { return *log_; }
    MemoryPrefsBackend& storedPrefs() { return *prefsBackend_; }
    float delta() const { return options_.delta; }

    // Starts the engine in `firstScene` (loaded before the first stepped frame).
    void Start(const std::string& firstScene);
    // A scene written in the test, added to the build list.
    void DefineScene(const std::string& name, const nlohmann::json& doc);
    // Loads a scene (single) and steps one frame so that it is active, awake and started.
    void LoadScene(const std::string& name);

    void Step(int frames = 1);
    void Step(int frames, float delta);
    // Steps frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    // Steps until `done` holds (checked before each frame); false when the budget ran out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

    GameObject* Find(std::string_view nameOrPath) const { return engine_->Scenes().Find(nameOrPath); }
    std::string ActiveSceneName() const { return engine_->Scenes().ActiveSceneInfo().name; }

    // Errors the test expects (substring match); all other errors fail the test.
    void ExpectError(std::string text) { log_->Expect(std::move(text)); }
    std::string UnexpectedErrorsText() const;

private:
    HarnessOptions options_;
    MemoryPrefsBackend* prefsBackend_ = nullptr;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<Engine> engine_;
    bool previousConsole_;
};

// The project's assets folder (where the app finds its content).
std::filesystem::path ProjectAssetsDir();

}  // namespace eng::testing
