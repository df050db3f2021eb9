#pragma once
// Scenario scripts: plain-text steps, one a line, that drive a running engine and check what it shows.
// The app runs them with --script; tests run them on a harness. The syntax is in README.md.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/prefs/Prefs.h"

namespace eng {
class Engine;
class GameObject;
class LogCapture;
class SceneManager;
}  // namespace eng

namespace eng::testing {

class Harness;

// Where a pointer step acts: an object (its collider's centre through the main camera) or a point.
struct ScenarioPoint {
    std::string objectPath;  // empty: `screen`
    Vector2 screen;          // pixels
};

struct ScenarioStep {
    enum class Kind {
        WaitFrames,
        WaitSeconds,
        WaitUntilScene,
        WaitUntilObjectExists,
        WaitUntilObjectActive,
        WaitUntilLog,
        // A sound is heard: a clip started (in the audio call log) and not stopped in the same frame.
        WaitUntilSoundHeard,
        Tap,
        Press,
        Release,
        Drag,
        Back,
        Type,
        Key,
        TimeScale,
        Seed,
        ExpectScene,
        ExpectObjectActive,
        ExpectObjectInactive,
        ExpectObjectName,
        ExpectLog,
        ExpectSoundHeard,
        ExpectPref,
        ExpectNoErrors,
        // The simulated services: the ad SDK stand-in's test ad and banner, files in the data folder.
        WaitUntilTestAd,
        ExpectBanner,
        ExpectFileLine,
        // Set-up steps: a scene opened as the game would open it, a stored setting written.
        OpenScene,
        SetPref,
        // The current frame saved as a PNG file (the window's drawing, or the CPU's without one).
        Screenshot,
    };
    Kind kind = Kind::WaitFrames;
    int line = 0;           // 1-based line in the script
    std::string text;       // the step as written, trimmed
    int frames = 0;         // wait N frames; the budget of a wait-until; the frames of a drag
    float number = 0;       // seconds of a timed wait (unscaled); the time scale
    std::string subject;    // scene name, object path, log text, stored-setting key or text to type
    int key = 0;            // the key code of a key step
    std::string name;       // the expected object name
    PrefValue pref;         // the expected stored value
    ScenarioPoint at, to;   // pointer steps; `to` is the end of a drag
    bool hasPoint = false;  // a release may omit its point (where the pointer is)
    bool shown = false;     // a test-ad or banner step: shown (else closed or hidden)
};

struct ScenarioParseError {
    int line = 0;
    std::string text;
    std::string message;
};

struct Scenario {
    std::string file = "script";  // shown in messages
    std::vector<ScenarioStep> steps;
    std::vector<ScenarioParseError> errors;

    bool Valid() const { return errors.empty(); }
    // "file:line: cannot read step "...": why", one a line.
    std::string ErrorText() const;

    // Steps a wait-until may take when the line names no budget.
    static constexpr int kDefaultBudget = 600;
    // Frames a drag takes when the line names none.
    static constexpr int kDefaultDragFrames = 10;

    static Scenario Parse(std::string_view text, std::string file = "script");
    // Largest script file read; a script is a few hundred lines.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    // None (and `error` set) when the file cannot be read, is not a regular file or is larger than
    // kMaxFileBytes.
    static std::optional<Scenario> Load(const std::filesystem::path& path, std::string& error);
};

enum class ScenarioStatus { Running, Passed, Failed };

// Runs a scenario against an engine, step by step between frames. The caller owns the frame loop:
// while BeforeFrame() says Running, it ticks one frame and asks again.
class ScenarioRunner {
public:
    // The engine is used, not owned, and must outlive the runner. Log lines are watched from here on,
    // or from when `log` began (the app starts one before the stored settings open).
    ScenarioRunner(Engine& engine, Scenario scenario, std::unique_ptr<LogCapture> log = nullptr);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Runs every step that is due before the next frame.
    ScenarioStatus BeforeFrame();
    // The run ended before the script did (the game quit, the frame limit): fails the current step.
    void Abort(std::string_view reason);

    ScenarioStatus Status() const { return status_; }
    // "file:line: step "...": expected ...; found ...". Empty unless failed.
    const std::string& FailureText() const { return failure_; }
    int FailedLine() const { return failedLine_; }
    int StepsDone() const { return static_cast<int>(next_); }
    int StepCount() const { return static_cast<int>(scenario_.steps.size()); }

private:
    enum class Outcome { Done, NeedFrame, Failed };
    Outcome RunStep(const ScenarioStep& step);
    Outcome WaitUntil(const ScenarioStep& step, bool holds, const std::string& expected,
                      const std::string& found);
    Outcome Fail(const ScenarioStep& step, const std::string& expected, const std::string& found);
    // The first log line after the last matched one that contains `text`; moves the cursor past it.
    bool TakeLog(std::string_view text);
    // Whether a clip of that name started since the run began and was not stopped in its frame.
    bool SoundHeard(std::string_view clip) const;
    Outcome Pointer(const ScenarioStep& step, bool first);
    // The screen point of a pointer step's target; false (the step failed) when it has none.
    bool ResolvePoint(const ScenarioStep& step, const ScenarioPoint& point, Vector2& out);

    Engine& engine_;
    Scenario scenario_;
    std::unique_ptr<LogCapture> log_;
    std::size_t logCursor_ = 0;
    std::uint64_t firstFrame_ = 0;  // sound steps look at calls from this frame on
    std::size_t next_ = 0;
    // Progress of the step in hand.
    bool stepStarted_ = false;
    int framesWaited_ = 0;
    double waitEnd_ = 0;
    Vector2 from_, to_;  // screen points of the pointer step in hand
    ScenarioStatus status_ = ScenarioStatus::Running;
    std::string failure_;
    int failedLine_ = 0;
};

struct ScenarioResult {
    bool passed = false;
    std::string message;  // the failure or parse errors; empty when passed
    int failedLine = 0;
    int framesStepped = 0;
};

// Runs a whole script on a harness (tests): parses, then steps the harness's delta until it ends.
ScenarioResult RunScenario(Harness& harness, std::string_view script, std::string file = "script");

// The object at a path ("Canvas/Panel/Play"), active or not: the first segment names a root of a
// loaded or persistent scene, each further one a child by name or by index ("#0" is the first
// child). Names match byte for byte, the first match per segment.
GameObject* FindObjectByPath(const SceneManager& scenes, std::string_view path);

}  // namespace eng::testing
