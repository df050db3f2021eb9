#pragma once
// Watches a set of keys (from the start Escape, the device's back key) and reports presses to its
// subscribers, never while a scene transition runs.
#include <list>

#include "framework/core/AgentObject.h"
#include "framework/core/ApplicationEventAgent.h"
#include "framework/core/SafeEvent.h"

namespace Quillo {

class KeyListener : public AgentObject<KeyListener> {
public:
    static constexpr int Escape = 27;

    // Adding makes the agent and enables it; removing the last handler disables it.
    static const AgentEventProxy<int> OnKeyPressed;
    // Watches the key (no duplicates); `on_pressed`, when given, is subscribed as with OnKeyPressed.
    static void AddKey(int key, eng::Delegate<int> on_pressed = {});
    static void RemoveKey(int key);
    static const std::list<int>& keys_to_check() { return keys_; }

    // Whether a scene transition runs; installed by the scene loader (none: never).
    static inline bool (*isLoadingLevel)() = nullptr;

    void Update() override;

    static void ResetForNewRun();

protected:
    void AgentAwake() override;

private:
    static void Add(eng::Delegate<int> h);
    static void Remove(const eng::Delegate<int>& h);
    static inline std::unique_ptr<SafeEvent<int>> on_key_pressed_;
    static inline std::list<int> keys_{Escape};
};

}  // namespace Quillo
