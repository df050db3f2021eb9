#pragma once
// The game's banner lifecycle: no banner in the menus and in most game scenes, and a position of its
// own in a few scenes where scene code shows the banner.
#include <map>
#include <set>
#include <string>

#include "services/ads/SmallBannerAdLifecycle.h"

namespace Quillo::ADS {

class SmallBannerLifecycle : public Core::SmallBannerAdLifecycle {
public:
    SmallBannerLifecycle();

    const char* LifecycleName() const override { return "SmallBannerLifecycle"; }

    // Start-up hook (after the first scene loaded): the start gate, then this lifecycle takes over.
    static void StaticAwake();

    bool IsVisibleOnScene(const std::string& scene_name) override;
    eng::BannerPosition GetPositionOnScene(const std::string& scene_name) override;

    // Scenes without a banner.
    std::set<std::string> not_allowed_scenes;
    std::map<std::string, eng::BannerPosition> position_override_scenes;
};

}  // namespace Quillo::ADS
