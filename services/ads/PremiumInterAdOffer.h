#pragma once
// The game's promotional interstitial offer. Its list is empty, so the loader never registers it.
#include <set>
#include <string>

#include "services/ads/PremiumInterAdBaseOffer.h"

namespace Quillo::SceneManagement {

class PremiumInterAdOffer : public ADS::PremiumInterAdBaseOffer {
public:
    std::set<std::string> ScenesList() override { return showInterAfterScenes; }

    std::set<std::string> showInterAfterScenes;
};

}  // namespace Quillo::SceneManagement
