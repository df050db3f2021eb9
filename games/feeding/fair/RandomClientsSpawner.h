#pragma once
// Passers-by behind the fair's stall: one at a time walks across along three way points, and with
// one passer-by in every three the cupid flies in and shoots at a fixed target.
//
// Scene data: `_clients` (hidden, animators off), `_wayPointsHolder` (its direct children are the
// way points, in order), `_cupidController`, `_shotingTarget`.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "game_core/decor/LumoCupidController.h"

class RandomClientsSpawner : public eng::Component {
public:
    static constexpr float kLegSeconds = 3.5f;
    static constexpr float kCupidAfter = 1.75f;  // seconds of game time after the passer-by shows

    std::vector<eng::Ref<eng::GameObject>> _clients;
    eng::Ref<eng::GameObject> _wayPointsHolder;
    eng::Ref<LumoCupidController> _cupidController;
    eng::Ref<eng::GameObject> _shotingTarget;

    // The way points and the cupid's bag are ready from creation on, so the scene controller's start
    // step may send the first passer-by whatever order the start steps run in.
    void Awake() override;
    void OnDestroy() override;

    void SpawnRandomCharacter();
    void CallCupid(eng::Transform* characterTransform);
    // Stops the current passer-by's first walk (its second walk and the cycle go on).
    void KillTween();

    const std::vector<eng::Vector2>& wayPoints() const { return _wayPoints; }
    eng::GameObject* current() const { return _current.Get(); }
    // Passers-by sent so far.
    int walks() const { return _walks; }
    // Cupid flights called so far.
    int cupidCalls() const { return _cupidCalls; }

private:
    void PushTween(eng::Tween tween);

    std::vector<eng::Vector2> _wayPoints;
    eng::Tween _tweenCallback;
    std::vector<eng::Tween> _destroyableTweens;
    std::optional<Extensions::RandomList<int>> _cupidChance;
    eng::Ref<eng::GameObject> _current;
    int _walks = 0;
    int _cupidCalls = 0;
};
