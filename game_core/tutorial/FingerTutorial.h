#pragma once
// A finger hint: one gesture, or a chain of gestures played in turn, with one finger taken from the
// pool. The games build it, Play it, then Hide or Stop it. A tutorial that is destroyed ends its
// tweens and its hidden ticker and gives its finger back. Making one for a single gesture the game
// keeps allocates nothing once that gesture has had a tutorial: hints come and go in play.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/tutorial/Finger.h"
#include "game_core/tutorial/TutorialPrimitiveBase.h"

namespace Quillo_Tutorials {

// Fills the scene bases' finger hint, so a controller's delayed hint plays a real finger.
class FingerTutorial : public IFingerHint {
public:
    using Callback = std::function<void()>;
    using Primitive = std::shared_ptr<TutorialPrimitiveBase>;

    // An empty tutorial: no gesture, no finger.
    FingerTutorial();
    explicit FingerTutorial(Primitive primitive);
    // A chain; reserves a finger at once. An empty chain is logged and plays nothing.
    explicit FingerTutorial(std::vector<Primitive> primitives);
    ~FingerTutorial() override;
    // The scene bases' hint: one tutorial of one gesture, from a few blocks kept for hints (the heap
    // only when they are all taken).
    static std::shared_ptr<FingerTutorial> MakeShared(Primitive primitive);
    FingerTutorial(const FingerTutorial&) = delete;
    FingerTutorial& operator=(const FingerTutorial&) = delete;

    // From the first gesture, whatever the state.
    void Play() override;
    // Finger hidden, active gesture's tween killed, the hidden ticker running; the finger stays held.
    void Hide() override;
    // The active gesture again from its start.
    void Show();
    void Pause();
    // Completes the active gesture now: the chain moves on, a pass ends, or a single gesture stops.
    void NextStep();
    // Every gesture killed, the finger freed and hidden; no completion callbacks.
    void Stop() override;

    FingerTutorial& OnComplete(Callback callback);
    // Added to every gesture's update callbacks and kept for the hidden ticker.
    FingerTutorial& OnUpdate(Callback callback);
    // Accepted and ignored.
    FingerTutorial& OnStepComplete(Callback callback);
    // Passes of a chain; below 2 gives one pass.
    FingerTutorial& SetLoops(int count);

    bool IsPlaying() const override { return isPlaying; }
    // The tutorial's finger (callers set its scale through its transform); null when gone.
    Finger* FingerTransform() const { return finger.Get(); }
    const Primitive& ActivePrimitive() const { return activePrimitive; }
    // The gesture (or a chain's first) it was made for.
    const Primitive& FirstPrimitive() const { return firstPrimitive; }
    const eng::Tween& HiddenTicker() const { return hideFingerTween; }

private:
    struct GuardedStep;
    // What a step on a gesture's list does, beside playing the chain's gesture at an index.
    static constexpr int kLoopStep = -1;
    static constexpr int kStopStep = -2;
    void Init(std::span<const Primitive> primitives);
    // The gestures: the chain, or the single gesture.
    std::span<const Primitive> Primitives() const;
    // Adds `step` to a gesture's list in the place of a step of a tutorial that is gone, if there is
    // one: a gesture a game keeps and hands to one tutorial after another keeps a list of one length.
    static void Wire(std::vector<Callback>& list, GuardedStep step);
    void RunStep(int step);
    void Guarded(const Primitive& next);
    void AddLoop();
    void PlayPrimitive(const Primitive& primitive);
    void KillTicker();
    // A released finger (after Stop or completion) is reserved again before it is driven.
    void ReserveFinger();

    std::vector<Callback> OnCompleteCallbacks;
    int loops = 1;
    eng::Ref<Finger> finger;
    Primitive activePrimitive;
    Primitive firstPrimitive;
    Primitive lastPrimitive;
    bool isPlaying = false;
    eng::Tween hideFingerTween;
    Callback onUpdateCallback;
    std::vector<Primitive> primitiveList;  // a chain's gestures; empty for a single gesture
    bool holdsFinger_ = false;
    unsigned stops_ = 0;  // counts Stop and completion, so Hide can tell its kill ended the tutorial
};

// The finger hint of one game piece, read like a pointer to it. Showing a gesture stops the hint
// shown; the gesture that hint was made for, shown again (moved in between if need be), replays it,
// so that a piece that keeps its gestures builds nothing for a hint; another gesture gets a new one,
// made in place (the hint it replaces is let go after it), so a hint shown mid-game allocates nothing.
class FingerHints {
public:
    FingerTutorial& Show(FingerTutorial::Primitive gesture);

    FingerTutorial* get() const;
    FingerTutorial* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Every hint stopped and let go.
    void reset();

private:
    // Two places, so a new hint is made before the one it replaces goes.
    mutable std::array<std::optional<FingerTutorial>, 2> slots_;
    int current_ = -1;  // the slot of the hint shown; -1 for none
};

}  // namespace Quillo_Tutorials
