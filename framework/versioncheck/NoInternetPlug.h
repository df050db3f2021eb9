#pragma once
// Covers a control while the device is offline: the plug object is shown exactly while the internet
// is not reachable, checked when enabled and then every second of game time.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Quillo {

class NoInternetPlug : public eng::Component, public eng::IPointerDownHandler {
public:
    eng::Ref<eng::GameObject> plug;    // held as a handle
    bool forAssetBundlesOnly = false;  // only while asset bundles are switched on in the settings record
    eng::RoutineHandle action;         // the running repeat, bound to the current scene

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    // While offline, a press selects this object in the event system.
    void OnPointerDown(eng::PointerEventData& eventData) override;
};

}  // namespace Quillo
