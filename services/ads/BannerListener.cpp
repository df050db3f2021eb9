/*
 * Turns the ad manager's banner state into a pixel size and an anchor and hands both to the
 * virtual BannerUpdated. Enabling reports the present state once and then subscribes to three ad
 * manager events, each of which leads back to UpdateBannerPanel. Disabling removes the same three
 * bindings.
 */
#include "services/ads/BannerListener.h"

#include "services/ads/AdsManager.h"

namespace Quillo::ADS::Core {

void BannerListener::BannerUpdated(eng::Vector2 /*size*/, eng::Vector2 /*anchor*/) {}

void BannerListener::UpdateBannerPanel() {
    if (AdsManager::GetBannerVisible())
        BannerUpdated(AdsManager::GetBannerSizeInPX(), GetAnchor(AdsManager::GetAdPos()));
    else
        BannerUpdated({0, 0}, GetAnchor(eng::BannerPosition::BottomCenter));
}

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top, so TopRight
// gives {1, 1}. A position without a case falls back to the bottom left corner.
eng::Vector2 BannerListener::GetAnchor(eng::BannerPosition position) {
    switch (position) {
        case eng::BannerPosition::TopCenter:
            return {0.5f, 1};
        case eng::BannerPosition::TopLeft:
            return {0, 1};
        case eng::BannerPosition::TopRight:
            return {1, 1};
        case eng::BannerPosition::BottomCenter:
            return {0.5f, 0};
        case eng::BannerPosition::BottomLeft:
            return {0, 0};
        case eng::BannerPosition::BottomRight:
            return {1, 0};
        default:
            return {0, 0};
    }
}

void BannerListener::AdsEnabledChanged(bool /*allowed*/) {
    UpdateBannerPanel();
}

void BannerListener::OnEnable() {
    // Changes made while the component was disabled raised no call here, so the state is read once
    // now.
    UpdateBannerPanel();
    AdsManager::OnAdsEnabled() += eng::Bind(this, &BannerListener::AdsEnabledChanged);
    AdsManager::OnBannerHidden() += eng::Bind(this, &BannerListener::UpdateBannerPanel);
    AdsManager::OnBannerShown() += eng::Bind(this, &BannerListener::UpdateBannerPanel);
}

void BannerListener::OnDisable() {
    AdsManager::OnAdsEnabled() -= eng::Bind(this, &BannerListener::AdsEnabledChanged);
    AdsManager::OnBannerHidden() -= eng::Bind(this, &BannerListener::UpdateBannerPanel);
    AdsManager::OnBannerShown() -= eng::Bind(this, &BannerListener::UpdateBannerPanel);
}

}  // namespace Quillo::ADS::Core
