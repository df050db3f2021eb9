/*
 * Fills the set of scene names after which the rating is offered, and names the scene that shows
 * the offer.
 */
#include "services/rateme/RateMeOffer.h"

#include "framework/scenes/SceneLoader.h"

namespace RateMePlugin {

using Quillo::Scenes;

RateMeOffer::RateMeOffer() {
    for (Scenes s : {Scenes::ForestFeeding, Scenes::BeachSorter})
        rate_me_after_end.insert(std::string(Quillo::SceneName(s)));
}

std::string RateMeOffer::OfferScene() {
    return std::string(Quillo::SceneName(Scenes::RateMeScene));
}

}  // namespace RateMePlugin
