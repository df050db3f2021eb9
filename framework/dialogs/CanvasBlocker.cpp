/*
 * Turns its own enabling, disabling and clicks into static events shared by all blockers, whose
 * listeners therefore stay attached until they leave or ResetForNewRun clears them.
 */
#include "framework/dialogs/CanvasBlocker.h"

namespace Quillo {

void CanvasBlocker::OnEnable() {
    if (!OnCanvasLocked.Empty()) OnCanvasLocked.Raise(true);
}

void CanvasBlocker::OnDisable() {
    if (!OnCanvasLocked.Empty()) OnCanvasLocked.Raise(false);
}

void CanvasBlocker::OnPointerClick(eng::PointerEventData&) {
    if (!OnClick.Empty()) OnClick.Raise();
}

void CanvasBlocker::ResetForNewRun() {
    OnCanvasLocked.Clear();
    OnClick.Clear();
}

}  // namespace Quillo
