#include "services/ads/SmallBannerAdLifecycle.h"

#include "engine/scene/GameObject.h"

namespace Quillo::ADS::Core {

void SmallBannerAdLifecycle::TakeOver(BaseBannerLifecycle* predecessor) {
    overridedPositionForScene = eng::BannerPosition::Undefined;
    if (predecessor && predecessor != this) {
        ServiceFade::RemoveReceiver(predecessor);
        visibleNow = predecessor->visibleNow;
        shouldVisible = predecessor->shouldVisible;
        overridedVisibleForScene = predecessor->overridedVisibleForScene;
        overridedPositionForScene = predecessor->overridedPositionForScene;
        // The predecessor's place in the overlay stack passes on with its state; it is no longer needed.
        OrderedViewsManager::RemoveView(predecessor);
        eng::Destroy(predecessor);
        AdsManager::smallBannerLifecycle(this);
        if (shouldVisible && EnabledCheck()) OrderedViewsManager::AddView(this, GetVisibleOrder());
    }
    ServiceFade::AddReceiver(this);
    Debug("with system linked");
}

}  // namespace Quillo::ADS::Core
