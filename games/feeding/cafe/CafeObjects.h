#pragma once
// Small tree helpers the cafe feeding types share: safe child access, the first sprite of a subtree,
// sorting orders and animator triggers by object.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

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

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace Pastelle::Cafe
