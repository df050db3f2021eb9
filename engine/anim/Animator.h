#pragma once
// The animator: plays the state machine of an animator controller on its object and calls the
// clips' events on the object's components by method name.
//
// Changes (Play, triggers) take effect at the next animator update, which is the current frame's
// Animation phase when they are made before it. Transitions are instantaneous. One layer (0).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/BlockPool.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"

namespace eng {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
    static const std::vector<std::pair<AnimatorUpdateMode, std::string_view>>& Get();
};

// The current state of layer 0, as the last animator update left it. Read it at once: the name views
// the controller's data.
struct AnimatorStateInfo {
    std::string_view name;     // empty when there is no controller
    float normalizedTime = 0;  // 0..1 over the clip; grows past 1 (loops, or a finished state not left)
    float length = 0;          // seconds of the state's clip
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
public:
    // Fields (scene data): "controller", "updateMode", "speed".
    AssetPath controller;  // "animations/<name>"
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;  // multiplies every state's speed

    void Awake() override;
    void PrepareAssets() override;

    // Jumps to `state` at `normalizedTime` at the next update. An unknown state is logged and ignored.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // A trigger stays set until a transition consumes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasState(std::string_view state) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The controller's clips (empty without a controller), and a clip's length in seconds (0 when none).
    const std::vector<AnimationClip>& Clips() const;
    float ClipLength(std::string_view clipName) const;

    // Back to the default state at time 0 with every parameter at its default; a pending Play is dropped.
    void Rebind();
    // Replaces the controller (shared, not copied); the animator restarts as after Rebind.
    void SetController(std::shared_ptr<const AnimatorController> c);
    bool HasController() const;

    // Called by the animation module once per frame: seconds of scaled or unscaled time per the mode.
    void Advance(float deltaSeconds);

private:
    void EnsureLoaded() const;
    void Enter(int state, float normalizedTime);
    int Parameter(std::string_view name, ParameterType type, const char* what) const;
    bool StillPlaying(std::uint64_t epoch) const;
    void FireEvents(const AnimationClip& clip, bool loop, double from, double to, bool includeStart,
                    std::uint64_t epoch);
    void FireEvent(const AnimationClip& clip, const AnimationEvent& event);
    bool ConditionsHold(const AnimatorTransition& t) const;
    static bool ExitTimeReached(const AnimatorTransition& t, bool loop, double prevN, double n);
    double Length() const;

    mutable std::shared_ptr<const AnimatorController> controller_;
    mutable bool loaded_ = false;
    // From the block pool, so that an animator waking in play (an object switched on, a template
    // copied) reuses what one destroyed gave back.
    mutable BlockString loadedPath_;
    mutable std::vector<float, BlockAllocator<float>> params_;
    mutable std::vector<bool, BlockAllocator<bool>> warned_;  // per event: its missing receiver was logged
    int state_ = -1;
    double time_ = 0;     // seconds since the state was entered, scaled by the speeds; not wrapped
    bool fresh_ = true;   // not advanced since entry: an event at the entry time still fires
    std::uint64_t epoch_ = 0;  // counts state entries, so events stop when an event changed the state
    int pendingState_ = -1;
    float pendingTime_ = 0;
};

}  // namespace eng
