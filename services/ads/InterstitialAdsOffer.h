#pragma once
// The game's interstitial offer: every change of scene but those leaving the launch, splash, push and
// rating scenes.
#include <set>
#include <string>

#include "services/ads/InterstitialAdsBaseOffer.h"

namespace Quillo::SceneManagement {

class InterstitialAdsOffer : public ADS::Core::InterstitialAdsBaseOffer {
public:
    InterstitialAdsOffer();
    std::set<std::string> ScenesList() override { return not_allowed_interstitial; }

    std::set<std::string> not_allowed_interstitial;
};

}  // namespace Quillo::SceneManagement
