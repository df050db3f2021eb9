#pragma once
// Every change of scene goes through the scene loader: one request at a time becomes a transition that
// starts at the next frame; while its fade covers the screen the loader raises OnScreenObscured and asks
// the registered scene offers, then the queued loadables load, the target loads with progress reports,
// and the screen clears again. The loader also starts the application: the launch scene "InitScene"
// passes at once to the configured first scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/SafeEvent.h"
#include "framework/scenes/LoadableQueue.h"
#include "framework/scenes/SceneOffer.h"

namespace Quillo::SceneManagement {

class TransitionHandler;

class SceneLoaderBase {
public:
    using Action = eng::Delegate<>;
    using Handler = std::shared_ptr<TransitionHandler>;
    using OfferPtr = std::shared_ptr<ISceneOffer>;
    // Makes one offer of a marked class; none when the class is no offer.
    using OfferFactory = std::function<OfferPtr()>;

    static constexpr const char* zero_scene = "InitScene";
    static constexpr const char* none_scene = "None";
    static constexpr const char* transition_simulation = "Simulation-Scene";

    // "SceneLoader ► " (the rich-text form inside an editor).
    static std::string logTag();

    // Requests. Each returns the transition active after the call: the new one when accepted, the running
    // one when a transition is under way, none when the request was refused as invalid. A negative fade
    // duration stands for the setting `transition_duration` (both the fade to dark and the fade back).
    static Handler SwitchToScene(const std::string& target_scene, float fade_duration);
    // The load mode is ignored (every load replaces the loaded scenes).
    static Handler SwitchToScene(const std::string& target_scene, float fade_duration,
                                 eng::LoadSceneMode mode);
    // Default is replaced by the setting `transition_method`; None fades in no time.
    static Handler SwitchToScene(const std::string& target_scene, TransitionMethod transition_type,
                                 float fade_duration, eng::LoadSceneMode mode);
    // Through the empty scene "None": the current scene is unloaded first.
    static Handler SwitchViaEmpty(const std::string& target_scene);
    // A fade to dark and back without a change of scene; `show_ads` runs at the dark moment and the
    // transition then waits for the full-screen ad to close; `on_screen_obscured` runs after the
    // transition completed, while the screen is still dark.
    static Handler SimulateTransition(Action on_screen_obscured, Action show_ads, float override_duration);
    // The same, but the scene offers are asked (they see `name` as the scene being left); an offer's own
    // scene is shown on top of the current one.
    static Handler SimulateTransition(const std::string& name, Action on_screen_obscured,
                                      float override_duration);
    // The common entry of all requests.
    static Handler ApplyTransition(Handler handler);
    // Called by the transition's Complete: from here on IsLoadingLevel() is false.
    static void CompleteTransition();

    // Queries.
    static bool IsLoadingLevel() { return static_cast<bool>(transition_handler_); }
    static Handler GetTransitionHandler() { return transition_handler_; }
    static std::string first_scene() { return QuilloSettings::settings().first_scene_name; }
    static float transition_duration() { return QuilloSettings::settings().transition_duration; }
    // The name of the engine's active scene.
    static std::string GetCurrentSceneName();
    static std::string GetStringCurrentScene() { return GetCurrentSceneName(); }
    // The active transition's target, else the current scene.
    static std::string GetTargetSceneName();
    // Replaces the active transition's target (offers that redirect); an error without a transition.
    static void SetTargetScene(const std::string& scene);
    static const std::string& GetSuspendedSceneName() { return suspended_scene_; }
    static const std::string& GetPreviousSceneName() { return previous_scene_; }
    // The active scene's name equals `scene_name` ignoring case; at build index 0, whether it is "None".
    static bool IsSceneActive(std::string_view scene_name);
    static bool IsSceneLoaded(std::string_view) { return false; }

    // Events.
    // Raised when a transition's fade covers the screen, before the offers are asked.
    static SafeEvent<>& OnScreenObscured() { return screenObscured_; }
    static void ScreenObscured();
    // Load progress of the running transition, 0..1. A plain event: a handler that throws is logged and
    // the handlers after it miss that report.
    static inline eng::Event<float> OnLoadProgressChange;
    static void ChangeLoadProgress(float percent);

    // The queue of loadables the next transition waits for (kept by LoadableQueue).
    static void AddLoadable(std::shared_ptr<ILoadable> loadable) {
        LoadableQueue::AddLoadable(std::move(loadable));
    }
    static void RemoveLoadable(const std::shared_ptr<ILoadable>& loadable) {
        LoadableQueue::RemoveLoadable(loadable);
    }
    static void RemoveLoadable(std::string_view identifier) { LoadableQueue::RemoveLoadable(identifier); }
    template <class T>
    static std::shared_ptr<T> FindLoadable() {
        return LoadableQueue::FindLoadable<T>();
    }
    static bool IsResourcesAreWaiting() { return LoadableQueue::IsResourcesAreWaiting(); }
    // The resource phase reporting on OnLoadProgressChange; none when nothing is waiting.
    static std::shared_ptr<LoadableQueue::ResourcePhase> LoadResourcesAction() {
        return LoadableQueue::LoadResourcesAction(&ChangeLoadProgress);
    }

    // The start-up hook, after the first scene has loaded.
    static void StaticAwake();
    static void SwithToFirstScene();

    // Offers. The registry is built on first need from the marked offer classes, ordered ascending by
    // priority, and asked from the highest priority down.
    // Marks a class: one instance is made with `factory` when the registry is built. A later mark of the
    // same name replaces the earlier one. Marks last for the run (layers mark theirs at set-up).
    static void MarkOfferClass(std::string full_name, OfferFactory factory);
    template <class T>
    static void MarkOfferClass(std::string full_name) {
        MarkOfferClass(std::move(full_name), [] { return OfferPtr(std::make_shared<T>()); });
    }
    static void InitializeSceneOffers();
    // A fresh offer of the class marked under `full_name`; none when no class has that mark or its
    // factory fails.
    static OfferPtr MakeMarkedOffer(std::string_view full_name);
    // An empty or already registered offer is ignored.
    static void AddOffer(OfferPtr offer);
    static void RemoveOffer(const OfferPtr& offer);
    static void RemoveOffer(const ISceneOffer* offer);
    template <class T>
    static void RemoveOffers() {
        if (!offers_built_) return;
        for (std::size_t i = offers_list_.size(); i-- > 0;) {
            if (i >= offers_list_.size()) continue;
            if (dynamic_cast<T*>(offers_list_[i].get())) {
                LogOffer(offers_list_[i].get(), "Remove Scene Offer: ");
                offers_list_.erase(offers_list_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    template <class T>
    static std::shared_ptr<T> FindOffer() {
        if (!offers_built_) InitializeSceneOffers();
        for (const OfferPtr& o : offers_list_)
            if (auto t = std::dynamic_pointer_cast<T>(o)) return t;
        return nullptr;
    }
    static const std::vector<OfferPtr>& offers_list() { return offers_list_; }
    // The walk, called by the transitions while the screen is covered.
    static OfferReply CheckAllOffers(const std::string& current_scene, const std::string& target_scene);
    // Records the scene left, unless it is some offer's own scene.
    static bool TrySetPreviousSceneName(const std::string& scene);

    // Where a load of `scene` goes: the scene itself, unless it is in the application but its file is
    // missing or broken (it would load as a blank screen); then, with the error logged, the level
    // selection, or the main menu when that is the one that cannot load.
    static std::string LoadableSceneOrFallback(const std::string& scene);
    // Whether the scene's file can be read as a scene.
    static bool SceneFileReadable(const std::string& scene);

    // The log: errors always; information lines only with `scene_loader_debug`.
    static void LogMessage(std::string_view msg, bool error = false);
    static void LogOffer(ISceneOffer* offer, std::string_view message);

    // Seams to the services layer, unset until it installs them.
    // Sends the analytics screen event of a simulated transition with offers.
    static inline void (*logScreenEvent)(const std::string& screen) = nullptr;

    static void ResetForNewRun();

private:
    static void SortOffers();

    static inline std::vector<OfferPtr> offers_list_;
    static inline bool offers_built_ = false;
    struct MarkedOffer {
        std::string full_name;
        OfferFactory factory;
    };
    static inline std::vector<MarkedOffer> marked_offers_;
    static inline SafeEvent<> screenObscured_;
    static inline std::string suspended_scene_;
    static inline std::string previous_scene_ = "None";
    static inline Handler transition_handler_;
};

}  // namespace Quillo::SceneManagement
