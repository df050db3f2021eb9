#pragma once
// The jukebox with one toggle button per song. A tap on the jukebox or a button zooms in; then a tap on
// a button chooses its song, shown by a disc change with record sounds; a tap on the jukebox zooms out.
// The button of the song that plays is always the one switched on, also when the playlist moves on by
// itself. A narrator greets the child on arrival.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game_core/scenes/BaseSceneController.h"
#include "games/jukebox/JukeboxState.h"

namespace eng {
class Animator;
class Collider2D;
class SpriteRenderer;
class Sprite;
}  // namespace eng

class JukeboxButtonsController : public BaseSceneController {
public:
    // A renderer with the sprite it shows switched on and the one it shows switched off.
    class SwitchableSprite {
    public:
        eng::SpriteRenderer* spriteRenderer = nullptr;
        std::shared_ptr<eng::Sprite> spriteOn;
        std::shared_ptr<eng::Sprite> spriteOff;

        const std::shared_ptr<eng::Sprite>& GetSpriteByState(bool active) const {
            return active ? spriteOn : spriteOff;
        }
        // A missing renderer or sprite leaves the picture as it is.
        void Toggle(bool active) const;
    };

    class ToggableButton;
    using OnButtonEvent = eng::Event<ToggableButton&>;

    class ToggableButton {
    public:
        OnButtonEvent OnToggled;
        bool isActive = false;
        SwitchableSprite buttonBackground;
        SwitchableSprite buttonImage;
        eng::Collider2D* collider2d = nullptr;

        void Toggle(bool pressed);
    };

    // Scene data: per button position, the song picture switched on and off (sprite names), and the
    // two backgrounds.
    std::vector<std::string> _activeButtonImages;
    std::vector<std::string> _inactiveButtonImages;
    std::string _activeButtonBackground;
    std::string _inactiveButtonBackground;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    JukeboxState sceneState() const { return _sceneState; }
    int ButtonCount() const { return static_cast<int>(_buttons.size()); }
    // The button at a position; none out of range.
    const ToggableButton* Button(int index) const;

    static constexpr float kZoomDuration = 2;  // seconds of game time
    static constexpr float kZoomedInSize = 3;
    static constexpr float kZoomedInHeight = 0.67f;
    static constexpr float kZoomedOutSize = 7.84f;
    static constexpr float kZoomedOutHeight = 0.98f;
    static constexpr float kRecordVolume = 0.1f;
    static constexpr float kZoomSoundVolume = 0.05f;

protected:
    void SUpdate() override;

private:
    void LoadButtons();
    void LoadButton(eng::GameObject& button);
    void OnToggleHandler(ToggableButton& button);
    void ToggleChosenButton(ToggableButton& button, bool forced);
    void OnMusicChangedHandler(const std::string& nextSongName);
    void PlayGreetingEnd();
    void PlayRecordEnd();
    int IndexOf(const eng::Collider2D* collider) const;  // -1 for none
    void Zoom(eng::Collider2D& touched, float height, float size, bool zoomingIn);
    void KeepTween(const eng::TweenHandle& tween);
    std::shared_ptr<eng::Sprite> SpriteAt(const std::vector<std::string>& names, int index,
                                          const char* listName);
    static std::shared_ptr<eng::Sprite> FindSprite(const std::string& name);

    JukeboxState _sceneState = JukeboxState::STATE_OUT;
    eng::Animator* _mechanism = nullptr;
    float _nextToggleTime = 0;
    // Delayed calls and zooms of this scene; killed (not completed) when it ends, so that none of them
    // sounds in the next scene or touches an object that is gone.
    std::vector<eng::TweenHandle> _sceneTweens;
    std::vector<std::unique_ptr<ToggableButton>> _buttons;
    eng::Collider2D* ownCollider_ = nullptr;
    bool subscribed_ = false;
    bool loggedMissingButton_ = false;
};
