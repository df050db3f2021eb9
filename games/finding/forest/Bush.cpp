/*
 * Fills, shakes and empties one bush. ResetBush shuffles the slots, fills some of them and stacks
 * those in _activeBarries; each TouchBush pops the last one, takes it off its parent and starts
 * its fall, and the slot keeps the two tweens. ResetBarries resets the slots and clears the stack.
 * It has to run before a refill, because ResetBush appends to the stack without clearing it.
 * Pictures come from the controller, which is also told where a flower will land.
 */
#include "games/finding/forest/Bush.h"

#include <cmath>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "games/finding/forest/ForestFindItem.h"
#include "games/finding/forest/NewForestFindController.h"

namespace {

constexpr float kShakingVolume = 0.5f;
constexpr float kShakeVibrato = 8;
constexpr float kShakeRandomness = 90;
constexpr int kTiltFrom = -30;
constexpr int kTiltTo = 29;
constexpr float kHangOffset = 0.4f;  // the fall is measured from this far below the hanging flower

}  // namespace

void Bush::Awake() {
    _activeBarries.reserve(_flowers.size());
}

void Bush::FillFlower() {
    // Cleared before the container check, so repeated calls add no duplicates and an unset
    // container leaves the list empty.
    _flowers.clear();
    eng::GameObject* container = _barriesContainer.Get();
    if (!container) return;
    for (int i = 0; i < container->ChildCount(); ++i)
        if (auto* slot = container->Child(i)->GetComponent<ForestFindItem>()) _flowers.emplace_back(slot);
}

void Bush::ResetBush(ItemsToFind type) {
    NewForestFindController* controller = _mainController.Get();
    filledType_ = type;
    if (auto* sprite = gameObject().GetComponent<eng::SpriteRenderer>(); sprite && controller)
        sprite->SetSprite(controller->GetBushSprite(type));
    // Which slots hold the flowers is drawn anew at every filling.
    Extensions::Extensions::Shuffle(_flowers);
    const int n = static_cast<int>(_flowers.size());
    // With 5 slots this draws 1 to 4, so at least one slot stays empty; a single slot is filled,
    // and no slots give 0 without drawing from an inverted range.
    const int count = n > 1 ? eng::Rng().RangeInclusive(1, n - 1) : n;
    for (int i = 0; i < count; ++i) {
        ForestFindItem* slot = _flowers[static_cast<std::size_t>(i)].Get();
        if (!slot) continue;
        // The collider stays off while the flower hides, so taps reach it only after TouchBush has
        // dropped it.
        slot->InitTypeItem(type, false);
        _activeBarries.emplace_back(slot);
    }
    if (eng::GameObject* little = _littleBarries.Get(); little && controller) {
        for (int i = 0; i < little->ChildCount(); ++i) {
            eng::GameObject* child = little->Child(i);
            auto* sprite = child->GetComponent<eng::SpriteRenderer>();
            if (!sprite) continue;
            // These children only get a picture and a tilt; they never enter the stack, so they
            // cannot drop.
            sprite->SetSprite(controller->GetItemSprite(type));
            child->transform().SetLocalEulerAngles(
                {0, 0, static_cast<float>(eng::Rng().RangeInclusive(kTiltFrom, kTiltTo))});
        }
    }
    // TouchBush switches this off with the last flower, so each filling has to switch it on again.
    if (auto* collider = gameObject().GetComponent<eng::Collider2D>()) collider->SetEnabled(true);
}

void Bush::ResetBarries() {
    StopShake();
    // Goes through the slots and not the stack, since flowers that already fell have left the
    // stack but must come back too.
    for (const auto& flower : _flowers)
        if (ForestFindItem* slot = flower.Get()) slot->ResetTypeItem();
    _activeBarries.clear();
}

void Bush::PlayLeavesFall() {
    if (eng::ParticleSystem* leaves = LeavesFall.Get()) leaves->Play();
}

void Bush::StopShake() {
    // A shake ends where it began: one cut short puts the bush back there, so taps in quick
    // succession do not walk the bush away from its place.
    if (!shake_.IsActive()) return;
    shake_.Kill();
    transform().SetLocalPosition(shakeHome_);
}

void Bush::TouchBush() {
    AudioPlayer::Instance()->Play("shaking_bush", 0, kShakingVolume, false);
    PlayLeavesFall();
    StopShake();
    // Read only after StopShake has put the bush back; read earlier, a position in mid-shake would
    // become the new home.
    shakeHome_ = transform().LocalPosition();
    shake_ =
        eng::tween::ShakePosition(transform(), kShakeDuration, {kShakeStrength, kShakeStrength, 0},
                                  {.vibrato = kShakeVibrato, .randomness = kShakeRandomness, .snap = false})
            .SetLink(&gameObject());
    // An empty bush still shakes, sounds and sheds leaves; just the drop is skipped.
    if (transform().ChildCount() == 0 || _activeBarries.empty()) return;
    ForestFindItem* flower = _activeBarries.back().Get();
    _activeBarries.pop_back();
    if (flower) {
        eng::Transform& f = flower->transform();
        // Off its part, so that it stays where it lands whatever happens to the part.
        f.SetParent(nullptr, true);
        const eng::Vector3 bush = transform().Position();
        const eng::Vector3 from = f.Position();
        _fallingPosition = eng::Rng().RangeFloat(bush.y - kLandingSpread, bush.y + kLandingSpread);
        // The sideways gap to the bush only lengthens the time, as the flower moves straight down.
        // A flower at (0.3, 0.8) landing at 0 under a bush at x 0 gives dx -0.3 and dy -0.4, so
        // 0.5 units, or about 0.38 s at speed 1.3.
        const float dx = bush.x - from.x, dy = _fallingPosition - (from.y - kHangOffset);
        _distance = std::sqrt(dx * dx + dy * dy);
        _moveDuration = itemMovingspeed > 0 ? _distance / itemMovingspeed : 0;
        if (NewForestFindController* controller = _mainController.Get())
            controller->SetColliderPosition({from.x, _fallingPosition, from.z});
        // The flower can be tapped from the start of its fall, not just once it has landed.
        if (auto* collider = flower->collider()) collider->SetEnabled(true);
        const float angle = static_cast<float>(eng::Rng().RangeInclusive(0, 359));
        eng::Tween move = eng::tween::MoveY(f, _fallingPosition, _moveDuration)
                              .SetEase(eng::Ease::OutBounce)
                              .SetLink(&flower->gameObject());
        eng::Tween turn = eng::tween::Rotate(f, {0, 0, angle}, _moveDuration).SetLink(&flower->gameObject());
        flower->KeepFall(move, turn);
    }
    // Outside the check on the flower, so a slot whose handle was empty still counts towards
    // emptying the bush.
    if (_activeBarries.empty())
        if (auto* collider = gameObject().GetComponent<eng::Collider2D>()) collider->SetEnabled(false);
}
