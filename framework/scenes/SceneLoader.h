#pragma once
// The game's scene loader: the requests of the framework's loader with the game's scene enumeration,
// the current scene as a `Scenes` value, and the scene-changed event.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/AdSdk.h"
#include "engine/reflect/Registry.h"
#include "framework/core/ApplicationEventAgent.h"
#include "framework/scenes/SceneLoaderBase.h"

namespace Quillo {

// The scenes of the game; a scene is loaded by the name of its member.
enum class Scenes : int {
    None = 0,
    Quillo_Splash = 1,
    Push = 2,
    MainMenu = 3,
    NewAdsDemo = 4,
    RateMeScene = 5,
    Jukebox = 6,
    BeachFeeding = 7,
    BeachFind = 8,
    BeachSorter = 9,
    CafeCooking = 10,
    CafeFeeding = 11,
    CafeFind = 12,
    CafeSorter = 13,
    CircusCooking = 14,
    CircusFeeding = 15,
    CircusFind = 16,
    CircusSorter = 17,
    FairFeeding = 18,
    FairFind = 19,
    FairSorter = 20,
    FairCooking = 21,
    ForestFeeding = 22,
    ForestFind = 23,
    ForestSorter = 24,
    LevelSelection = 25,
    LevelCompleted = 26,
    HomeADSBox = 27,
    InitScene = 29,
};

// The member's name ("MainMenu"); empty for a value that is no member.
std::string_view SceneName(Scenes scene);

// What the loader asks of the ad layer; each unset until that layer installs it.
struct SceneLoaderAdsSeams {
    void (*showInterstitial)() = nullptr;
    void (*setBannerPosition)(eng::BannerPosition) = nullptr;
    void (*showSmallBanner)() = nullptr;
    void (*hideSmallBanner)() = nullptr;
};

class SceneLoader : public SceneManagement::SceneLoaderBase {
public:
    using SceneLoaderBase::SimulateTransition;
    using SceneLoaderBase::SwitchToScene;

    // The member name of the scene, then the loader's request of the same form. Callers pass -1.
    static Handler SwitchToScene(Scenes target_scene, float fade_duration);
    static Handler SwitchToScene(Scenes target_scene, float fade_duration, eng::LoadSceneMode mode);
    static Handler SwitchToScene(Scenes target_scene, TransitionMethod transition_type, float fade_duration,
                                 eng::LoadSceneMode mode);
    // The current scene name as a member (None when it is no member name).
    static Scenes GetCurrentScene();

    // A simulated transition whose dark moment shows an interstitial when `show_ads` is set.
    static Handler SimulateTransition(Action on_screen_obscured, bool show_ads, float override_duration);
    // The banner position for the current scene; then, when `visible` has a value, shows or hides it.
    static void OverrideBannerSettings(std::optional<bool> visible, eng::BannerPosition position);

    // Raised at every change of the engine's active scene (from, to). The loader listens to the engine
    // only while this event has a handler.
    static const AgentEventProxy<Scenes, Scenes> OnSceneLoaded;
    static std::size_t OnSceneLoadedCount() { return onSceneLoaded_.Count(); }

    // Seams to the ad layer, unset until it installs them.
    static inline SceneLoaderAdsSeams ads;

    static void ResetForNewRun();

private:
    static void AddSceneLoaded(eng::Delegate<Scenes, Scenes> handler);
    static void RemoveSceneLoaded(const eng::Delegate<Scenes, Scenes>& handler);
    static void ActiveSceneChanged(const eng::SceneInfo& from, const eng::SceneInfo& to);

    static inline eng::Event<Scenes, Scenes> onSceneLoaded_;
    static inline bool listening_ = false;
};

}  // namespace Quillo

template <>
struct eng::EnumNames<Quillo::Scenes> {
    static const std::vector<std::pair<Quillo::Scenes, std::string_view>>& Get();
};
