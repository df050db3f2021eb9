/*
 * Fills the exclusion set once, at construction, with names as strings, because CanBeShown looks
 * up the current scene by name.
 */
#include "services/ads/InterstitialAdsOffer.h"

#include "framework/scenes/SceneLoader.h"

namespace Quillo::SceneManagement {

InterstitialAdsOffer::InterstitialAdsOffer() {
    for (Scenes s :
         {Scenes::None, Scenes::InitScene, Scenes::Quillo_Splash, Scenes::Push, Scenes::RateMeScene})
        not_allowed_interstitial.insert(std::string(SceneName(s)));
}

}  // namespace Quillo::SceneManagement
