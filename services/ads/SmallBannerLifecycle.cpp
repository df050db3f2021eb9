/*
 * Supplies the scene rules that the base lifecycle consults: a set of scene names without a banner
 * and a map of positions, both filled in the constructor. Names found in neither get the base
 * class's answer. StaticAwake creates the instance that puts these rules in force.
 */
#include "services/ads/SmallBannerLifecycle.h"

#include "framework/core/AwakeStatic.h"
#include "framework/scenes/SceneLoader.h"

namespace Quillo::ADS {

SmallBannerLifecycle::SmallBannerLifecycle() {
    for (Scenes s : {Scenes::None, Scenes::Quillo_Splash, Scenes::Push, Scenes::MainMenu,
                     Scenes::LevelSelection, Scenes::FairFind, Scenes::CircusCooking, Scenes::FairCooking,
                     Scenes::CafeCooking, Scenes::BeachFind, Scenes::CircusFind, Scenes::CafeFind,
                     Scenes::ForestSorter, Scenes::Jukebox, Scenes::CircusSorter, Scenes::CafeFeeding,
                     Scenes::BeachSorter, Scenes::FairSorter, Scenes::CafeSorter})
        not_allowed_scenes.insert(std::string(SceneName(s)));
    // These three scenes are also in not_allowed_scenes, so after a fade their positions count
    // only under a visibility override of 1: CafeFind then gives BottomRight.
    position_override_scenes = {
        {std::string(SceneName(Scenes::CafeFind)), eng::BannerPosition::BottomRight},
        {std::string(SceneName(Scenes::CafeSorter)), eng::BannerPosition::BottomRight},
        {std::string(SceneName(Scenes::CircusSorter)), eng::BannerPosition::BottomLeft}};
}

void SmallBannerLifecycle::StaticAwake() {
    AwakeStatic::Done(typeid(SmallBannerLifecycle));
    // With no argument, Create takes the ad manager's current lifecycle as predecessor; its flags
    // and overrides carry over before it is destroyed.
    Create<SmallBannerLifecycle>();
}

bool SmallBannerLifecycle::IsVisibleOnScene(const std::string& scene_name) {
    if (not_allowed_scenes.contains(scene_name)) return false;
    return SmallBannerAdLifecycle::IsVisibleOnScene(scene_name);
}

eng::BannerPosition SmallBannerLifecycle::GetPositionOnScene(const std::string& scene_name) {
    if (auto it = position_override_scenes.find(scene_name); it != position_override_scenes.end())
        return it->second;
    return SmallBannerAdLifecycle::GetPositionOnScene(scene_name);
}

}  // namespace Quillo::ADS
