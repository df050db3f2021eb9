/*
 * Translates between the game's scene enumeration and the scene names that the base loader and the
 * engine work with. Switch requests turn a member into its name and forward it; the current scene
 * and the scene-changed event turn names back into members. The ad hooks, the event and the
 * listening flag are static, so all callers share them. The first event handler attaches the
 * loader to the engine's scene changes, and removing the last one detaches it.
 */
#include "framework/scenes/SceneLoader.h"

#include "engine/Engine.h"
#include "framework/core/Utils.h"

const std::vector<std::pair<Quillo::Scenes, std::string_view>>& eng::EnumNames<Quillo::Scenes>::Get() {
    using S = Quillo::Scenes;
    // A new member of Scenes needs an entry here, or SceneName returns an empty name for it.
    // Lookup goes by value, so the unused number 28 does no harm.
    static const std::vector<std::pair<S, std::string_view>> names = {
        {S::None, "None"},
        {S::Quillo_Splash, "Quillo_Splash"},
        {S::Push, "Push"},
        {S::MainMenu, "MainMenu"},
        {S::NewAdsDemo, "NewAdsDemo"},
        {S::RateMeScene, "RateMeScene"},
        {S::Jukebox, "Jukebox"},
        {S::BeachFeeding, "BeachFeeding"},
        {S::BeachFind, "BeachFind"},
        {S::BeachSorter, "BeachSorter"},
        {S::CafeCooking, "CafeCooking"},
        {S::CafeFeeding, "CafeFeeding"},
        {S::CafeFind, "CafeFind"},
        {S::CafeSorter, "CafeSorter"},
        {S::CircusCooking, "CircusCooking"},
        {S::CircusFeeding, "CircusFeeding"},
        {S::CircusFind, "CircusFind"},
        {S::CircusSorter, "CircusSorter"},
        {S::FairFeeding, "FairFeeding"},
        {S::FairFind, "FairFind"},
        {S::FairSorter, "FairSorter"},
        {S::FairCooking, "FairCooking"},
        {S::ForestFeeding, "ForestFeeding"},
        {S::ForestFind, "ForestFind"},
        {S::ForestSorter, "ForestSorter"},
        {S::LevelSelection, "LevelSelection"},
        {S::LevelCompleted, "LevelCompleted"},
        {S::HomeADSBox, "HomeADSBox"},
        {S::InitScene, "InitScene"},
    };
    return names;
}

namespace Quillo {

std::string_view SceneName(Scenes scene) {
    // The returned view points into a string literal of the table, so it stays valid after the
    // call.
    for (const auto& [value, name] : eng::EnumNames<Scenes>::Get())
        if (value == scene) return name;
    return {};
}

// Adding and removing go through these two functions, which keep the engine subscription in step
// with the handlers.
const AgentEventProxy<Scenes, Scenes> SceneLoader::OnSceneLoaded{&SceneLoader::AddSceneLoaded,
                                                                 &SceneLoader::RemoveSceneLoaded};

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, float fade_duration) {
    // The name is forwarded unchecked: None is requested as "None", and a value outside the
    // enumeration as an empty name.
    return SceneLoaderBase::SwitchToScene(std::string(SceneName(target_scene)), fade_duration);
}

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, float fade_duration,
                                                eng::LoadSceneMode mode) {
    return SceneLoaderBase::SwitchToScene(std::string(SceneName(target_scene)), fade_duration, mode);
}

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, TransitionMethod transition_type,
                                                float fade_duration, eng::LoadSceneMode mode) {
    return SceneLoaderBase::SwitchToScene(std::string(SceneName(target_scene)), transition_type,
                                          fade_duration, mode);
}

Scenes SceneLoader::GetCurrentScene() {
    return Utils::ToEnum(GetCurrentSceneName(), Scenes::None);
}

SceneLoader::Handler SceneLoader::SimulateTransition(Action on_screen_obscured, bool show_ads,
                                                     float override_duration) {
    Action ad;
    // The hook is copied at the time of the request, so one installed later does not affect this
    // transition. Without a hook the base loader receives an empty action.
    if (show_ads && ads.showInterstitial) ad = Action(ads.showInterstitial);
    return SceneLoaderBase::SimulateTransition(std::move(on_screen_obscured), std::move(ad),
                                               override_duration);
}

void SceneLoader::OverrideBannerSettings(std::optional<bool> visible, eng::BannerPosition position) {
    // The position is set before the visibility, so a banner shown below already has its new
    // place. It is also set when `visible` has no value, which leaves the visibility alone.
    if (ads.setBannerPosition) ads.setBannerPosition(position);
    if (!visible) return;
    if (*visible) {
        if (ads.showSmallBanner) ads.showSmallBanner();
    } else if (ads.hideSmallBanner) {
        ads.hideSmallBanner();
    }
}

void SceneLoader::AddSceneLoaded(eng::Delegate<Scenes, Scenes> handler) {
    // An empty handler must not attach the loader to the engine, since nothing would be there to
    // receive the event.
    if (!handler) return;
    onSceneLoaded_ += std::move(handler);
    // The flag keeps it to one engine subscription however many handlers are added; a second one
    // would raise the event twice per change. The first handler needs a current engine.
    if (!listening_) {
        eng::Engine::Current().Scenes().activeSceneChanged += &SceneLoader::ActiveSceneChanged;
        listening_ = true;
    }
}

void SceneLoader::RemoveSceneLoaded(const eng::Delegate<Scenes, Scenes>& handler) {
    onSceneLoaded_ -= handler;
    // With two handlers, removing one leaves the subscription in place; removing the other ends
    // it.
    if (onSceneLoaded_.Empty() && listening_) {
        eng::Engine::Current().Scenes().activeSceneChanged -= &SceneLoader::ActiveSceneChanged;
        listening_ = false;
    }
}

void SceneLoader::ActiveSceneChanged(const eng::SceneInfo& from, const eng::SceneInfo& to) {
    // A scene whose name is no member is reported as None, on either side of the change.
    onSceneLoaded_.Raise(Utils::ToEnum(from.name, Scenes::None), Utils::ToEnum(to.name, Scenes::None));
}

void SceneLoader::ResetForNewRun() {
    onSceneLoaded_.Clear();
    // Only the flag is reset, without touching the engine's event, so the next added handler
    // subscribes to the engine that is current then.
    listening_ = false;
    // The ad layer has to install its hooks again before ads or banners respond.
    ads = {};
}

}  // namespace Quillo
