#pragma once
// The game's rating offer: after the forest feeding game and the beach ice-cream bar.
#include <set>
#include <string>

#include "services/rateme/RataMeBaseOffer.h"

namespace RateMePlugin {

class RateMeOffer : public RataMeBaseOffer {
public:
    RateMeOffer();
    std::string OfferScene() override;
    std::set<std::string> ScenesList() override { return rate_me_after_end; }

    std::set<std::string> rate_me_after_end;
};

}  // namespace RateMePlugin
