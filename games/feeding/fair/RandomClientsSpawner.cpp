/*
 * Runs an endless chain of walks: SpawnRandomCharacter puts a walker on the first way point,
 * tweens it to the second and then the third, hides it and calls itself again. Awake must have run
 * first, as it reads the way points and fills the bag that decides on each walk whether the cupid
 * comes. The first call has to come from outside.
 */
#include "games/feeding/fair/RandomClientsSpawner.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"

void RandomClientsSpawner::Awake() {
    _destroyableTweens.clear();
    _destroyableTweens.reserve(16);
    _wayPoints.clear();
    if (eng::GameObject* holder = _wayPointsHolder.Get())
        for (int i = 0; i < holder->ChildCount(); ++i) {
            const eng::Vector3 p = holder->Child(i)->transform().Position();
            _wayPoints.push_back({p.x, p.y});
        }
    // Too few points are only logged here; SpawnRandomCharacter then returns early instead of
    // indexing past the end.
    if (_wayPoints.size() < 3) eng::Log::Error("the passers-by need three way points", "FairFeeding");
    _cupidChance.emplace(std::vector<int>{0, 1, 2});
}

void RandomClientsSpawner::PushTween(eng::Tween tween) {
    // Finished handles are dropped on each push, otherwise the list would grow with every walk.
    std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(std::move(tween));
}

void RandomClientsSpawner::SpawnRandomCharacter() {
    if (_clients.empty() || _wayPoints.size() < 3) return;
    // With four listed, the draw gives 0 to 2; with two it gives 0 each time. A single entry skips
    // the draw, since its range would be empty.
    const int count = static_cast<int>(_clients.size());
    // The upper end is excluded: the last listed passer-by stays home while there are others.
    const int index = count >= 2 ? eng::Rng().RangeExclusive(0, count - 1) : 0;
    eng::GameObject* walker = _clients[static_cast<std::size_t>(index)].Get();
    if (!walker) return;
    _current = walker;
    ++_walks;
    walker->transform().SetPosition({_wayPoints[0].x, _wayPoints[0].y, walker->transform().Position().z});
    walker->SetActive(true);
    if (auto* animator = walker->GetComponent<eng::Animator>()) animator->SetEnabled(true);

    // At 1.75 s the walker is halfway through its 3.5 s first leg, and scaled time keeps the two
    // in step. The target is looked up when the call fires, so one that has gone by then means no
    // shot.
    if (_cupidChance->Get() == 1)
        PushTween(eng::tween::DelayedCall(kCupidAfter, eng::Delegate<>::Keyed(this, [this] {
            eng::GameObject* target = _shotingTarget.Get();
            CallCupid(target ? &target->transform() : nullptr);
        }, this), eng::TimeMode::Scaled));

    // The callbacks hold a reference, not a raw pointer, so they can tell that the walker is gone;
    // the chain then stops there.
    const eng::Ref<eng::GameObject> ref = walker;
    _tweenCallback = eng::tween::Move(walker->transform(), {_wayPoints[1].x, _wayPoints[1].y, 0}, kLegSeconds)
                         .SetEase(eng::Ease::Linear)
                         .SetLink(walker)
                         .OnComplete(eng::Delegate<>::Keyed(this, [this, ref] {
        eng::GameObject* w = ref.Get();
        if (!w) return;
        eng::tween::Move(w->transform(), {_wayPoints[2].x, _wayPoints[2].y, 0}, kLegSeconds)
            .SetEase(eng::Ease::Linear)
            .SetLink(w)
            .OnComplete(eng::Delegate<>::Keyed(this, [this, ref] {
                eng::GameObject* w = ref.Get();
                if (!w) return;
                // Hiding and resetting come before the next spawn, because the draw can pick this
                // same walker again and it would otherwise be switched off just after being shown.
                w->SetActive(false);
                if (auto* animator = w->GetComponent<eng::Animator>()) {
                    animator->SetEnabled(false);
                    animator->Rebind();
                }
                SpawnRandomCharacter();
            }, this));
    }, this));
    PushTween(_tweenCallback);
}

void RandomClientsSpawner::CallCupid(eng::Transform* characterTransform) {
    LumoCupidController* cupid = _cupidController.Get();
    if (!cupid || !characterTransform) return;
    ++_cupidCalls;
    cupid->MakeLoveShot({11.05f, 2.65f, 0}, {7.8f, 2.65f, 0}, characterTransform, -20, "Default", std::nullopt, 3.5f,
                        LumoCupidController::ParticleType::PINK_SHOT_PARTICLE,
                        LumoCupidController::ShotDirrection::BOTTOM);
}

// The handle is replaced on every walk, so this reaches only the latest first leg.
void RandomClientsSpawner::KillTween() {
    Extensions::Extensions::KillIfPlaying(_tweenCallback);
}

// The stored tweens' callbacks capture this object, so those still playing are killed before it
// goes.
void RandomClientsSpawner::OnDestroy() {
    while (!_destroyableTweens.empty()) {
        Extensions::Extensions::KillIfPlaying(_destroyableTweens.back());
        _destroyableTweens.pop_back();
    }
}
