#pragma once
// An animator controller as data: clips (lengths with events), states, parameters and transitions.
// Read from "animations/<name>.json"; shared, never changed after loading.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// A method called by name on the components of the animator's object when playback passes `time`.
struct AnimationEvent {
    float time = 0;  // seconds from the clip's start
    std::string method;
    std::optional<nlohmann::json> argument;  // none: the zero-argument method
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time
    int firstEventIndex = 0;  // index of events[0] among all events of the controller
};

enum class ParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // index into clips, -1 when the state has none
    float speed = 1;
    bool loop = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime;  // normalised time the source must reach
    bool canTransitionToSelf = true;  // any-state transitions only
};

class AnimatorController {
public:
    // Parses a controller document; problems are logged with `file` and the faulty entry is skipped.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& doc, std::string_view file);

    const std::vector<AnimationClip>& Clips() const { return clips_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }
    int EventCount() const { return eventCount_; }

    // -1 when missing. Names are compared byte for byte.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int FindClip(std::string_view name) const;
    // Seconds; the first clip of exactly that name, 0 when there is none.
    float ClipLength(std::string_view name) const;

private:
    std::vector<AnimationClip> clips_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
    int eventCount_ = 0;
};

}  // namespace eng
