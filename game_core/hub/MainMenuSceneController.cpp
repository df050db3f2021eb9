/*
 * Runs the main menu from its first music to the switch into the next scene. Awake binds the
 * buttons and starts the greeting chain, in which SayHi waits and SayNextPhrase speaks and calls
 * SayHi again. Both age buttons meet in OnClickAge, which locks them, stores the age and only then
 * asks for the level selection. The speech and button tweens are kept as members so that OnDestroy
 * can end them.
 */
#include "game_core/hub/MainMenuSceneController.h"

#include "audio/player/AudioManager.h"
#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/common/Extensions.h"

namespace {
constexpr float kPunch = 0.1f;
constexpr float kPunchTime = 2;  // seconds
constexpr eng::PunchOptions kPunchOptions{.vibrato = 10, .elasticity = 1};

// A missing button gives an empty tween, so callers may pass a handle's raw pointer unchecked.
eng::Tween Punch(eng::Button* button) {
    if (!button) return {};
    return eng::tween::PunchScale(button->transform(), {kPunch, kPunch, kPunch}, kPunchTime, kPunchOptions);
}
}  // namespace

void MainMenuSceneController::Awake() {
    if (AudioManager* music = AudioManager::Instance()) music->PlayAvailableMusic();
    SetButtonsActiveState(true);
    if (_twoPlusButton)
        _twoPlusButton->onClick.AddListener(eng::Bind(this, &MainMenuSceneController::OnClickTwoPlus));
    if (_fivePlusButton)
        _fivePlusButton->onClick.AddListener(eng::Bind(this, &MainMenuSceneController::OnClickFivePlus));
    if (_jukeboxButton)
        _jukeboxButton->onClick.AddListener(eng::Bind(this, &MainMenuSceneController::OnClickJukebox));
    // A missing button is only reported; the ones present are already bound and the menu runs on.
    if (!_twoPlusButton || !_fivePlusButton || !_jukeboxButton)
        eng::Log::Error("the main menu misses one of its buttons", "MainMenu");
    SayHi();
}

void MainMenuSceneController::Start() {
    // The start offsets come from separate ranges, 0.2 to 0.4 and 0.7 to 0.9, so the two angels
    // start at least 0.3 apart.
    if (_mascotAngelAnim) _mascotAngelAnim->Play("idel air", 0, eng::Rng().RangeFloat(0.2f, 0.4f));
    if (_friendAngelAnim) _friendAngelAnim->Play("idel air01", 0, eng::Rng().RangeFloat(0.7f, 0.9f));
}

void MainMenuSceneController::OnDestroy() {
    // Ended without completing, so that no greeting is spoken while the scene goes down.
    Extensions::Extensions::KillIfPlaying(_speechDelayer, false);
    // The press's punch outlasts the fade; it ends with the scene.
    _buttonTween.Kill(true);
    BaseSceneController::OnDestroy();
}

void MainMenuSceneController::OnClickTwoPlus() {
    OnClickAge(Age::AGE_TWO_PLUS, _twoPlusButton.Get());
}

void MainMenuSceneController::OnClickFivePlus() {
    OnClickAge(Age::AGE_FIVE_PLUS, _fivePlusButton.Get());
}

void MainMenuSceneController::OnClickAge(Age age, eng::Button* button) {
    // Locked before anything else, so a second press during the fade cannot choose another age.
    SetButtonsActiveState(false);
    AudioPlayer::Instance()->Play("knopka", 0, 1, false);
    AgeController::SetAge(age);
    _buttonTween = Punch(button);
    Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::LevelSelection, -1);
}

void MainMenuSceneController::OnClickJukebox() {
    _buttonTween = Punch(_jukeboxButton.Get());
    Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::Jukebox, -1);
}

void MainMenuSceneController::SetButtonsActiveState(bool interactable) {
    if (_twoPlusButton) _twoPlusButton->interactable = interactable;
    if (_fivePlusButton) _fivePlusButton->interactable = interactable;
}

void MainMenuSceneController::SayHi() {
    // Drawn anew for every greeting: with the default limits one pause may last 16 seconds and the
    // next 24.
    const float pause = eng::Rng().RangeFloat(_minHelperDelay, _maxHelperDelay);
    _speechDelayer = eng::tween::DelayedCall(pause, eng::Bind(this, &MainMenuSceneController::SayNextPhrase),
                                             eng::TimeMode::Scaled)
                         .SetLink(&gameObject());
}

void MainMenuSceneController::SayNextPhrase() {
    AudioPlayer::Instance()->PlaySpeech(phrazes.Get(), 0, false);
    // One delayed call is pending at a time; without this line the child would be greeted once
    // only.
    SayHi();
}
