#pragma once
// The pause panel: follows the game's pause while enabled (scales in with the pause, out with the
// resume), lets the back key toggle the pause, and resumes the game when it goes away.
#include <memory>

#include "framework/dialogs/DialoguePanel.h"
#include "framework/scenes/SceneOffer.h"

namespace Quillo {

class PausePanel : public DialoguePanel {
public:
    bool show_on_esc = true;               // the back key toggles the pause while enabled
    bool ignore_application_pause = true;  // false: going to the background pauses the game
    // The registered keep-awake offer, found at the first frame; none when there is none.
    std::shared_ptr<SceneManagement::SleeplessSceneBaseOffer> sleeplessScene;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBlockerClick() override;
    // The base's show or hide; with a keep-awake offer, a shown panel lets the screen sleep after 60 s,
    // and a hidden one keeps it awake again in the scenes the offer lists.
    void ShowPannel(bool param, bool use_tween) override;
    void OnApplicationPause(bool paused) override;

    // Handler of the pause manager's event.
    void OnPause(bool pause);
    void IgnoreApplicationPause(bool ignore) { ignore_application_pause = ignore; }

private:
    void OnKey(int key);
};

namespace Linker {
// Kept so that older scenes that name this type still load; behaves as its base.
class PausePanel : public Quillo::PausePanel {};
}  // namespace Linker

}  // namespace Quillo
