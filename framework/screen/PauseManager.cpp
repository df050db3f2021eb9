/*
 * Switches time scale, audio and tweens between running and paused. Changes go through SetPause,
 * which updates the flags, then the engine, then the subscribers; TweenSetup is one of those and
 * remembers the tweens it stopped. gamePaused_ records a user's pause apart from paused_, and
 * application events leave the state alone while it is set.
 */
#include "framework/screen/PauseManager.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/ApplicationEventAgent.h"
#include "framework/core/AwakeStatic.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/Utils.h"
#include "framework/core/AdsInterop.h"

namespace Quillo {

namespace {

// Keeps the time scale at 0 while paused: other code that changes it finds it back at 0 after the
// next physics step.
class UpdateTimeScale : public eng::IRoutine {
public:
    // Refers to the manager's flag instead of copying it, so the routine notices the resume and
    // ends by itself.
    explicit UpdateTimeScale(const bool& paused) : paused_(paused) {}
    eng::Wait Step() override {
        if (!paused_) return eng::Wait::Finished();
        eng::Time().SetTimeScale(0);
        return eng::Wait::FixedStep();
    }

private:
    const bool& paused_;
};

std::vector<eng::Tween>* g_pausedTweens = nullptr;

}  // namespace

void PauseManager::StaticAwake() {
    AwakeStatic::Done(typeid(PauseManager));
    ApplicationEventAgent::OnPause += eng::Delegate<bool>(&PauseManager::OnApplicationPause);
}

void PauseManager::OnApplicationPause(bool pause) {
    if (gamePaused_ || ADS::Core::AdsInterop::isFullscreenAdVisible()) return;
    SetPause(pause, false);
}

void PauseManager::SetPause(bool pause, bool save_state) {
    if (pause == paused_) return;
    // Set before the routine starts, whose step would otherwise see no pause and end at once;
    // handlers called below also read the new state.
    paused_ = pause;
    if (save_state) gamePaused_ = pause;
    eng::Time().SetTimeScale(pause ? 0.0f : 1.0f);
    eng::AudioListener::SetPaused(pause);  // sounds that ignore the listener pause go on
    if (pause) CoroutineHandler::Start(std::make_shared<UpdateTimeScale>(paused_), false);
    pauseEvent_.Invoke(pause);
}

// Clear() also drops the tween subscription, so TweenSetup::InitDefault has to run again for
// tweens to follow the pause.
void PauseManager::ResetForNewRun() {
    pauseEvent_.Clear();
    gamePaused_ = false;
    paused_ = false;
}

void TweenSetup::InitDefault() {
    AwakeStatic::Done(typeid(TweenSetup));
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) {
        eng::TweenSettings s;
        s.recycle = false;
        s.safeMode = !Utils::isEditor();
        s.verbose = true;
        s.tweenCapacity = 200;
        s.sequenceCapacity = 10;
        tweens->Configure(s);
    }
    PauseManager::OnPause() += eng::Delegate<bool>(&TweenSetup::OnPause);
}

void TweenSetup::OnPause(bool paused) {
    eng::TweenManager* tweens = eng::TweenManager::Current();
    if (!tweens) return;
    if (paused) {
        if (!g_pausedTweens) g_pausedTweens = new std::vector<eng::Tween>();
        // Only the tweens this pause stopped; a tween the game had paused itself stays paused.
        std::vector<eng::Tween> now = tweens->PauseAll();
        g_pausedTweens->insert(g_pausedTweens->end(), now.begin(), now.end());
    } else if (g_pausedTweens) {
        // Resumes the remembered tweens, then drops the list so that the next pause starts from an
        // empty one.
        tweens->Play(*g_pausedTweens);
        ResetForNewRun();
    }
}

void TweenSetup::ResetForNewRun() {
    delete g_pausedTweens;
    g_pausedTweens = nullptr;
}

}  // namespace Quillo
