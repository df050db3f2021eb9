#pragma once
// A transition carries one change of scene from the accepted request to its end: the fade to dark, the
// covered moment (OnScreenObscured, then the scene offers), the queued loadables, the asynchronous load of
// the target, its activation and the fade back. It is driven by the fade's callback, the main-thread
// queue and one routine on the persistent host, so it outlives the scene it was started from. Setters
// return the handler, so a caller can adjust the transition in the frame of the request, before it
// starts at the next frame.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "framework/scenes/SceneOffer.h"

namespace Quillo::SceneManagement {

class TransitionHandler : public std::enable_shared_from_this<TransitionHandler> {
public:
    static constexpr std::uint8_t loadStateAwake = 0;
    static constexpr std::uint8_t loadStateWaitOfPrepare = 1;
    static constexpr std::uint8_t loadStatePrepare = 2;

    // A negative duration stands for the setting `transition_duration`; both fades take it.
    TransitionHandler(std::string scene, float duration);
    virtual ~TransitionHandler();
    TransitionHandler(const TransitionHandler&) = delete;
    TransitionHandler& operator=(const TransitionHandler&) = delete;

    // Setters: effective when called before the step that reads them (usually right after the request).
    // Seconds, unscaled; a negative value stands for the setting.
    TransitionHandler& FadeInDuration(float in_fade);
    TransitionHandler& FadeOutDuration(float out_fade);
    TransitionHandler& VisibleLoading(bool visible);
    TransitionHandler& FadeColor(eng::Color color);
    TransitionHandler& HandleILoadable(bool handle_all_resources);
    TransitionHandler& AnimationDuration(float duration);
    TransitionHandler& AllowScreenObscuredEvent(bool allow);
    // False holds the loaded target back: it is not activated and the transition does not complete.
    // Passed on to the load operation once it exists.
    virtual TransitionHandler& AllowSceneActivation(bool allow);
    TransitionHandler& AllowSceneActivation() { return AllowSceneActivation(true); }
    bool IsSceneActivationAllowed() const { return allow_done_transition; }

    // Asked by the loader when the request arrives: refuses an empty or "None" target and a used handler;
    // otherwise queues NextFrameInit on the main-thread queue.
    bool IsValid();
    void NextFrameInit();
    // An offer that redirected this transition has finished (only the simulation with offers acts on it).
    virtual void CompleteOffer(ISceneOffer* offer);
    // Hides the loading indicator, fades back and tells the loader that the transition is over.
    virtual void Complete();
    // Ends the active transition at once: its load routine stops and the screen clears without a fade.
    static void Stop();

    // The class name in log lines ("TransitionHandlerMain").
    std::string ClassName() const;
    // Whether the load routine has started (then the handler cannot be used again).
    bool IsLoadStarted() const { return load_started_; }

    float fade_out_duration;       // seconds, unscaled: the fade back to the scene at the end
    float fade_in_duration;        // seconds, unscaled: the fade to dark at the start
    float animation_duration = 0;  // seconds, unscaled: the load routine lasts at least this long
    bool visible_loading_ui = true;
    bool handle_loadables = true;
    bool allow_screen_obscured_event = true;
    // (0,0,0,0) stands for the fade overlay's own colour.
    eng::Color fade_color{0, 0, 0, 0};
    std::string target_scene;
    std::uint8_t loadState = loadStateAwake;
    bool allow_done_transition = true;
    // The running load routine; none before it starts (and once it ended).
    eng::RoutineHandle loadAction;
    // The engine's asynchronous load of the target (the transitions that change the scene); none until
    // it starts.
    std::shared_ptr<eng::SceneOperation> operation;

protected:
    virtual void PrepareTransition() = 0;
    // Makes the load routine.
    virtual eng::Co LoadAction() = 0;

    void ScreenObscured();
    // Asks the offers about the change from `current_scene` to the target; waits for a full-screen ad
    // to close, or goes on with the load.
    OfferReply CheckAllOffers(const std::string& current_scene);
    // Subscribed to the ad visibility report while a full-screen ad is showing.
    void ContinueLoadAfterAdsOfferDone(bool adsVisible);
    // Waits for the full-screen ad to close, or goes on at once when none is visible any more (an ad
    // that closed or failed before the wait began must not leave the transition waiting for ever).
    void WaitForFullscreenAd();
    void ContinueLoad();

    // Fades to dark over fade_in_duration in fade_color, then calls `then`.
    void FadeToDark(eng::Delegate<> then);
    template <class T>
    std::shared_ptr<T> Self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // The load routine's shared parts.
    void NoteStartTime();
    // Seconds of animation_duration still to wait since NoteStartTime (unscaled; 0 when none).
    float MinimumTimeLeft() const;
    // The resource phase when loadables are waiting (and handled), else one frame.
    static eng::Wait ResourcePhaseOrFrame(bool handle);
    // Starts the single load of the target, falling back to the first scene when the target is not a
    // scene of the application. False when neither can load: the error is logged and the loader is
    // released, with the screen left covered.
    bool StartTargetLoad();
    // The load routine's end shared by the transitions that change the scene: starts the load, waits
    // out the minimum time, reports min(progress × scale + offset, 1) each frame of the load, then 1,
    // and completes once activation is allowed and `arrived` holds.
    static eng::Co LoadTarget(std::shared_ptr<TransitionHandler> self, float scale, float offset,
                              bool (*arrived)(const TransitionHandler&));
    eng::Delegate<bool> AdsDelegate();

    // The ending of the simulated transitions.
    friend eng::Co FinishSimulation(std::shared_ptr<TransitionHandler> self, eng::Delegate<> screen_changed,
                                    std::string log_screen);

    // Whether Complete ran (a stopped transition takes no further step).
    bool IsCompleted() const { return completed_; }

    bool load_started_ = false;
    bool waiting_for_ad_ = false;
    bool completed_ = false;
    double start_time_ = 0;  // unscaled seconds
};

// The default transition: fade, offers, loadables, single load of the target, fade back.
class TransitionHandlerMain : public TransitionHandler {
public:
    TransitionHandlerMain(std::string scene, float duration)
        : TransitionHandler(std::move(scene), duration) {}

protected:
    void PrepareTransition() override;
    eng::Co LoadAction() override;

private:
    void ChangeScene();
    static eng::Co LoadRoutine(std::shared_ptr<TransitionHandlerMain> self);
};

// Unloads the current scene into the empty scene "None" first, then loads the target.
class TransitionViaEmpty : public TransitionHandler {
public:
    explicit TransitionViaEmpty(std::string scene) : TransitionHandler(std::move(scene), -1) {}

    std::string current_scene;

protected:
    void PrepareTransition() override;
    eng::Co LoadAction() override;

private:
    void SceneFaded();
    static eng::Co EmptySceneRoutine(std::shared_ptr<TransitionViaEmpty> self);
    static eng::Co LoadRoutine(std::shared_ptr<TransitionViaEmpty> self);
};

}  // namespace Quillo::SceneManagement
