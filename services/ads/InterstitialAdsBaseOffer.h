#pragma once
// The scene offer that shows an interstitial of the app's ad manager on a change of scene, unless the
// scene being left is listed. It keeps no interval of its own: the ad SDK spaces the interstitials.
#include <set>
#include <string>

#include "framework/scenes/SceneOffer.h"

namespace Quillo::ADS::Core {

class InterstitialAdsBaseOffer : public SceneManagement::ISceneOffer {
public:
    static constexpr int kPriority = -300;

    bool IsEmpty() override { return false; }
    bool IsValid() override { return true; }
    int priority() const override { return kPriority; }
    // ShowWithAds when an interstitial started; the target scene is not consulted.
    SceneManagement::OfferReply TryShow(const std::string& current_scene,
                                        const std::string& target_scene) override;
    std::string OfferScene() override { return {}; }
    // The scenes after which no interstitial is shown.
    std::set<std::string> ScenesList() override = 0;

    // The scene being left is not the launch scene and not listed.
    virtual bool CanBeShown(const std::string& current_scene);
    // After an interstitial started. Base: nothing.
    virtual void OnShow(const std::string& current_scene);
};

}  // namespace Quillo::ADS::Core
