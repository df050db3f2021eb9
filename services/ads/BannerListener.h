#pragma once
// A scene component told the banner's area: its size in pixels and the anchor of its position, or zero
// size when no banner is shown. It follows the ad manager's banner events while enabled.
#include "engine/core/Math.h"
#include "engine/platform/AdSdk.h"
#include "engine/scene/Component.h"

namespace Quillo::ADS::Core {

class BannerListener : public eng::Component {
public:
    // `size` in pixels; `anchor` from GetAnchor (0..1 across the screen). Base: nothing.
    virtual void BannerUpdated(eng::Vector2 size, eng::Vector2 anchor);

    // Tells BannerUpdated the banner's area now.
    void UpdateBannerPanel();
    static eng::Vector2 GetAnchor(eng::BannerPosition position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AdsEnabledChanged(bool allowed);
};

}  // namespace Quillo::ADS::Core
