/*
 * Show picks one of two scene events by its flag and invokes it only if it has listeners.
 */
#include "framework/widgets/ExternalLinkComponent.h"

namespace Quillo {

void ExternalLinkComponent::Show(bool visible) {
    const eng::SceneEvent<>& event = visible ? OnExternalLinkShow : OnExternalLinkHide;
    if (event.ListenerCount() > 0) event.Invoke();
}

}  // namespace Quillo
