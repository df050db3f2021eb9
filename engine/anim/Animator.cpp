/*
 * Runs a state machine over time: each update applies a waiting Play, moves the clock on, fires
 * the clip events passed on the way, then takes at most one transition. Events come before
 * transitions, so a receiver can set a trigger that the same update acts on. Receivers are game
 * code and may destroy the object, disable the animator or swap its controller, so the update
 * checks after each event whether it may go on. States, clips and parameters are handled as
 * indexes into the shared controller, while the parameter values belong to this animator.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationModule.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {
// A very short looping clip under a long frame must not spin: the loops beyond this are skipped.
constexpr double kMaxLoopsPerUpdate = 64;
// Gives Clips() something to return a reference to when there is no controller.
const std::vector<AnimationClip> kNoClips;

// Game code may throw: the error is logged with the event and ends only this call. (No text is built
// unless something was thrown.)
template <class F>
void Call(const AnimationEvent& event, const GameObject& object, const Component& target, F&& f) {
    try {
        f();
    } catch (...) {
        ReportCurrentException("Animation event " + event.method, object.Name(), target.TypeName());
    }
}
}  // namespace

const std::vector<std::pair<AnimatorUpdateMode, std::string_view>>& EnumNames<AnimatorUpdateMode>::Get() {
    static const std::vector<std::pair<AnimatorUpdateMode, std::string_view>> names = {
        {AnimatorUpdateMode::Normal, "Normal"}, {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}};
    return names;
}

void Animator::Awake() {
    EnsureLoaded();
    if (AnimationModule* m = AnimationModule::Current()) m->AddAnimator(GetHandle());
}

void Animator::PrepareAssets() {
    // The shared controller only: the animator itself loads it (and enters its state) when it wakes,
    // into room kept now, so that an object first switched on mid-game allocates nothing.
    AnimationModule* m = AnimationModule::Current();
    if (!m || controller.Empty()) return;
    if (const auto c = m->LoadController(controller.path)) {
        params_.reserve(c->Parameters().size());
        warned_.reserve(static_cast<std::size_t>(c->EventCount()));
        loadedPath_.reserve(controller.path.size());
    }
}

void Animator::EnsureLoaded() const {
    // Code that adds an animator sets its controller path after the component woke: load it then.
    if (loaded_ && std::string_view(loadedPath_) == controller.path) return;
    // Both marks are set before loading, because SetController calls Rebind, which comes back here
    // and must find the path already handled. They also stop a path that failed to load from being
    // tried again on each call.
    loaded_ = true;
    loadedPath_ = controller.path;
    if (controller.Empty()) return;
    if (AnimationModule* m = AnimationModule::Current()) {
        // Loading only sets up the controller's data; the state is entered the same way Rebind does.
        auto c = m->LoadController(controller.path);
        // Const queries may be the first to need the controller, yet entering a state changes
        // members that are not mutable, such as state_ and time_.
        auto* self = const_cast<Animator*>(this);
        if (c) self->SetController(std::move(c));
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    // Counts the present path as loaded, so that the EnsureLoaded inside Rebind keeps the
    // controller given here instead of loading the one the path names.
    loaded_ = true;
    loadedPath_ = controller.path;
    controller_ = std::move(c);
    // One flag for each event of the whole controller, not of one clip. FireEvent finds its flag
    // by the clip's firstEventIndex plus the event's place in the clip.
    warned_.assign(controller_ ? static_cast<std::size_t>(controller_->EventCount()) : 0, false);
    Rebind();
}

bool Animator::HasController() const {
    EnsureLoaded();
    return controller_ != nullptr;
}

void Animator::Rebind() {
    EnsureLoaded();
    // The waiting state is an index into the controller that was set when Play was called.
    // Dropping it here keeps an old index from being used on a new controller.
    pendingState_ = -1;
    params_.clear();
    if (!controller_) {
        state_ = -1;
        return;
    }
    params_.reserve(controller_->Parameters().size());  // one block, not one per doubling
    // Values are stored in the order of the controller's parameters, so an index from
    // FindParameter works for both lists.
    for (const auto& p : controller_->Parameters()) params_.push_back(p.defaultValue);
    Enter(controller_->DefaultState(), 0);
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    fresh_ = true;
    // A new number even when the same state is entered again, so a running update can tell that an
    // event restarted it.
    ++epoch_;
    time_ = normalizedTime * Length();
}

// Seconds of the current state's clip, or 0 without a controller, a state or a clip. Callers must
// test for 0 before dividing by it.
double Animator::Length() const {
    if (!controller_ || state_ < 0) return 0;
    const AnimatorState& s = controller_->States()[static_cast<std::size_t>(state_)];
    return s.clip < 0 ? 0.0 : controller_->Clips()[static_cast<std::size_t>(s.clip)].length;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureLoaded();
    if (layer != 0) {
        Log::Warning("Animator '" + gameObject().Name() + "': only layer 0 exists (asked for layer " +
                     std::to_string(layer) + ")");
        return;
    }
    const int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) {
        Log::Warning("Animator '" + gameObject().Name() + "': state '" + std::string(state) + "' could not be found");
        return;
    }
    // Only noted here; Advance enters the state. A second Play before that update replaces the
    // first.
    pendingState_ = i;
    pendingTime_ = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
}

bool Animator::HasState(std::string_view state) const {
    EnsureLoaded();
    return controller_ && controller_->FindState(state) >= 0;
}

// Finds a parameter's index and checks its type for the setters and getters. A wrong name or type
// is logged and gives -1, on which setters do nothing and getters return false or 0.
int Animator::Parameter(std::string_view name, ParameterType type, const char* what) const {
    EnsureLoaded();
    const int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) {
        Log::Warning("Animator '" + gameObject().Name() + "': parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    if (controller_->Parameters()[static_cast<std::size_t>(i)].type != type) {
        Log::Warning("Animator '" + gameObject().Name() + "': parameter '" + std::string(name) + "' is not a " + what);
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view name) {
    // Triggers and bools share the float storage with the numbers: 1 is set and 0 is not.
    if (int i = Parameter(name, ParameterType::Trigger, "trigger"); i >= 0) params_[static_cast<std::size_t>(i)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, ParameterType::Trigger, "trigger"); i >= 0) params_[static_cast<std::size_t>(i)] = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, ParameterType::Bool, "bool"); i >= 0)
        params_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Bool, "bool");
    return i >= 0 && params_[static_cast<std::size_t>(i)] != 0;
}
// The value is held as a float, which is exact for whole numbers up to 16,777,216 either side of
// zero.
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, ParameterType::Int, "int"); i >= 0)
        params_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Int, "int");
    return i >= 0 ? static_cast<int>(params_[static_cast<std::size_t>(i)]) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, ParameterType::Float, "float"); i >= 0) params_[static_cast<std::size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Float, "float");
    return i >= 0 ? params_[static_cast<std::size_t>(i)] : 0.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    EnsureLoaded();
    AnimatorStateInfo info;
    if (layer != 0 || !controller_ || state_ < 0) return info;
    const AnimatorState& s = controller_->States()[static_cast<std::size_t>(state_)];
    const double length = Length();
    info.name = s.name;
    info.length = static_cast<float>(length);
    info.speed = s.speed;
    info.loop = s.loop;
    // A clip of no length is done as soon as it has played once.
    info.normalizedTime = length > 0 ? static_cast<float>(time_ / length) : (fresh_ ? 0.0f : 1.0f);
    return info;
}

const std::vector<AnimationClip>& Animator::Clips() const {
    EnsureLoaded();
    return controller_ ? controller_->Clips() : kNoClips;
}

float Animator::ClipLength(std::string_view clipName) const {
    EnsureLoaded();
    return controller_ ? controller_->ClipLength(clipName) : 0.0f;
}

// Tells an update whether it may continue after game code ran. The epoch differs once a state was
// entered in the meantime, in which case the caller's clip, times and state no longer describe
// what is playing.
bool Animator::StillPlaying(std::uint64_t epoch) const {
    return IsAlive() && gameObject().IsAlive() && IsActiveAndEnabled() && epoch == epoch_;
}

void Animator::Advance(float deltaSeconds) {
    if (!controller_ || state_ < 0) return;
    // An event may swap the controller: keep this one alive for the whole update.
    const std::shared_ptr<const AnimatorController> c = controller_;
    // Done before the time step, so the new state is the one that receives this frame's time,
    // starting from its entry time.
    if (pendingState_ >= 0) {
        Enter(pendingState_, pendingTime_);
        pendingState_ = -1;
    }
    const AnimatorState& state = c->States()[static_cast<std::size_t>(state_)];
    const double length = Length();
    double step = static_cast<double>(deltaSeconds) * speed * state.speed;
    // Written as a negated test so that NaN becomes 0 as well as negative steps. Time therefore
    // never runs backwards: a speed of -1 holds the state still.
    if (!(step > 0)) step = 0;
    const double from = time_;
    // Copied before fresh_ is cleared below, since both the event window and the exit-time test
    // need to know that this is the first step after entry.
    const bool includeStart = fresh_;
    time_ += step;
    // Read after a waiting Play was entered, so that a later difference can come only from what
    // the events did.
    const std::uint64_t epoch = epoch_;
    // Frozen time (a time scale of 0) fires nothing, not even the events at the entry time.
    if (step > 0 || length <= 0) {
        // A clip of no length gets here even with a step of 0. Clearing the flag makes its events
        // at time 0 fire on the first update and not on the following ones.
        fresh_ = false;
        if (state.clip >= 0)
            FireEvents(c->Clips()[static_cast<std::size_t>(state.clip)], state.loop, from, time_, includeStart,
                       epoch);
        if (!StillPlaying(epoch)) return;
    }

    // Without a length the state counts as going from 0 to 1 on its first update and staying at 1
    // afterwards. A looping state with an exit time of 1 thus passes it once.
    const double prevN = length > 0 ? from / length : (includeStart ? 0.0 : 1.0);
    const double n = length > 0 ? time_ / length : 1.0;
    // Any-state transitions first, then the current state's, each in the order written.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : c->Transitions()) {
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            if (t.from == -1 && t.to == state_ && !t.canTransitionToSelf) continue;
            // Exit time and conditions must hold in the same update. If a looping state passes its
            // exit time while a condition fails, the transition waits for the next loop; a state
            // that does not loop stays past it and can leave as soon as the conditions hold.
            if (t.exitTime && !ExitTimeReached(t, state.loop, prevN, n)) continue;
            if (!ConditionsHold(t)) continue;
            // Uses up the triggers named by the transition being taken. Triggers that only other
            // transitions name stay set.
            for (const TransitionCondition& cond : t.conditions)
                if (c->Parameters()[static_cast<std::size_t>(cond.parameter)].type == ParameterType::Trigger)
                    params_[static_cast<std::size_t>(cond.parameter)] = 0;
            // The new state starts at 0, and time left over beyond the exit point is not carried
            // into it.
            Enter(t.to, 0);
            return;
        }
    }
}

// Without looping, being at or past the exit time is enough. With looping it must be crossed in
// this step. For an exit time of 0.75, going from 1.7 to 1.8 raises the count from 1 to 2 and is a
// pass; going from 0.8 to 1.2 leaves it at 1 and is not.
bool Animator::ExitTimeReached(const AnimatorTransition& t, bool loop, double prevN, double n) {
    const double e = *t.exitTime;
    if (!loop) return n >= e;
    // A looping state reaches its exit time once per loop: count the passes of e, e + 1, e + 2...
    auto passes = [e](double x) { return x >= e ? std::floor(x - e) + 1 : 0.0; };
    return passes(n) > passes(prevN);
}

// Each condition must hold, so an empty list passes and leaves the decision to the exit time.
// Equals and NotEqual compare floats exactly.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& cond : t.conditions) {
        const float v = params_[static_cast<std::size_t>(cond.parameter)];
        bool ok = false;
        switch (cond.mode) {
            case ConditionMode::If: ok = v != 0; break;
            case ConditionMode::IfNot: ok = v == 0; break;
            case ConditionMode::Greater: ok = v > cond.threshold; break;
            case ConditionMode::Less: ok = v < cond.threshold; break;
            case ConditionMode::Equals: ok = v == cond.threshold; break;
            case ConditionMode::NotEqual: ok = v != cond.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::FireEvents(const AnimationClip& clip, bool loop, double from, double to, bool includeStart,
                          std::uint64_t epoch) {
    if (clip.events.empty()) return;
    // The window leaves out its start and includes its end, so an event on the border of two
    // updates fires once. With steps 0 to 0.5 and 0.5 to 1, an event at 0.5 belongs to the first.
    // Just after entry the start is included too, or an event at the entry time would be lost.
    auto due = [&](double at) { return (at > from || (includeStart && at >= from)) && at <= to; };
    if (!loop || clip.length <= 0) {
        for (const AnimationEvent& e : clip.events) {
            if (!due(e.time)) continue;
            FireEvent(clip, e);
            if (!StillPlaying(epoch)) return;
        }
        return;
    }
    const double length = clip.length;
    // Time is not wrapped, so each loop the step touches is visited with the event times shifted
    // by whole lengths. For a length of 2 and a step from 1.5 to 4.5, loops 0 to 2 are tried, and
    // an event at 1 fires once, at 3.
    double first = std::floor(from / length);
    const double last = std::floor(to / length);
    // Drops the oldest loops and keeps the latest, so the events nearest the current time still
    // fire. With loops 0 to 500, the walk starts at 436.
    if (last - first > kMaxLoopsPerUpdate) first = last - kMaxLoopsPerUpdate;
    for (double k = first; k <= last; ++k) {
        for (const AnimationEvent& e : clip.events) {
            if (!due(k * length + e.time)) continue;
            FireEvent(clip, e);
            if (!StillPlaying(epoch)) return;
        }
    }
}

void Animator::FireEvent(const AnimationClip& clip, const AnimationEvent& event) {
    GameObject& object = gameObject();
    bool received = false;
    // Components added by a receiver wait for the next event.
    const std::size_t count = object.Components().size();
    // The list is read afresh on each round because a receiver may add or remove components. The
    // second bound covers a list that became shorter than the count taken before.
    for (std::size_t i = 0; i < count && i < object.Components().size(); ++i) {
        Component* target = object.Components()[i].get();
        const ComponentType* type = target->Type();
        if (!target->IsAlive() || !type) continue;
        // The method of the event's kind first; a method of the other kind still receives the event
        // (a zero-argument one ignores the argument, one that takes an argument gets its default).
        static const nlohmann::json kNoArgument;
        auto plain = type->methods.find(event.method);
        auto withArg = type->methodsWithArg.find(event.method);
        const bool hasPlain = plain != type->methods.end(), hasArg = withArg != type->methodsWithArg.end();
        if (!hasPlain && !hasArg) continue;
        received = true;
        if (hasArg && (event.argument || !hasPlain)) {
            const nlohmann::json& arg = event.argument ? *event.argument : kNoArgument;
            Call(event, object, *target, [&] { withArg->second(*target, arg); });
        } else {
            Call(event, object, *target, [&] { plain->second(*target); });
        }
        // A receiver may have destroyed the object, and the components after it must then not be
        // called.
        if (!object.IsAlive()) return;
    }
    if (received) return;
    // Logged once per animator, clip and method, not on every pass.
    const std::size_t index = static_cast<std::size_t>(clip.firstEventIndex) +
                              static_cast<std::size_t>(&event - clip.events.data());
    // The index is the clip's first number plus the event's offset, so event must refer to the
    // element inside clip.events and not to a copy. With a first number of 3, the clip's second
    // event uses flag 4.
    if (index >= warned_.size() || warned_[index]) return;
    for (std::size_t j = 0; j < clip.events.size(); ++j)
        if (clip.events[j].method == event.method) warned_[static_cast<std::size_t>(clip.firstEventIndex) + j] = true;
    Log::Error("Animator '" + object.Name() + "': no component on the object has the method '" + event.method +
               "' called by an event of clip '" + clip.name + "'");
}

}  // namespace eng
