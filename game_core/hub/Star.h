#pragma once
// One star of a cabin on the level-selection wheel: the progress of one game. Lit and still when the
// game is finished, lit and bouncing (and entering its game by itself after a while) when it is open,
// dim and untouchable when it is closed. Owned by its `Location`.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/progress/DataController.h"

class Location;

class Star {
public:
    // Seconds of game time a bouncing star waits before it enters its game.
    static constexpr float kAutoTransitionDelay = 7;

    Quillo::Scenes scene = Quillo::Scenes::None;
    Location* locationController = nullptr;  // the owner
    // Of the star's scene object, held as handles.
    eng::Ref<eng::Transform> transform;
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::Collider2D> collider2d;
    std::string activeSprite;    // sprite names: lit
    std::string inActiveSprite;  // and dim
    eng::Vector3 punchPositionAmount{0, 0.1f, 0};
    eng::Vector3 punchScaleAmount{0.19f, 0.19f, 0.19f};
    float punchTime = 0.9f;  // seconds
    bool isActive = true;
    GameType gameType = GameType::GAME_FEEDER;

    // Lit: the collider on and the lit sprite; dim: the collider off and the dim sprite.
    void SetActive(bool lit);
    // Bounces without end and enters the game after the delay; a second call while it bounces only
    // withdraws a pending stop.
    void StartBounce();
    // The bounce ends at the end of its current loop.
    void StopBounce();
    // Comes to rest, punches and asks for the switch to its game.
    void OnClicked();

    bool IsBouncing() const;
    bool IsAutoTransitionPending() const;
    // Ends the bounce at once, back at rest, and drops a pending entry (the scene is ending).
    void KillTweens();

private:
    void OnBounceLoopEnd();

    eng::Tween _scalingTween;
    eng::Tween _movingTween;
    bool _isInStopBounceQueue = false;
    eng::Tween _autoTransitionTween;
    eng::Tween _tapTween;  // the punch of the tap, still running when the scene ends
};
