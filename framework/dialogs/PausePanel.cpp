/*
 * Ties a dialogue panel to the game's pause. The back key and a blocker click change just the
 * pause state, and the pause manager's event then shows or hides the panel. Enabling copies the
 * current state before subscribing, so a panel enabled in mid-pause is shown at once.
 */
#include "framework/dialogs/PausePanel.h"

#include "framework/scenes/SceneLoaderBase.h"
#include "framework/screen/KeyListener.h"
#include "framework/screen/PauseManager.h"
#include "framework/core/AdsInterop.h"

namespace Quillo {

void PausePanel::Start() {
    ShowPannel(false, false);
    sleeplessScene = SceneManagement::SceneLoaderBase::FindOffer<SceneManagement::SleeplessSceneBaseOffer>();
}

void PausePanel::OnEnable() {
    DialoguePanel::OnEnable();
    OnPause(PauseManager::IsPaused());
    PauseManager::OnPause() += eng::Bind(this, &PausePanel::OnPause);
    if (show_on_esc) KeyListener::AddKey(KeyListener::Escape, eng::Bind(this, &PausePanel::OnKey));
}

void PausePanel::OnDisable() {
    DialoguePanel::OnDisable();
    // Unsubscribes before the resume below, so that SetPause(false) does not call back into a
    // panel that is being disabled.
    PauseManager::OnPause() -= eng::Bind(this, &PausePanel::OnPause);
    // A panel that goes away (its scene ends) never leaves the game paused behind it.
    if (PauseManager::IsPaused()) PauseManager::SetPause(false);
    if (show_on_esc) KeyListener::OnKeyPressed -= eng::Bind(this, &PausePanel::OnKey);
}

void PausePanel::OnKey(int key) {
    if (key == KeyListener::Escape) PauseManager::TogglePause();
}

void PausePanel::OnPause(bool pause) {
    // Under a full-screen ad the panel stays as it is; it catches up at the next change.
    if (ADS::Core::AdsInterop::isFullscreenAdVisible()) return;
    ShowPannel(pause, true);
}

void PausePanel::OnBlockerClick() {
    PauseManager::SetPause(false);
}

void PausePanel::ShowPannel(bool param, bool use_tween) {
    DialoguePanel::ShowPannel(param, use_tween);
    // Start looks up the offer after its own hide, so that first call returns here and leaves the
    // sleep timeout alone.
    if (!sleeplessScene) return;
    using SceneManagement::SleeplessSceneBaseOffer;
    if (param)
        SleeplessSceneBaseOffer::SetSleepTimeout(false);
    else
        SleeplessSceneBaseOffer::SetSleepTimeout(
            sleeplessScene->IsNotSleep(SceneManagement::SceneLoaderBase::GetCurrentSceneName()));
}

void PausePanel::OnApplicationPause(bool paused) {
    if (paused && !ignore_application_pause) PauseManager::SetPause(true);
}

}  // namespace Quillo
