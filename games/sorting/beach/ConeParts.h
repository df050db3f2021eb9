#pragma once
// A cone of the beach bar (the bubble's or the stand's) holds one group per part, wafer, ball, jam,
// decor, each with its variants as children.
#include <type_traits>

#include "engine/scene/GameObject.h"

// Calls `each(variant)` for every variant of every group, in child order; stops early when it
// returns true (a void callable never stops).
template <class F>
void ForEachConePart(const eng::GameObject& cone, F&& each) {
    for (int g = 0; g < cone.ChildCount(); ++g) {
        const eng::GameObject* group = cone.Child(g);
        for (int v = 0; v < group->ChildCount(); ++v) {
            if constexpr (std::is_same_v<decltype(each(group->Child(v))), bool>) {
                if (each(group->Child(v))) return;
            } else {
                each(group->Child(v));
            }
        }
    }
}

// Every variant of the cone hidden.
inline void HideConeParts(const eng::GameObject& cone) {
    ForEachConePart(cone, [](eng::GameObject* variant) { variant->SetActive(false); });
}
