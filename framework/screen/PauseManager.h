#pragma once
// The game's single pause: time scale 0, all audio paused, subscribers told. The application going to
// the background pauses too, unless the user paused the game or a full-screen ad is on screen.
#include "framework/core/SafeEvent.h"

namespace Quillo {

class PauseManager {
public:
    // Raised with the new state at every change.
    static SafeEvent<bool>& OnPause() { return pauseEvent_; }

    // Start-up hook (after the first scene loaded): the start gate, then the application-pause relay.
    static void StaticAwake();
    static void OnApplicationPause(bool pause);

    // save_state: the pause was asked by the user (kept across background and foreground).
    static void SetPause(bool pause, bool save_state);
    static void SetPause(bool pause) { SetPause(pause, true); }
    static void TogglePause() { SetPause(!IsPaused()); }
    static bool IsPaused() { return paused_; }
    static bool game_paused() { return gamePaused_; }

    static void ResetForNewRun();

private:
    static inline SafeEvent<bool> pauseEvent_;
    static inline bool gamePaused_ = false;
    static inline bool paused_ = false;
};

// The start-up set-up of the tweening library, and the game pause of tweens: a pause pauses every
// playing tween, and the resume plays exactly those again (a tween paused before stays paused).
class TweenSetup {
public:
    static void InitDefault();
    static void OnPause(bool paused);
    static void ResetForNewRun();
};

}  // namespace Quillo
