#pragma once
// A component that records its hooks into a shared journal and runs optional actions in them.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace probe {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public eng::Component {
public:
    std::string label;  // defaults to the object's name
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    void Note(const char* hook) { Journal().push_back(Name() + "." + hook); }
    std::string Name() const { return label.empty() ? gameObject().Name() : label; }

    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

    // Set before the component is added: applied to the next Probe made.
    static inline std::function<void(Probe&)> nextAwake;

private:
    void Run(const char* hook, const std::function<void(Probe&)>& fn) {
        Note(hook);
        if (std::string(hook) == "Awake" && nextAwake) {
            auto f = std::move(nextAwake);
            nextAwake = nullptr;
            f(*this);
        }
        if (fn) fn(*this);
    }
};

inline void Register(eng::Engine& e) {
    e.Types().Add<Probe>("Probe").Field("label", &Probe::label);
}

// Journal entries that start with a prefix, in order.
inline std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

}  // namespace probe
