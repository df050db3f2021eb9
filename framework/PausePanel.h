#pragma once
// The pause panel: follows the game's pause while enabled (scales in with the pause, out with the
// resume), lets the back key toggle the pause, and resumes the game when it goes away.
#include "framework/DialoguePanel.h"

namespace Quillo {

class PausePanel : public DialoguePanel {
public:
    bool show_on_esc = true;               // the back key toggles the pause while enabled
    bool ignore_application_pause = true;  // false: going to the background pauses the game

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBlockerClick() override;
    void ShowPannel(bool param, bool use_tween) override;
    void OnApplicationPause(bool paused) override;

    // Handler of the pause manager's event.
    void OnPause(bool pause);
    void IgnoreApplicationPause(bool ignore) { ignore_application_pause = ignore; }

private:
    void OnKey(int key);
};

}  // namespace Quillo
