#pragma once
// The scene offer that would show a promotional interstitial of the second ad manager after listed
// scenes, while the app's own interstitials are off. With an empty list it never registers.
#include <set>
#include <string>

#include "framework/scenes/SceneOffer.h"

namespace Quillo::ADS {

class PremiumInterAdBaseOffer : public SceneManagement::ISceneOffer {
public:
    static constexpr int kPriority = -290;

    bool IsEmpty() override { return ScenesList().empty(); }
    bool IsValid() override { return true; }
    int priority() const override { return kPriority; }
    SceneManagement::OfferReply TryShow(const std::string& current_scene,
                                        const std::string& target_scene) override;
    std::string OfferScene() override { return {}; }
    // The scenes after which the promotional interstitial is shown.
    std::set<std::string> ScenesList() override = 0;

    // Not the launch scene, the app's interstitials are not allowed, and the scene is listed.
    virtual bool CanBeShown(const std::string& current_scene);
    virtual void OnShow(const std::string& current_scene);
};

}  // namespace Quillo::ADS
