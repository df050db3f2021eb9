#pragma once
// Small tree helpers the cafe feeding types share: safe child access, the first sprite of a subtree,
// sorting orders and animator triggers by object.
#include <string_view>
#include <utility>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pastelle::Cafe {

inline eng::GameObject* ChildOf(eng::GameObject* object, int index) {
    return object && index >= 0 && index < object->ChildCount() ? object->Child(index) : nullptr;
}

// The object's own sprite, else the first one below it (hidden ones included).
inline eng::SpriteRenderer* FirstSprite(eng::GameObject* object) {
    return object ? object->GetComponentInChildren<eng::SpriteRenderer>(true) : nullptr;
}

inline void SetSpriteOrder(eng::GameObject* object, int order) {
    if (eng::SpriteRenderer* sprite = object ? object->GetComponent<eng::SpriteRenderer>() : nullptr)
        sprite->sortingOrder = order;
}

inline void SetActive(eng::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

inline void SetTrigger(eng::GameObject* object, std::string_view trigger) {
    if (eng::Animator* animator = object ? object->GetComponent<eng::Animator>() : nullptr)
        animator->SetTrigger(trigger);
}

inline void SetColliderEnabled(eng::GameObject* object, bool enabled) {
    if (eng::Collider2D* collider = object ? object->GetComponent<eng::Collider2D>() : nullptr)
        collider->SetEnabled(enabled);
}

// A callback skipped once `owner` is destroyed.
template <class F>
eng::Delegate<> Bound(const eng::Component* owner, F&& f) {
    return eng::Delegate<>::Keyed(owner, std::forward<F>(f), owner);
}

// A delayed call that dies with `owner`'s object.
inline eng::Tween DelayedOn(eng::Component& owner, float seconds, eng::Delegate<> step, eng::TimeMode clock) {
    eng::Tween t = eng::tween::DelayedCall(seconds, std::move(step), clock);
    t.SetLink(&owner.gameObject());
    return t;
}

// An effect through the game's audio player; its length in seconds (0 for no such clip).
inline float PlayEffect(std::string_view clip, float volume = 1) {
    return AudioPlayer::Instance()->Play(clip, 0, volume);
}

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace Pastelle::Cafe
