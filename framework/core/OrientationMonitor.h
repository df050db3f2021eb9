#pragma once
// Reports turns of the screen between landscape and portrait. Only a build that may turn to both
// watches at all; in a landscape-only build subscriptions are ignored and the service never exists.
#include <memory>

#include "framework/core/AgentObject.h"
#include "framework/core/ApplicationEventAgent.h"
#include "framework/core/SafeEvent.h"

namespace Quillo {

class OrientationMonitor : public AgentObject<OrientationMonitor> {
public:
    // Adding makes the agent and enables its per-frame check; removing the last handler disables it.
    static const AgentEventProxy<> OnOrientationChanged;

    // Makes sure the agent exists; whether the screen was landscape at the last check.
    static bool IsLandscape();
    // Whether the screen is landscape (left or right) now.
    static bool CheckLandscapeOrientation();

    void Update() override;

    static void ResetForNewRun();

protected:
    void AgentAwake() override;

private:
    static void Add(eng::Delegate<> h);
    static void Remove(const eng::Delegate<>& h);
    static bool MayTurnBothWays();

    static inline std::unique_ptr<SafeEvent<>> changed_;
    bool landscape_ = false;
};

}  // namespace Quillo
