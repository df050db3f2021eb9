/*
 * Drives the camera zoom, the lights and the pressable decorations around the song scroll. Awake
 * connects the decorations' press events to methods that call Bounce; SUpdate first moves the
 * lights, then looks for a tap on the jukebox. _sceneState gives the direction of the next zoom,
 * while the scroll's interactible flag says whether it takes mouse drags. Start puts both on the
 * zoomed-out side.
 */
#include "games/jukebox/JukeboxController.h"

#include <vector>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "game_core/scenes/EffectHandler.h"
#include "games/jukebox/JukeboxScroll.h"

namespace {
constexpr const char* kTag = "Jukebox";
constexpr float kLightBase = 0.6f;
constexpr float kOuterLightShare = 1 / 2.5f;
constexpr float kLightFollow = 0.7f;  // share of the way to the target covered per frame
constexpr float kBounceGuard = 0.2f;  // a press in the first fifth of a bounce is ignored
constexpr const char* kBounce = "bounce";
}  // namespace

void JukeboxController::Awake() {
    if (!_scroll) eng::Log::Error("the jukebox has no song scroll", kTag);
    const struct {
        EffectHandler* handler;
        void (JukeboxController::*method)();
    } decorations[] = {{_pictureEffect.Get(), &JukeboxController::OnPicturePressed},
                       {_signboardEffect.Get(), &JukeboxController::OnSignboardPressed},
                       {_leftFlowerEffect.Get(), &JukeboxController::OnLeftFlowerPressed},
                       {_rightFlowerEffect.Get(), &JukeboxController::OnRightFlowerPressed}};
    for (const auto& d : decorations)
        if (d.handler) d.handler->mousePress.AddListener(eng::Bind(this, d.method));
}

void JukeboxController::Start() {
    _sceneState = JukeboxState::STATE_OUT;
    if (_scroll) _scroll->interactible = false;
}

void JukeboxController::OnDestroy() {
    // The zoom's callback uses this controller and the touched collider, so the tween is stopped
    // before they go.
    zoom_.Kill();
    BaseSceneController::OnDestroy();
}

void JukeboxController::OnPicturePressed() {
    Bounce(_pictureEffect.Get(), false);
}
void JukeboxController::OnSignboardPressed() {
    Bounce(_signboardEffect.Get(), false);
}
void JukeboxController::OnLeftFlowerPressed() {
    Bounce(_leftFlowerEffect.Get(), true);
}
void JukeboxController::OnRightFlowerPressed() {
    Bounce(_rightFlowerEffect.Get(), true);
}

void JukeboxController::Bounce(EffectHandler* decoration, bool withParticles) {
    if (!decoration) return;
    auto* animator = decoration->gameObject().GetComponent<eng::Animator>();
    if (animator) {
        const eng::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
        // A press at 0.15 of the bounce is dropped, sound included; at 0.5 it starts the bounce
        // again. Without an animator there is no such limit.
        if (state.IsName(kBounce) && state.normalizedTime <= kBounceGuard) return;
    }
    AudioPlayer::Instance()->Play("knopka");
    if (animator) animator->Play(kBounce, 0, 0);
    if (!withParticles) return;
    eng::GameObject* tree = decoration->gameObject().FindChild("Image_Tree");
    if (!tree) return;
    // Every system on and under the tree, each on its own: a system deep in one branch beside another
    // is no child of it.
    burst_.clear();
    tree->GetComponentsInChildren(burst_);
    for (eng::ParticleSystem* system : burst_) system->Play(false);
}

void JukeboxController::UpdateLights() {
    // At a loudness of 0.25 the targets are 0.85 for _jukeboxLightingOn and 0.34 for
    // _jukeboxLightingOut; in silence they are still 0.6 and 0.24, so the lights do not go dark.
    const float r = AudioPlayer::Instance()->GetCurrentMusicLinear() + kLightBase;
    const auto follow = [](eng::SpriteRenderer* light, float target) {
        if (!light) return;
        eng::Color c = light->GetColor();
        // An alpha of 0 heading for 1 becomes 0.7, then 0.91, then 0.973, which softens sudden
        // changes in loudness.
        c.a += (target - c.a) * kLightFollow;
        light->SetColor(c);
    };
    follow(_jukeboxLightingOut.Get(), r * kOuterLightShare);
    follow(_jukeboxLightingOn.Get(), r);
}

void JukeboxController::SUpdate() {
    UpdateLights();
    if (!mouseDown()) return;
    eng::Collider2D* touched = TouchedColliderWorld();
    // The jukebox is recognised by its object name, so renaming that object in the scene would
    // stop the zoom.
    if (!touched || touched->gameObject().Name() != "Jukebox") return;
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) {
        eng::Log::Error("no main camera to zoom", kTag);
        return;
    }
    const bool zoomingIn = _sceneState == JukeboxState::STATE_OUT;
    // With its collider off the jukebox cannot be tapped again mid-zoom, so the state can wait for
    // the callback. The scroll's flag changes at once: drags are taken from the start of the way
    // in and refused from the start of the way out.
    touched->SetEnabled(false);
    if (_scroll) _scroll->interactible = zoomingIn;
    zoom_ = eng::tween::CameraSize(*camera, zoomingIn ? kZoomedInSize : kZoomedOutSize, kZoomDuration)
                .OnComplete([this, touched, zoomingIn] {
                    touched->SetEnabled(true);
                    _sceneState = zoomingIn ? JukeboxState::STATE_CHOOSING_MUSIC : JukeboxState::STATE_OUT;
                });
}
