#pragma once
// The main menu: starts the music, lets the angels idle, greets the child now and then, stores the age
// group a button chooses and leads to the level selection, or to the jukebox.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "game_core/common/RandomList.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BaseSceneController.h"

class MainMenuSceneController : public BaseSceneController {
public:
    // Scene data.
    eng::Ref<eng::Button> _jukeboxButton;
    eng::Ref<eng::Button> _twoPlusButton;
    eng::Ref<eng::Button> _fivePlusButton;
    eng::Ref<eng::Animator> _mascotAngelAnim;
    eng::Ref<eng::Animator> _friendAngelAnim;

    // Seconds of game time before a greeting.
    float _minHelperDelay = 15;
    float _maxHelperDelay = 25;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnClickTwoPlus();
    void OnClickFivePlus();
    void OnClickJukebox();
    void OnClickAge(Age age, eng::Button* button);
    void SetButtonsActiveState(bool interactable);
    // After a random pause, the next greeting, then again.
    void SayHi();

    const eng::Tween& speechDelayer() const { return _speechDelayer; }

private:
    void SayNextPhrase();

    Extensions::RandomList<std::string> phrazes{"qv-1", "qv-2", "qv-3"};
    eng::Tween _speechDelayer;
    eng::Tween _buttonTween;
};
