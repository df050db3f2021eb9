#pragma once
// A flying cupid: flies in, shoots a love arrow at a character (the shot animation calls
// `PlayShotSound` and `FlightArrowToTarget` by name), a burst of hearts shows where the arrow lands,
// and the cupid flies back to where it came from.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

class LumoCupidController : public eng::Component {
public:
    enum class ParticleType { PINK_SHOT_PARTICLE = 0, RED_SHOT_PARTICLE = 1 };
    enum class ShotDirrection { TOP = 0, BOTTOM = 1 };

    // Scene data fields (held as references, not owned).
    eng::Ref<eng::Transform> _mainCupidTransform;  // the body that flies
    eng::Ref<eng::Transform> _arrow;               // carries a sprite and a look-at constraint
    eng::Ref<eng::Transform> _arrowInHand;         // where the arrow sits when it is loosed
    eng::Ref<eng::ParticleSystem> _redLoveParticle;
    eng::Ref<eng::ParticleSystem> _pinkLoveParticle;
    float _arrowMovingSpeed = 15;  // world units per second

    // One complete shot. `lumoMovingSpeed` is world units per second (the flight takes the distance
    // over it); the start rotation is (0, 0, 21) degrees when none is given.
    void MakeLoveShot(eng::Vector3 startMovingPos, eng::Vector3 endMovingPos, eng::Transform* shotingTarget,
                      int arrowSortingOrder, std::string_view arrowLayerName,
                      std::optional<eng::Vector3> lumoStartRotation, float lumoMovingSpeed,
                      ParticleType particleType, ShotDirrection dirrection);
    // Animation events of the shot clips.
    void PlayShotSound();
    void FlightArrowToTarget();
    // Every particle renderer of the tree (the node first, then its children depth first) gets the
    // sorting layer and order.
    static void ChangeParticleSystemRendererRecursively(eng::Transform& node, std::string_view layerName,
                                                        int sortingOrder);

    static std::string_view ShotClipName(ShotDirrection dirrection) {
        return dirrection == ShotDirrection::TOP ? "love_shot_45" : "love_shot";
    }

    eng::Vector3 arrowTarget() const { return _arrowTarget; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnArrived();
    void FlyBack();
    void OnArrowHit();
    void HideBurst();
    void Remember(eng::Tween tween);

    eng::Ref<eng::Animator> _animator;
    eng::Ref<eng::SpriteRenderer> _arrowSprite;
    eng::Vector3 _arrowTarget;
    std::vector<eng::Tween> _destroyableTweens;  // pending delays, stopped when the cupid goes
    eng::Ref<eng::ParticleSystem> _currentShotParticle;
    eng::Vector3 _startCupidPos;
    std::string_view shotClip_ = "love_shot";
    float flightSeconds_ = 0;
    std::string arrowLayer_;  // the arrow's sorting layer and order once the cupid has arrived
    int arrowOrder_ = 0;
};

template <>
struct eng::EnumNames<LumoCupidController::ParticleType> {
    static const std::vector<std::pair<LumoCupidController::ParticleType, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<LumoCupidController::ShotDirrection> {
    static const std::vector<std::pair<LumoCupidController::ShotDirrection, std::string_view>>& Get();
};
