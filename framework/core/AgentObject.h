#pragma once
// The base of single-instance services. T is the service class itself. The first component of T to be
// created becomes the agent; a later one destroys itself (the component only, not its object).
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "framework/core/ServiceContainer.h"

namespace Quillo {

// Refuses to destroy the service root; the static forms of AgentObject use it.
void DestroyServiceObject(eng::GameObject* obj, float delay);

template <class T>
class AgentObject : public eng::Component {
public:
    // Subclasses put their own creation step in AgentAwake, which runs only on the agent.
    void Awake() final {
        if (agent_ && agent_.Get() != static_cast<T*>(this)) {
            eng::Destroy(this);
            return;
        }
        agent_ = static_cast<T*>(this);
        AgentAwake();
    }
    void OnDestroy() final {
        const bool was = agent_.GetHandle() == GetHandle();
        AgentDestroy(was);
        if (was) agent_.Reset();
    }

    // The live agent of T, or null. Held as a handle, not owned.
    static T* Agent() { return agent_.Get(); }
    static bool HasAgent() { return static_cast<bool>(agent_); }

    // Makes the agent on the service root when T has none.
    static T* CheckAgent() {
        if (!agent_) ServiceContainer::AddComponent<T>();
        return agent_.Get();
    }
    // Makes the agent from the template at `path` when T has none; false (and a warning) without it.
    static bool CheckAgent(std::string_view path) { return CheckFromTemplate(path, false, false); }
    static bool CheckUIAgent(std::string_view path, bool first) {
        return CheckFromTemplate(path, true, first);
    }

    static void Destroy(eng::GameObject* obj) { DestroyServiceObject(obj, 0); }
    static void Destroy(eng::GameObject* obj, float delay) { DestroyServiceObject(obj, delay); }

    bool IsAgent() const { return agent_.GetHandle() == GetHandle(); }

protected:
    // For services that hand the agent role on (a newer message box takes over from an older one):
    // the next component of T to be created becomes the agent, or `next` becomes it now.
    static void ReleaseAgent() { agent_.Reset(); }
    static void MakeAgent(T* next) { agent_ = next; }

    virtual void AgentAwake() {}
    virtual void AgentDestroy(bool /*wasAgent*/) {}

private:
    static bool CheckFromTemplate(std::string_view path, bool ui, bool first) {
        if (agent_) return true;
        const eng::GameObject* prototype = eng::Engine::Current().Templates().Get(path);
        if (!prototype) {
            eng::Log::Warning(eng::FullTypeName<T>() + ": Prefab not found to path " + std::string(path));
            return false;
        }
        if (ui)
            ServiceContainer::InstantiateUI(prototype, first);
        else
            ServiceContainer::Instantiate(prototype);
        return static_cast<bool>(agent_);
    }

    static inline eng::Ref<T> agent_;
};

}  // namespace Quillo
