/*
 * Turns a JSON document into an animator controller whose parts refer to each other by index
 * instead of by name. Clips and parameters are read before the states and transitions that name
 * them, and states before the transitions between them, so each name can be looked up as it is
 * met. A faulty entry is logged with the file's name and in most cases left out while the rest is
 * still read. The lookups at the end serve both this parsing and the animators at run time, and
 * give -1 for an unknown name.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Carries the file name for log messages and reads JSON members leniently: one that is missing or
// of the wrong type gives the fallback instead of throwing.
class Parser {
public:
    explicit Parser(std::string_view file) : file_(file) {}

    void Problem(const std::string& what) { Log::Error("Animator controller " + file_ + ": " + what); }

    static std::string Text(const nlohmann::json& j, const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    static float Number(const nlohmann::json& j, const char* key, float fallback) {
        auto it = j.find(key);
        return it != j.end() && it->is_number() ? it->get<float>() : fallback;
    }
    static bool Flag(const nlohmann::json& j, const char* key, bool fallback) {
        auto it = j.find(key);
        return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
    }
    // Null when the member is missing or not an array, which makes callers skip that section
    // without a message. The pointer leads into the document and is valid as long as that is.
    static const nlohmann::json* List(const nlohmann::json& doc, const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_array() ? &*it : nullptr;
    }

    std::string file_;
};

std::optional<ParameterType> ParameterTypeOf(const std::string& s) {
    if (s == "trigger") return ParameterType::Trigger;
    if (s == "bool") return ParameterType::Bool;
    if (s == "int") return ParameterType::Int;
    if (s == "float") return ParameterType::Float;
    return std::nullopt;
}

// Names must match exactly, including case. An unknown one gives no value, which makes Parse
// reject the condition.
std::optional<ConditionMode> ConditionModeOf(const std::string& s) {
    if (s == "if") return ConditionMode::If;
    if (s == "ifNot") return ConditionMode::IfNot;
    if (s == "greater") return ConditionMode::Greater;
    if (s == "less") return ConditionMode::Less;
    if (s == "equals") return ConditionMode::Equals;
    if (s == "notEqual") return ConditionMode::NotEqual;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& doc,
                                                                   std::string_view file) {
    auto c = std::make_shared<AnimatorController>();
    Parser p(file);
    if (!doc.is_object()) {
        p.Problem("expected an object with \"clips\", \"parameters\", \"states\" and \"transitions\"");
        // Even a document of the wrong shape yields a controller object, with no clips, parameters
        // or states, rather than null.
        return c;
    }

    if (const auto* clips = Parser::List(doc, "clips")) {
        for (const auto& j : *clips) {
            AnimationClip clip;
            clip.name = j.is_object() ? Parser::Text(j, "name") : std::string();
            if (clip.name.empty()) {
                p.Problem("a clip needs a \"name\"");
                continue;
            }
            // A negative length becomes 0. The clamp of event times below relies on this, as its
            // upper bound must not lie under its lower one.
            clip.length = std::max(0.0f, Parser::Number(j, "length", 0));
            clip.loop = Parser::Flag(j, "loop", false);
            if (const auto* events = Parser::List(j, "events")) {
                for (const auto& e : *events) {
                    AnimationEvent ev;
                    ev.method = e.is_object() ? Parser::Text(e, "method") : std::string();
                    if (ev.method.empty()) {
                        p.Problem("an event of clip '" + clip.name + "' needs a \"method\"");
                        continue;
                    }
                    // Keeps the event within the clip, where playback can reach it: a time of 1.5
                    // in a clip of length 1 becomes 1.
                    ev.time = std::clamp(Parser::Number(e, "time", 0), 0.0f, clip.length);
                    if (auto a = e.find("argument"); a != e.end()) ev.argument = *a;
                    clip.events.push_back(std::move(ev));
                }
            }
            // Playback fires events in list order, so they must be sorted by time. The stable sort
            // keeps events at the same time in the order of the file.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            // Numbers events across the whole controller. If the first clip has 3 events and the
            // second has 2, they start at 0 and 3, and the count ends at 5. Rejected events are
            // not counted.
            clip.firstEventIndex = c->eventCount_;
            c->eventCount_ += static_cast<int>(clip.events.size());
            c->clips_.push_back(std::move(clip));
        }
    }

    if (const auto* params = Parser::List(doc, "parameters")) {
        for (const auto& j : *params) {
            AnimatorParameter param;
            param.name = j.is_object() ? Parser::Text(j, "name") : std::string();
            const auto type = j.is_object() ? ParameterTypeOf(Parser::Text(j, "type")) : std::nullopt;
            if (param.name.empty() || !type) {
                p.Problem("a parameter needs a \"name\" and a \"type\" (trigger, bool, int or float)");
                continue;
            }
            param.type = *type;
            if (auto d = j.find("default"); d != j.end()) {
                if (d->is_boolean()) param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
                else if (d->is_number()) param.defaultValue = d->get<float>();
            }
            // A trigger starts unset whatever default the document gives, so no transition finds
            // it already fired.
            if (param.type == ParameterType::Trigger) param.defaultValue = 0;
            c->parameters_.push_back(std::move(param));
        }
    }

    if (const auto* states = Parser::List(doc, "states")) {
        for (const auto& j : *states) {
            AnimatorState state;
            // "name" alone is a state playing the clip of the same name.
            if (j.is_string()) state.name = j.get<std::string>();
            else if (j.is_object()) state.name = Parser::Text(j, "name");
            if (state.name.empty()) {
                p.Problem("a state needs a \"name\"");
                continue;
            }
            // An explicit "clip" wins, and otherwise the state's own name is tried. A "clip" that
            // is not a string reads as empty text and ends up reported as unknown.
            const std::string clipName = j.is_object() && j.contains("clip") ? Parser::Text(j, "clip") : state.name;
            state.clip = c->FindClip(clipName);
            // Logged only when the clip was asked for by name. A state without one is allowed: it
            // is kept with clip -1 and plays with a length of 0.
            if (state.clip < 0 && j.is_object() && j.contains("clip"))
                p.Problem("state '" + state.name + "' plays the unknown clip '" + clipName + "'");
            // The clip's setting is the default, which a "loop" on the state overrides in either
            // direction.
            state.loop = state.clip >= 0 && c->clips_[static_cast<std::size_t>(state.clip)].loop;
            if (j.is_object()) {
                state.speed = Parser::Number(j, "speed", 1);
                state.loop = Parser::Flag(j, "loop", state.loop);
            }
            c->states_.push_back(std::move(state));
        }
    }
    if (c->states_.empty()) p.Problem("the controller has no states");

    const std::string defaultName = Parser::Text(doc, "defaultState");
    // With no name given, the first state is the default. The value is -1 only when there are no
    // states, and an animator then stays without a current state.
    c->defaultState_ = defaultName.empty() ? (c->states_.empty() ? -1 : 0) : c->FindState(defaultName);
    if (!defaultName.empty() && c->defaultState_ < 0) {
        p.Problem("unknown default state '" + defaultName + "'");
        c->defaultState_ = c->states_.empty() ? -1 : 0;
    }

    if (const auto* transitions = Parser::List(doc, "transitions")) {
        for (const auto& j : *transitions) {
            if (!j.is_object()) {
                p.Problem("a transition must be an object");
                continue;
            }
            AnimatorTransition t;
            const std::string from = Parser::Text(j, "from");
            const std::string to = Parser::Text(j, "to");
            t.from = from.empty() || from == "*" ? -1 : c->FindState(from);
            t.to = c->FindState(to);
            // In t.from, -1 means any state, but FindState also returns -1 for an unknown name.
            // The text has to be checked again here, or a misspelt source would turn into a
            // transition from everywhere.
            if ((!from.empty() && from != "*" && t.from < 0) || t.to < 0) {
                p.Problem("transition '" + (from.empty() ? std::string("*") : from) + "' -> '" + to +
                          "' names an unknown state");
                continue;
            }
            if (auto e = j.find("exitTime"); e != j.end() && e->is_number()) t.exitTime = e->get<float>();
            t.canTransitionToSelf = Parser::Flag(j, "canTransitionToSelf", true);
            bool ok = true;
            if (const auto* conditions = Parser::List(j, "conditions")) {
                for (const auto& cj : *conditions) {
                    TransitionCondition cond;
                    const std::string name = cj.is_object() ? Parser::Text(cj, "parameter") : std::string();
                    cond.parameter = c->FindParameter(name);
                    // Stored parameters have non-empty names, so a condition that is not an object
                    // fails here as well. Below this point cj is known to be an object.
                    if (cond.parameter < 0) {
                        p.Problem("a condition names the unknown parameter '" + name + "'");
                        ok = false;
                        break;
                    }
                    const auto& param = c->parameters_[static_cast<std::size_t>(cond.parameter)];
                    // Without a "mode" the parameter's type decides: a trigger or bool must be
                    // set, a bool with "value" false must be unset, and a number must equal the
                    // threshold. An int condition with just a threshold of 3 holds at exactly 3.
                    std::optional<ConditionMode> mode = ConditionMode::If;
                    if (cj.contains("mode")) mode = ConditionModeOf(Parser::Text(cj, "mode"));
                    else if (param.type == ParameterType::Bool && !Parser::Flag(cj, "value", true))
                        mode = ConditionMode::IfNot;
                    else if (param.type == ParameterType::Int || param.type == ParameterType::Float)
                        mode = ConditionMode::Equals;
                    if (!mode) {
                        p.Problem("a condition on '" + name + "' has an unknown mode");
                        ok = false;
                        break;
                    }
                    cond.mode = *mode;
                    cond.threshold = Parser::Number(cj, "threshold", 0);
                    t.conditions.push_back(cond);
                }
            }
            // One bad condition drops the whole transition. Keeping it without that condition
            // would let it be taken more easily than the document says.
            if (!ok) continue;
            // An empty condition list counts as fulfilled, so without an exit time such a
            // transition would be taken at the first chance.
            if (t.conditions.empty() && !t.exitTime) {
                p.Problem("transition to '" + to + "' has neither conditions nor an exit time");
                continue;
            }
            c->transitions_.push_back(std::move(t));
        }
    }
    return c;
}

// Searches in file order, so of two states with the same name the first is found. Parameters and
// clips are looked up the same way.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Parse stores a result of -1 in a state as it is, where it means that the state has no clip.
int AnimatorController::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives 0 both for an unknown clip and for one whose length is 0; FindClip tells the two apart.
float AnimatorController::ClipLength(std::string_view name) const {
    const int i = FindClip(name);
    return i < 0 ? 0.0f : clips_[static_cast<std::size_t>(i)].length;
}

}  // namespace eng
