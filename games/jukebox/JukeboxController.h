#pragma once
#include <vector>
// The jukebox around the song scroll: a tap on the jukebox zooms the camera in on the scroll (which
// then takes the finger) and out again, its lights follow the music's loudness, and four decorations
// bounce when pressed.
#include "engine/core/Ref.h"
#include "game_core/scenes/BaseSceneController.h"
#include "games/jukebox/JukeboxState.h"

class EffectHandler;
class JukeboxScroll;
namespace eng {
class ParticleSystem;
class SpriteRenderer;
class Animator;
}  // namespace eng

class JukeboxController : public BaseSceneController {
public:
    // Scene data.
    eng::Ref<JukeboxScroll> _scroll;
    eng::Ref<EffectHandler> _pictureEffect;
    eng::Ref<EffectHandler> _signboardEffect;
    eng::Ref<EffectHandler> _leftFlowerEffect;
    eng::Ref<EffectHandler> _rightFlowerEffect;
    eng::Ref<eng::SpriteRenderer> _jukeboxLightingOut;
    eng::Ref<eng::SpriteRenderer> _jukeboxLightingOn;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    JukeboxState sceneState() const { return _sceneState; }

    void OnPicturePressed();
    void OnSignboardPressed();
    void OnLeftFlowerPressed();
    void OnRightFlowerPressed();

    static constexpr float kZoomDuration = 2;
    static constexpr float kZoomedInSize = 3;
    static constexpr float kZoomedOutSize = 7.84f;

protected:
    void SUpdate() override;

private:
    void UpdateLights();
    void Bounce(EffectHandler* decoration, bool withParticles);

    JukeboxState _sceneState = JukeboxState::STATE_OUT;
    eng::TweenHandle zoom_;
    std::vector<eng::ParticleSystem*> burst_;  // a flower's systems, gathered at each press (kept storage)
};
