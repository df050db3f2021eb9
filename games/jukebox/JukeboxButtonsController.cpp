/*
 * Runs the jukebox as a small state machine over a set of song buttons, where a button's position
 * equals its song's index in the playlist. Awake builds the buttons, switches on the one for the
 * current song and subscribes to the playlist; SUpdate turns taps into zooms or song choices. A
 * choice goes to the playlist first, and its change notice comes back through
 * OnMusicChangedHandler, so tapped and automatic changes meet in ToggleChosenButton. Tweens are
 * collected in one list, which OnDestroy kills.
 */
#include "games/jukebox/JukeboxButtonsController.h"

#include <algorithm>

#include "audio/player/AudioManager.h"
#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"

namespace {
constexpr const char* kTag = "Jukebox";
// Both the animator's Play and the lookup of the clip's length use this name, so the wait between
// choices belongs to the same clip that is shown.
constexpr const char* kMechanismClip = "disc_change";
constexpr float kRecordEndDelay = 1;  // seconds of real time after a choice
}  // namespace

void JukeboxButtonsController::SwitchableSprite::Toggle(bool active) const {
    const std::shared_ptr<eng::Sprite>& sprite = GetSpriteByState(active);
    if (spriteRenderer && sprite) spriteRenderer->SetSprite(sprite);
}

// The state is stored before the event goes out because OnToggleHandler reads isActive to tell on
// from off.
void JukeboxButtonsController::ToggableButton::Toggle(bool pressed) {
    isActive = pressed;
    buttonBackground.Toggle(pressed);
    buttonImage.Toggle(pressed);
    OnToggled.Raise(*this);
}

const JukeboxButtonsController::ToggableButton* JukeboxButtonsController::Button(int index) const {
    if (index < 0 || index >= ButtonCount()) return nullptr;
    return _buttons[static_cast<std::size_t>(index)].get();
}

void JukeboxButtonsController::Awake() {
    _sceneState = JukeboxState::STATE_OUT;
    ownCollider_ = gameObject().GetComponent<eng::Collider2D>();
    if (!ownCollider_) eng::Log::Error("the jukebox object has no 2D collider; it cannot zoom", kTag);
    eng::GameObject* mechanism = gameObject().FindChild("Mechanism");
    _mechanism = mechanism ? mechanism->GetComponent<eng::Animator>() : nullptr;
    if (!_mechanism) eng::Log::Error("no animator on the child \"Mechanism\"; no disc change shows", kTag);
    _sceneTweens.reserve(8);

    // Buttons must exist before their events are bound and before the playlist is subscribed,
    // since OnMusicChangedHandler looks them up by index.
    LoadButtons();
    for (auto& button : _buttons)
        button->OnToggled += eng::Bind(this, &JukeboxButtonsController::OnToggleHandler);

    AudioManager* playlist = AudioManager::Instance();
    const int current = playlist->currentPlayingIndex();
    if (ToggableButton* button =
            current < ButtonCount() ? _buttons[static_cast<std::size_t>(current)].get() : nullptr) {
        // Toggle is called directly, not through ToggleChosenButton, so arriving in the scene
        // shows the playing song's button without the click, the disc change or the record sounds.
        button->Toggle(true);
    } else {
        loggedMissingButton_ = true;
        eng::Log::Warning(
            "the playing song " + std::to_string(current + 1) + " has no button; no button is switched on",
            kTag);
    }
    playlist->OnMusicChangedEvent += eng::Bind(this, &JukeboxButtonsController::OnMusicChangedHandler);
    subscribed_ = true;
}

void JukeboxButtonsController::Start() {
    // PlaySpeech returns a float that serves as the delay for the second line, so qv-12 follows
    // qv-11 after that time.
    const float greeting = AudioPlayer::Instance()->PlaySpeech("qv-11");
    KeepTween(eng::tween::DelayedCall(greeting, eng::Bind(this, &JukeboxButtonsController::PlayGreetingEnd),
                                      eng::TimeMode::Scaled));
}

void JukeboxButtonsController::PlayGreetingEnd() {
    AudioPlayer::Instance()->PlaySpeech("qv-12");
}

void JukeboxButtonsController::PlayRecordEnd() {
    AudioPlayer* player = AudioPlayer::Instance();
    player->Play("plastinka", 0, kRecordVolume);
    player->Play("Plastinka 2", 0, kRecordVolume);
}

void JukeboxButtonsController::OnDestroy() {
    for (auto& button : _buttons)
        button->OnToggled -= eng::Bind(this, &JukeboxButtonsController::OnToggleHandler);
    // Killed without completing: a pending greeting or record sound must not start during the teardown
    // or in the next scene.
    for (const eng::TweenHandle& tween : _sceneTweens) Extensions::Extensions::KillIfPlaying(tween, false);
    _sceneTweens.clear();
    if (subscribed_) {
        if (AudioManager* playlist = AudioManager::Instance())
            playlist->OnMusicChangedEvent -=
                eng::Bind(this, &JukeboxButtonsController::OnMusicChangedHandler);
        subscribed_ = false;
    }
    BaseSceneController::OnDestroy();
}

// An empty name gives null without a log entry; a name that is not found also gives null but is
// logged. SwitchableSprite::Toggle skips a null sprite in both cases.
std::shared_ptr<eng::Sprite> JukeboxButtonsController::FindSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    std::shared_ptr<eng::Sprite> sprite = eng::Sprites().Find(name);
    if (!sprite) eng::Log::Error("no sprite \"" + name + "\"; the picture stays as it is", kTag);
    return sprite;
}

std::shared_ptr<eng::Sprite> JukeboxButtonsController::SpriteAt(const std::vector<std::string>& names,
                                                                int index, const char* listName) {
    // The index is a child's sibling index, counted from zero. With 5 names, index 5 fails this
    // test and the message speaks of button 6.
    if (index < static_cast<int>(names.size())) return FindSprite(names[static_cast<std::size_t>(index)]);
    eng::Log::Error(std::string(listName) + " has no picture for button " + std::to_string(index + 1) +
                        "; its picture stays as it is",
                    kTag);
    return nullptr;
}

void JukeboxButtonsController::LoadButtons() {
    eng::GameObject* holder = gameObject().FindChild("Buttons/ButtonsItself");
    if (!holder) {
        eng::Log::Error("no \"Buttons/ButtonsItself\"; the jukebox has no song buttons", kTag);
        return;
    }
    _buttons.reserve(static_cast<std::size_t>(holder->ChildCount()));
    for (int i = 0; i < holder->ChildCount(); ++i) LoadButton(*holder->Child(i));
    const int songs = static_cast<int>(AudioManager::Instance()->GetMusicList().size());
    if (ButtonCount() < songs)
        eng::Log::Warning("" + std::to_string(ButtonCount()) + " buttons for " + std::to_string(songs) +
                              " songs; the songs without a button show none",
                          kTag);
}

void JukeboxButtonsController::LoadButton(eng::GameObject& child) {
    // Every child becomes a button, so that a button's position stays its song's index.
    auto button = std::make_unique<ToggableButton>();
    const int i = child.SiblingIndex();
    button->buttonBackground.spriteRenderer = child.GetComponent<eng::SpriteRenderer>();
    eng::GameObject* status = child.FindChild("Status");
    button->buttonImage.spriteRenderer = status ? status->GetComponent<eng::SpriteRenderer>() : nullptr;
    button->buttonImage.spriteOn = SpriteAt(_activeButtonImages, i, "_activeButtonImages");
    button->buttonImage.spriteOff = SpriteAt(_inactiveButtonImages, i, "_inactiveButtonImages");
    button->buttonBackground.spriteOn = FindSprite(_activeButtonBackground);
    button->buttonBackground.spriteOff = FindSprite(_inactiveButtonBackground);
    button->collider2d = child.GetComponent<eng::Collider2D>();
    if (!button->collider2d)
        eng::Log::Error("the button \"" + child.Name() + "\" has no 2D collider; it cannot be tapped", kTag);
    // Sets the switched-off pictures. Awake has not bound OnToggleHandler yet, so the event
    // reaches no handler of this class.
    button->Toggle(false);
    _buttons.push_back(std::move(button));
}

// Switching another button off raises its event too and enters this handler again; that inner call
// returns at once because the button is inactive, so the nesting ends after one level.
void JukeboxButtonsController::OnToggleHandler(ToggableButton& button) {
    if (!button.isActive) return;
    for (auto& other : _buttons)
        if (other.get() != &button && other->isActive) other->Toggle(false);
}

int JukeboxButtonsController::IndexOf(const eng::Collider2D* collider) const {
    // Without this test a null collider would match a button that has no collider of its own, as
    // its collider2d is null as well.
    if (!collider) return -1;
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        if (_buttons[i]->collider2d == collider) return static_cast<int>(i);
    return -1;
}

// A tap comes in unforced and has to pass the waiting time and the playlist's consent; a playlist
// notice comes in forced and skips both. An already active button returns early, so tapping the
// playing song's button neither asks for the song again nor repeats the sounds.
void JukeboxButtonsController::ToggleChosenButton(ToggableButton& button, bool forced) {
    if (button.isActive) return;
    if (!forced) {
        if (eng::Time().Time() < _nextToggleTime) return;
        const auto it =
            std::find_if(_buttons.begin(), _buttons.end(), [&](const auto& b) { return b.get() == &button; });
        if (!AudioManager::Instance()->PlayChosenSong(static_cast<int>(it - _buttons.begin()))) return;
        // The playlist's notice has already switched this button on with the choice sounds; one set of
        // sounds per song change.
        if (button.isActive) return;
    }
    button.Toggle(true);
    AudioPlayer* player = AudioPlayer::Instance();
    player->Play("knopka");
    if (_mechanism) _mechanism->Play(kMechanismClip, 0, 0);
    player->Play("plastinka", 0, kRecordVolume);
    KeepTween(eng::tween::DelayedCall(
        kRecordEndDelay, eng::Bind(this, &JukeboxButtonsController::PlayRecordEnd), eng::TimeMode::Unscaled));
    // Forced switches set this time too, so after the playlist moves on by itself, taps also wait
    // for the disc change. At time 10 with a length of 1.5, choices by tap are ignored until 11.5.
    _nextToggleTime = static_cast<float>(eng::Time().Time()) +
                      Extensions::Extensions::GetCurrentClipLength(_mechanism, kMechanismClip);
}

void JukeboxButtonsController::OnMusicChangedHandler(const std::string& nextSongName) {
    const std::vector<eng::AudioClip*> songs = AudioManager::Instance()->GetMusicList();
    // The list position of the first song with this name doubles as the button index; of two songs
    // with one name, the earlier one's button is used.
    for (std::size_t i = 0; i < songs.size(); ++i) {
        // A song whose file is missing has an empty entry and no name to match.
        if (!songs[i] || songs[i]->Name() != nextSongName) continue;
        if (i < _buttons.size()) {
            eng::Log::Info("\"" + nextSongName + "\" is on", kTag);
            ToggleChosenButton(*_buttons[i], true);
        } else if (!loggedMissingButton_) {
            loggedMissingButton_ = true;
            eng::Log::Warning("the song \"" + nextSongName + "\" has no button; the buttons stay as they are",
                              kTag);
        }
        return;
    }
}

void JukeboxButtonsController::KeepTween(const eng::TweenHandle& tween) {
    // Finished ones make room first, so that the list stays short over a long visit.
    std::erase_if(_sceneTweens, [](const eng::TweenHandle& t) { return !t.IsActive(); });
    _sceneTweens.push_back(tween);
}

void JukeboxButtonsController::Zoom(eng::Collider2D& touched, float height, float size, bool zoomingIn) {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) {
        eng::Log::Error("no main camera to zoom", kTag);
        return;
    }
    // The touched collider stays off until the zoom ends, so a second tap on it cannot start
    // another zoom. The missing-camera case returns above this line, which leaves the collider
    // usable.
    touched.SetEnabled(false);
    // The callback needs a pointer: capturing the reference by value would copy the collider
    // itself.
    eng::Collider2D* collider = &touched;
    KeepTween(eng::tween::MoveY(camera->transform(), height, kZoomDuration));
    KeepTween(eng::tween::CameraSize(*camera, size, kZoomDuration).OnComplete([this, collider, zoomingIn] {
        collider->SetEnabled(true);
        // The state changes only at the end of the way in, so taps during the flight choose no
        // song.
        if (zoomingIn) _sceneState = JukeboxState::STATE_CHOOSING_MUSIC;
    }));
}

void JukeboxButtonsController::SUpdate() {
    if (!mouseDown()) return;
    eng::Collider2D* touched = TouchedColliderWorld();
    if (!touched) return;
    const int index = IndexOf(touched);
    if (_sceneState == JukeboxState::STATE_OUT) {
        AudioPlayer::Instance()->Play("vubor nyjnux predmetov", 0, kZoomSoundVolume);
        if (index < 0 && touched != ownCollider_) return;
        // A button tapped from afar only zooms in; its song is chosen once zoomed in.
        Zoom(*touched, kZoomedInHeight, kZoomedInSize, true);
        return;
    }
    if (index >= 0) {
        ToggleChosenButton(*_buttons[static_cast<std::size_t>(index)], false);
    } else if (touched == ownCollider_) {
        AudioPlayer::Instance()->Play("knopka", 0, kZoomSoundVolume);
        // Set before the camera moves, unlike on the way in, so song choice stops as soon as the
        // zoom out begins.
        _sceneState = JukeboxState::STATE_OUT;
        Zoom(*touched, kZoomedOutHeight, kZoomedOutSize, false);
    }
}
