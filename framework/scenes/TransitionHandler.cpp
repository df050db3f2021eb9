#include "framework/scenes/TransitionHandler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/NextFrameCall.h"
#include "framework/core/Utils.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/scenes/LoadableQueue.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/screen/ServiceFade.h"
#include "framework/core/AdsInterop.h"

namespace Quillo::SceneManagement {

using ADS::Core::AdsInterop;

namespace {
float OrSetting(float duration) {
    return duration < 0 ? SceneLoaderBase::transition_duration() : duration;
}
void Debug(std::string_view msg) {
    SceneLoaderBase::LogMessage(msg, false);
}
double RealTime() {
    return eng::Time().UnscaledTime();
}
constexpr float kLongAdWait = 60;  // seconds, unscaled
constexpr float kSceneReadProgress = 0.9f;  // a scene load's progress once it waits only for activation
}  // namespace

TransitionHandler::TransitionHandler(std::string scene, float duration)
    : fade_out_duration(OrSetting(duration)),
      fade_in_duration(OrSetting(duration)),
      target_scene(std::move(scene)) {}

TransitionHandler::~TransitionHandler() = default;

TransitionHandler& TransitionHandler::FadeInDuration(float in_fade) {
    fade_in_duration = OrSetting(in_fade);
    return *this;
}

TransitionHandler& TransitionHandler::FadeOutDuration(float out_fade) {
    fade_out_duration = OrSetting(out_fade);
    return *this;
}

TransitionHandler& TransitionHandler::VisibleLoading(bool visible) {
    visible_loading_ui = visible;
    return *this;
}

TransitionHandler& TransitionHandler::FadeColor(eng::Color color) {
    fade_color = color;
    return *this;
}

TransitionHandler& TransitionHandler::HandleILoadable(bool handle_all_resources) {
    handle_loadables = handle_all_resources;
    return *this;
}

TransitionHandler& TransitionHandler::AnimationDuration(float duration) {
    animation_duration = duration;
    return *this;
}

TransitionHandler& TransitionHandler::AllowScreenObscuredEvent(bool allow) {
    Debug("Set Wait of allowance to complete transition");
    allow_screen_obscured_event = allow;
    return *this;
}

TransitionHandler& TransitionHandler::AllowSceneActivation(bool allow) {
    // Granted by the load routine itself, once it has reported the end (see LoadTarget).
    if (operation && !allow) operation->SetAllowSceneActivation(false);
    Debug(std::string("Allow scene activation state changed to ") + (allow ? "True" : "False"));
    allow_done_transition = allow;
    return *this;
}

std::string TransitionHandler::ClassName() const {
    return eng::ShortTypeNameOf(typeid(*this));
}

bool TransitionHandler::IsValid() {
    if (target_scene.empty() || target_scene == SceneLoaderBase::none_scene) {
        SceneLoaderBase::LogMessage("Switch to Null scene is impossible!", true);
        return false;
    }
    if (load_started_ || completed_) {
        SceneLoaderBase::LogMessage("The current transition is considered completed and cannot be reused.",
                                    true);
        return false;
    }
    loadState = loadStateWaitOfPrepare;
    NextFrameCall::Add([self = shared_from_this()] { self->NextFrameInit(); });
    return true;
}

void TransitionHandler::NextFrameInit() {
    if (completed_) return;  // stopped before it began
    if (loadState != loadStateWaitOfPrepare) {
        Debug("The call init the scene transition, was ignored since init already started.");
        return;
    }
    loadState = loadStatePrepare;
    PrepareTransition();
}

void TransitionHandler::FadeToDark(eng::Delegate<> then) {
    ServiceFade::FadeScreen(1, fade_in_duration, std::move(then), fade_color);
}

void TransitionHandler::ScreenObscured() {
    if (allow_screen_obscured_event) SceneLoaderBase::ScreenObscured();
}

OfferReply TransitionHandler::CheckAllOffers(const std::string& current_scene) {
    const OfferReply reply = SceneLoaderBase::CheckAllOffers(current_scene, target_scene);
    if (reply == OfferReply::ShowWithAds)
        WaitForFullscreenAd();
    else
        ContinueLoad();  // after a redirect the target is the offer's scene
    return reply;
}

eng::Delegate<bool> TransitionHandler::AdsDelegate() {
    // Keyed on this handler, so that the same delegate made again unsubscribes it.
    return eng::Delegate<bool>::Keyed(this, [weak = weak_from_this()](bool visible) {
        if (auto self = weak.lock()) self->ContinueLoadAfterAdsOfferDone(visible);
    });
}

void TransitionHandler::WaitForFullscreenAd() {
    waiting_for_ad_ = true;
    // Held by the handler's owners (the loader, the caller); the event holds only a weak reference, so
    // a run that ends while an ad is up leaves nothing behind.
    AdsInterop::OnFullscreenAdVisibilityChanged() += AdsDelegate();
    if (!AdsInterop::isFullscreenAdVisible()) {
        ContinueLoadAfterAdsOfferDone(false);
        return;
    }
    // An ad layer that never reports the close keeps the screen covered; say so rather than hang silently.
    CoroutineHandler::Start(
        eng::Wait::Realtime(kLongAdWait), eng::Delegate<>([weak = weak_from_this()] {
            auto self = weak.lock();
            if (self && self->waiting_for_ad_)
                eng::Log::Warning(SceneLoaderBase::logTag() +
                                  "The transition still waits for the full-screen ad to close "
                                  "after " +
                                  std::to_string(static_cast<int>(kLongAdWait)) + " s.");
        }),
        false, false);
}

void TransitionHandler::ContinueLoadAfterAdsOfferDone(bool adsVisible) {
    if (adsVisible || !waiting_for_ad_) return;
    waiting_for_ad_ = false;
    AdsInterop::OnFullscreenAdVisibilityChanged() -= AdsDelegate();
    Debug("Continue transition after all offers done");
    ContinueLoad();
}

void TransitionHandler::ContinueLoad() {
    if (completed_) return;
    if (load_started_) {
        Debug(
            "The call to continue loading the scene, after processing the Scene Offers, was ignored since "
            "the load "
            "already started.");
        return;
    }
    Debug("Start coroutine of Load scene resources");
    load_started_ = true;
    loadAction = CoroutineHandler::Start(LoadAction(), false);
}

void TransitionHandler::CompleteOffer(ISceneOffer* /*offer*/) {}

void TransitionHandler::Complete() {
    if (completed_) return;
    completed_ = true;
    auto keep = shared_from_this();  // the loader may hold the last reference
    if (visible_loading_ui) ServiceFade::HideLoadingUI();
    ServiceFade::FadeScreen(0, fade_out_duration, {}, fade_color);
    // Only while this is the loader's transition: a stopped one must not end its successor.
    if (SceneLoaderBase::GetTransitionHandler().get() == this) SceneLoaderBase::CompleteTransition();
}

void TransitionHandler::Stop() {
    SceneLoaderBase::Handler active = SceneLoaderBase::GetTransitionHandler();
    if (!active) return;
    Debug("Stop transition action");
    CoroutineHandler::Stop(active->loadAction);
    // A load held back for activation would otherwise keep every later load waiting behind it.
    if (active->operation && !active->operation->IsDone())
        eng::Engine::Current().Scenes().CancelLoad(*active->operation);
    active->fade_out_duration = 0;
    active->Complete();
}

void TransitionHandler::NoteStartTime() {
    start_time_ = RealTime();
}

float TransitionHandler::MinimumTimeLeft() const {
    const double left = animation_duration - (RealTime() - start_time_);
    return animation_duration > 0 && left > 0 ? static_cast<float>(left) : 0.0f;
}

eng::Wait TransitionHandler::ResourcePhaseOrFrame(bool handle) {
    if (!handle) return eng::Wait::NextFrame();
    // Asked even when nothing waits: the phase says so in the debug log.
    if (auto phase = SceneLoaderBase::LoadResourcesAction()) return eng::Wait::For(std::move(phase));
    return eng::Wait::NextFrame();
}

bool TransitionHandler::StartTargetLoad() {
    Debug("Load target scene: " + target_scene);
    target_scene = SceneLoaderBase::LoadableSceneOrFallback(target_scene);
    eng::SceneManager& scenes = eng::Engine::Current().Scenes();
    // Asked first, so that a missing scene is this loader's warning and not the engine's error.
    if (scenes.CanLoad(target_scene))
        operation = scenes.LoadSceneAsync(target_scene, eng::LoadSceneMode::Single);
    if (!operation) {
        const std::string first = SceneLoaderBase::first_scene();
        if (target_scene != first) {
            eng::Log::Warning(SceneLoaderBase::logTag() + "Scene " + target_scene +
                              " is not in the application; loading the first scene " + first + " instead.");
            target_scene = first;
            if (scenes.CanLoad(target_scene))
                operation = scenes.LoadSceneAsync(target_scene, eng::LoadSceneMode::Single);
        }
    }
    if (!operation) {
        SceneLoaderBase::LogMessage("First scene " + target_scene + " are not found.", true);
        WarningPanel::ShowNoConnection(true, true);
        // The screen stays covered, but the loader is free again, so that a later request can still
        // leave this state instead of every request being refused for the rest of the run.
        if (SceneLoaderBase::GetTransitionHandler().get() == this) SceneLoaderBase::CompleteTransition();
        return false;
    }
    operation->SetAllowSceneActivation(false);
    return true;
}

eng::Co TransitionHandler::LoadTarget(std::shared_ptr<TransitionHandler> self, float scale, float offset,
                                      bool (*arrived)(const TransitionHandler&)) {
    if (!self->StartTargetLoad()) co_return;
    if (const float left = self->MinimumTimeLeft(); left > 0) co_yield eng::Wait::Realtime(left);
    bool ended = false;
    while (!self->operation->IsDone()) {
        // The end is reported before the new scene's objects wake, so that the sounds they start are
        // not refused as played in the middle of a transition.
        if (!ended && self->operation->Progress() >= kSceneReadProgress && self->allow_done_transition) {
            ended = true;
            SceneLoaderBase::ChangeLoadProgress(1);
            self->operation->SetAllowSceneActivation(true);
        } else if (!ended) {
            SceneLoaderBase::ChangeLoadProgress(std::min(self->operation->Progress() * scale + offset, 1.0f));
        }
        co_yield eng::Wait::NextFrame();
    }
    if (!ended) SceneLoaderBase::ChangeLoadProgress(1);
    while (!self->allow_done_transition || !arrived(*self)) co_yield eng::Wait::NextFrame();
    self->Complete();
}

// The default transition.

void TransitionHandlerMain::PrepareTransition() {
    Debug("Prepare default transition");
    FadeToDark([self = Self<TransitionHandlerMain>()] { self->ChangeScene(); });
}

void TransitionHandlerMain::ChangeScene() {
    if (completed_) return;
    ScreenObscured();
    CheckAllOffers(SceneLoaderBase::GetCurrentSceneName());
}

eng::Co TransitionHandlerMain::LoadAction() {
    return LoadRoutine(Self<TransitionHandlerMain>());
}

eng::Co TransitionHandlerMain::LoadRoutine(std::shared_ptr<TransitionHandlerMain> self) {
    if (self->visible_loading_ui) ServiceFade::ShowLoadingUI();
    SceneLoaderBase::ChangeLoadProgress(0.01f);
    self->NoteStartTime();
    co_yield ResourcePhaseOrFrame(self->handle_loadables);
    co_yield LoadTarget(self, 1, 0.05f, [](const TransitionHandler& t) {
        return Utils::EqualsIgnoreCase(SceneLoaderBase::GetCurrentSceneName(), t.target_scene);
    });
}

// The transition through the empty scene.

void TransitionViaEmpty::PrepareTransition() {
    Debug("Prepare transition via empty");
    FadeToDark([self = Self<TransitionViaEmpty>()] { self->SceneFaded(); });
}

void TransitionViaEmpty::SceneFaded() {
    if (completed_) return;
    ScreenObscured();
    if (visible_loading_ui) ServiceFade::ShowLoadingUI();
    SceneLoaderBase::ChangeLoadProgress(0.01f);
    current_scene = SceneLoaderBase::GetCurrentSceneName();
    CoroutineHandler::Start(EmptySceneRoutine(Self<TransitionViaEmpty>()), false);
}

eng::Co TransitionViaEmpty::EmptySceneRoutine(std::shared_ptr<TransitionViaEmpty> self) {
    Debug("Load empty scene");
    eng::SceneManager& scenes = eng::Engine::Current().Scenes();
    if (!scenes.SceneByName(SceneLoaderBase::none_scene)) scenes.CreateScene(SceneLoaderBase::none_scene);
    std::shared_ptr<eng::SceneOperation> unload;
    if (scenes.SceneByName(self->current_scene)) unload = scenes.UnloadSceneAsync(self->current_scene);
    while (unload && !unload->IsDone()) {
        SceneLoaderBase::ChangeLoadProgress(unload->Progress() * 0.5f);
        co_yield eng::Wait::NextFrame();
    }
    // The ad shows over a clear screen; the load routine covers it again.
    if (self->CheckAllOffers(self->current_scene) == OfferReply::ShowWithAds && !self->load_started_)
        ServiceFade::SetAlpha(0);
}

eng::Co TransitionViaEmpty::LoadAction() {
    return LoadRoutine(Self<TransitionViaEmpty>());
}

eng::Co TransitionViaEmpty::LoadRoutine(std::shared_ptr<TransitionViaEmpty> self) {
    ServiceFade::SetAlpha(1);
    self->NoteStartTime();
    co_yield ResourcePhaseOrFrame(self->handle_loadables);
    co_yield LoadTarget(self, 0.5f, 0.6f, [](const TransitionHandler& t) {
        return SceneLoaderBase::IsSceneActive(t.target_scene);
    });
}

}  // namespace Quillo::SceneManagement
