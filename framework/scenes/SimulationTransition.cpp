/*
 * Imitates a change of scene while the current one stays: fades to dark, uses the covered moment
 * for an ad or for scene offers, then ends through FinishSimulation, which fades back. In each
 * handler the fade's callback leads from PrepareTransition to ScreenGotObscured, and ContinueLoad
 * then starts the routine made by LoadAction. An offer with its own scene takes a detour:
 * OfferSceneRoutine puts that scene on top and clears the screen, and CompleteOffer darkens it
 * again and rejoins the normal path. The flags load_started_ and completed_ keep late or repeated
 * calls from starting a second ending.
 */
#include "framework/scenes/SimulationTransition.h"

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/Utils.h"
#include "framework/scenes/LoadableQueue.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/screen/ServiceFade.h"
#include "framework/core/AdsInterop.h"

namespace Quillo::SceneManagement {

namespace {
void Debug(std::string_view msg) {
    SceneLoaderBase::LogMessage(msg, false);
}

// Both simulations: no loading indicator, the queued resources handled, an opaque black fade.
void SimulationLook(TransitionHandler& t) {
    t.visible_loading_ui = false;
    t.handle_loadables = true;
    t.fade_color = eng::Color(0, 0, 0, 1);
}

}  // namespace

eng::Co FinishSimulation(std::shared_ptr<TransitionHandler> self, eng::Delegate<> screen_changed,
                         std::string log_screen) {
    if (self->handle_loadables && LoadableQueue::IsResourcesAreWaiting()) {
        if (self->visible_loading_ui) ServiceFade::ShowLoadingUI();
        co_yield LoadableQueue::LoadResources([](float p) { SceneLoaderBase::ChangeLoadProgress(p); });
    }
    // Counted from NoteStartTime, so resource loading uses up the minimum: with animation_duration
    // 2, loading for 0.5 s leaves 1.5 s to wait, and loading for 3 s leaves none.
    if (const float left = self->MinimumTimeLeft(); left > 0) co_yield eng::Wait::Realtime(left);
    while (!self->allow_done_transition) co_yield eng::Wait::NextFrame();

    if (!log_screen.empty() && SceneLoaderBase::logScreenEvent) {
        // An exception must not leave the coroutine here: Complete would not run and the screen
        // would stay dark.
        try {
            SceneLoaderBase::logScreenEvent(log_screen);
        } catch (...) {
            Utils::LogCurrentException(SceneLoaderBase::logTag() + "LogScreen");
        }
    }
    // Comes before the screen-changed action, so the loader has already let go of this transition
    // and an action that throws cannot hold up the fade back.
    self->Complete();
    Debug("Simulation call Screen Changed event");
    if (!screen_changed) co_return;
    try {
        screen_changed.Invoke();
    } catch (...) {
        Utils::LogCurrentException(SceneLoaderBase::logTag() + "On Screen Changed");
    }
}

// The plain simulation.

SimulationTransitionHandler::SimulationTransitionHandler(eng::Delegate<> screen_changed_,
                                                         eng::Delegate<> show_ads_, float override_duration)
    : TransitionHandler(SceneLoaderBase::transition_simulation, override_duration),
      show_ads(std::move(show_ads_)),
      screen_changed(std::move(screen_changed_)) {
    SimulationLook(*this);
}

void SimulationTransitionHandler::PrepareTransition() {
    Debug("Prepare simulation transition without change scene");
    FadeToDark([self = Self<SimulationTransitionHandler>()] { self->ScreenGotObscured(); });
}

void SimulationTransitionHandler::ScreenGotObscured() {
    // Stop can complete the handler while the fade to dark still runs, and the callback must then
    // show no ad.
    if (completed_) return;
    ScreenObscured();
    if (!show_ads || ADS::Core::AdsInterop::isFullscreenAdVisible()) {
        ContinueLoad();
        return;
    }
    // Set before the ad is requested, because ContinueLoadAfterAdsOfferDone drops reports while
    // the flag is false; a close reported from inside show_ads would be lost.
    waiting_for_ad_ = true;
    ADS::Core::AdsInterop::OnFullscreenAdVisibilityChanged() += AdsDelegate();
    try {
        show_ads.Invoke();
    } catch (...) {
        Utils::LogCurrentException(SceneLoaderBase::logTag() + "Show Ads");
    }
    // Unless the ad already reported its close: an ad layer that showed nothing reports none later.
    if (waiting_for_ad_) WaitForFullscreenAd();
}

eng::Co SimulationTransitionHandler::LoadAction() {
    return LoadRoutine(Self<SimulationTransitionHandler>());
}

eng::Co SimulationTransitionHandler::LoadRoutine(std::shared_ptr<SimulationTransitionHandler> self) {
    // FinishSimulation measures the minimum time from here; the empty name passed to it skips the
    // screen log.
    self->NoteStartTime();
    co_yield FinishSimulation(self, self->screen_changed, {});
}

// The simulation with offers.

SimulationTransitionOffersHandler::SimulationTransitionOffersHandler(std::string transition_name_,
                                                                     eng::Delegate<> screen_changed_,
                                                                     float override_duration)
    : TransitionHandler(transition_name_, override_duration),
      screen_changed(std::move(screen_changed_)),
      transition_name(std::move(transition_name_)) {
    // The base received a copy of the name, so target_scene and transition_name begin equal;
    // LoadRoutine takes a difference as the sign of a redirect by an offer.
    SimulationLook(*this);
}

void SimulationTransitionOffersHandler::PrepareTransition() {
    Debug("Prepare simulation transition without change scene");
    FadeToDark([self = Self<SimulationTransitionOffersHandler>()] { self->ScreenGotObscured(); });
}

void SimulationTransitionOffersHandler::ScreenGotObscured() {
    if (completed_) return;
    ScreenObscured();
    const OfferReply reply =
        SceneLoaderBase::CheckAllOffers(transition_name, SceneLoaderBase::transition_simulation);
    switch (reply) {
        case OfferReply::ShownNoAds: {
            if (visible_loading_ui) ServiceFade::ShowLoadingUI();
            Debug("Load Offer scene: " + target_scene);
            eng::SceneManager& scenes = eng::Engine::Current().Scenes();
            std::shared_ptr<eng::SceneOperation> load;
            if (scenes.CanLoad(target_scene))
                load = scenes.LoadSceneAsync(target_scene, eng::LoadSceneMode::Additive);
            // Makes ContinueLoad ignore calls while the offer scene loads. If that scene cannot be
            // loaded, LoadRoutine starts instead and ends the simulation.
            load_started_ = true;
            auto self = Self<SimulationTransitionOffersHandler>();
            loadAction =
                CoroutineHandler::Start(load ? OfferSceneRoutine(self, load) : LoadRoutine(self), false);
            break;
        }
        case OfferReply::ShowWithAds:
            WaitForFullscreenAd();
            break;
        case OfferReply::Skipped:
            ContinueLoad();
            break;
    }
}

eng::Co SimulationTransitionOffersHandler::OfferSceneRoutine(
    std::shared_ptr<SimulationTransitionOffersHandler> self, std::shared_ptr<eng::SceneOperation> load) {
    // The load already runs during this wait, so the longer of the two counts: 2 s of animation
    // and a 3 s load take about 3 s.
    if (self->animation_duration > 0) co_yield eng::Wait::Realtime(self->animation_duration);
    while (!load->IsDone()) co_yield eng::Wait::NextFrame();
    eng::SceneManager& scenes = eng::Engine::Current().Scenes();
    if (eng::Scene* offerScene = scenes.SceneByName(load->SceneName())) {
        // The current scene keeps its listener; two would both hear the mix.
        std::vector<eng::GameObject*> roots;
        offerScene->GetRootObjects(roots);
        for (eng::GameObject* root : roots)
            if (auto* listener = root->GetComponent<eng::AudioListener>()) {
                listener->SetEnabled(false);
                break;
            }
        scenes.SetActiveScene(offerScene);
    }
    ServiceFade::HideLoadingUI();
    self->loadAction = {};
    // Reopens ContinueLoad for CompleteOffer; left true, that call would be ignored and the offer
    // scene would stay.
    self->load_started_ = false;
    ServiceFade::FadeScreen(0, self->fade_out_duration, {}, self->fade_color);
}

void SimulationTransitionOffersHandler::CompleteOffer(ISceneOffer* /*offer*/) {
    if (completed_) return;
    Debug("Complete offer");
    FadeToDark([self = Self<SimulationTransitionOffersHandler>()] { self->ContinueLoad(); });
}

eng::Co SimulationTransitionOffersHandler::LoadAction() {
    return LoadRoutine(Self<SimulationTransitionOffersHandler>());
}

eng::Co SimulationTransitionOffersHandler::LoadRoutine(
    std::shared_ptr<SimulationTransitionOffersHandler> self) {
    self->NoteStartTime();
    // With transition_name "Shop" and target_scene "Bonus", Bonus is unloaded if it is present,
    // and the target becomes Shop again.
    if (self->target_scene != self->transition_name) {
        eng::SceneManager& scenes = eng::Engine::Current().Scenes();
        std::shared_ptr<eng::SceneOperation> unload;
        if (scenes.SceneByName(self->target_scene)) unload = scenes.UnloadSceneAsync(self->target_scene);
        while (unload && !unload->IsDone()) co_yield eng::Wait::NextFrame();
        self->target_scene = self->transition_name;
    }
    co_yield FinishSimulation(self, self->screen_changed, self->transition_name);
}

}  // namespace Quillo::SceneManagement
