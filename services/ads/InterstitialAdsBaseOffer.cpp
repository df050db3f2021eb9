/*
 * Answers a change of scene by asking the ad manager to start an interstitial, and reports
 * ShowWithAds only when one started.
 */
#include "services/ads/InterstitialAdsBaseOffer.h"

#include "framework/scenes/SceneLoaderBase.h"
#include "services/ads/AdsManager.h"

namespace Quillo::ADS::Core {

using SceneManagement::OfferReply;

bool InterstitialAdsBaseOffer::CanBeShown(const std::string& current_scene) {
    if (current_scene == SceneManagement::SceneLoaderBase::zero_scene) return false;
    // The list excludes: when it is empty, every scene except zero_scene passes.
    return !ScenesList().contains(current_scene);
}

void InterstitialAdsBaseOffer::OnShow(const std::string& /*current_scene*/) {}

OfferReply InterstitialAdsBaseOffer::TryShow(const std::string& current_scene,
                                             const std::string& /*target_scene*/) {
    // The scene test short-circuits, so ShowInternal is not called for a barred scene. Failure of
    // either gives Skipped, without OnShow.
    if (!CanBeShown(current_scene) ||
        !AdsManager::ShowInternal(eng::AdFormat::Interstitial, AdsManager::current()))
        return OfferReply::Skipped;
    OnShow(current_scene);
    return OfferReply::ShowWithAds;
}

}  // namespace Quillo::ADS::Core
