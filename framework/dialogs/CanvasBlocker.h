#pragma once
// A background that swallows clicks (so they reach nothing behind it) and reports them, and its own
// enabling and disabling, to whoever listens.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Quillo {

class CanvasBlocker : public eng::Component, public eng::IPointerClickHandler {
public:
    // true when a blocker is enabled, false when one is disabled.
    static inline eng::Event<bool> OnCanvasLocked;
    static inline eng::Event<> OnClick;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(eng::PointerEventData& data) override;

    static void ResetForNewRun();
};

namespace Linker {
// Kept so that older scenes that name this type still load; behaves as its base.
class CanvasBlocker : public Quillo::CanvasBlocker {};
}  // namespace Linker

}  // namespace Quillo
