#pragma once
// An event whose listeners can be written in scene data (object, component type, method name,
// optional argument) as well as added at run time. Data-bound listeners run first.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

namespace eng {

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  // registered type name
    std::string method;
    nlohmann::json argument;  // null: the zero-argument method
};

// Calls one data-bound listener; false (logged) when the target, component or method is missing.
bool InvokePersistentCall(const PersistentCall& call);

template <class... Args>
class SceneEvent {
public:
    std::vector<PersistentCall> persistent;

    void AddListener(Delegate<Args...> listener) { runtime_.Add(std::move(listener)); }
    void RemoveListener(const Delegate<Args...>& listener) { runtime_.Remove(listener); }
    // Removes the run-time listeners; the data-bound ones stay.
    void RemoveAllListeners() { runtime_.Clear(); }
    std::size_t ListenerCount() const { return runtime_.Count() + persistent.size(); }

    // Every listener runs; one that throws is logged and the next one still runs.
    void Invoke(Args... args) const {
        for (const PersistentCall& call : persistent) {
            try {
                InvokePersistentCall(call);
            } catch (...) {
                ReportCurrentException("SceneEvent " + call.component + "." + call.method);
            }
        }
        runtime_.RaiseIsolated("SceneEvent", args...);
    }

private:
    Event<Args...> runtime_;
};

namespace detail {
template <class... Args>
struct RecordFields<SceneEvent<Args...>> {
    // [{"target": {"path": "a/b"}, "component": "Type", "method": "Name", "argument": 3}, ...]
    static std::string Read(SceneEvent<Args...>& ev, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_array()) return KindError("list of listeners", j);
        ev.persistent.clear();
        for (const auto& entry : j) {
            if (!entry.is_object() || !entry.contains("method") || !entry["method"].is_string() ||
                !entry.contains("component") || !entry["component"].is_string())
                return "a listener needs \"target\", \"component\" and \"method\"";
            PersistentCall call;
            std::string error;
            GameObject* target = ctx.ResolveObject(entry.value("target", nlohmann::json()), error);
            if (!target) return error.empty() ? "a listener needs a target" : error;
            call.target = target;
            call.component = entry["component"].get<std::string>();
            call.method = entry["method"].get<std::string>();
            call.argument = entry.value("argument", nlohmann::json());
            ev.persistent.push_back(std::move(call));
        }
        return {};
    }
    static void Copy(SceneEvent<Args...>& dst, const SceneEvent<Args...>& src, FieldContext& ctx) {
        dst.persistent = src.persistent;
        for (auto& call : dst.persistent)
            if (GameObject* t = call.target.Get()) call.target = ctx.Remap(t);
    }
};
}  // namespace detail

}  // namespace eng
