/*
 * Answers a change of scene with an interstitial from the promo ad manager. Here the list
 * includes: a scene absent from it is skipped.
 */
#include "services/ads/PremiumInterAdBaseOffer.h"

#include "framework/scenes/SceneLoaderBase.h"
#include "services/ads/AdsManager.h"

namespace Quillo::ADS {

using SceneManagement::OfferReply;

bool PremiumInterAdBaseOffer::CanBeShown(const std::string& current_scene) {
    if (current_scene == SceneManagement::SceneLoaderBase::zero_scene) return false;
    // While AllowAdditionalAd is true this offer stands back, even for a listed scene.
    if (Core::AdsInterop::AllowAdditionalAd()) return false;
    return ScenesList().contains(current_scene);
}

void PremiumInterAdBaseOffer::OnShow(const std::string& /*current_scene*/) {}

OfferReply PremiumInterAdBaseOffer::TryShow(const std::string& current_scene,
                                            const std::string& /*target_scene*/) {
    // ShowInternal runs only after the scene test passes, and OnShow only after an ad has started.
    if (!CanBeShown(current_scene) ||
        !AdsManager::ShowInternal(eng::AdFormat::Interstitial, AdsManager::promo()))
        return OfferReply::Skipped;
    OnShow(current_scene);
    return OfferReply::ShowWithAds;
}

}  // namespace Quillo::ADS
