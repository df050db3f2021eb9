#pragma once
// A bush of a forest part. Filled with one bush-flower type it shows that bush's picture and hides a
// stack of flowers of the type among its leaves; each tap shakes it and drops the top flower to the
// ground, where it can be tapped. Its collider goes off when the stack is empty.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "games/finding/core/ItemsToFind.h"

namespace eng {
class GameObject;
class ParticleSystem;
}  // namespace eng

class ForestFindItem;
class NewForestFindController;

class Bush : public eng::Component {
public:
    // Scene data, held as handles.
    eng::Ref<NewForestFindController> _mainController;
    std::vector<eng::Ref<ForestFindItem>> _flowers;  // the bush's slots
    eng::Ref<eng::ParticleSystem> LeavesFall;
    float itemMovingspeed = 1.3f;  // world units per second: the fall of a dropped flower
    eng::Ref<eng::GameObject> _barriesContainer;
    eng::Ref<eng::GameObject> _littleBarries;

    void Awake() override;

    // Fills the bush with 1 to n - 1 hidden flowers of `type` (n slots; 1 when n is 1).
    void ResetBush(ItemsToFind type);
    // Empties the bush.
    void ResetBarries();
    // The tap: shakes the bush and drops the top hidden flower.
    void TouchBush();
    void PlayLeavesFall();
    // An authoring step: the slots are the container's children in child order.
    void FillFlower();

    // The flowers still hidden, the top (dropping next) last.
    const std::vector<eng::Ref<ForestFindItem>>& activeBarries() const { return _activeBarries; }
    ItemsToFind filledType() const { return filledType_; }
    float fallingPosition() const { return _fallingPosition; }
    float moveDuration() const { return _moveDuration; }

    static constexpr float kLandingSpread = 0.15f;  // world units around the bush's height
    static constexpr float kShakeDuration = 1;      // seconds
    static constexpr float kShakeStrength = 0.15f;  // world units

private:
    void StopShake();

    std::vector<eng::Ref<ForestFindItem>> _activeBarries;
    ItemsToFind filledType_ = ItemsToFind::FOREST_BLUECAMPANULA;
    float _fallingPosition = 0;
    float _distance = 0;
    float _moveDuration = 0;
    eng::Tween shake_;
    eng::Vector3 shakeHome_{};  // local position before the running shake
};
