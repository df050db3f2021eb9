/*
 * Prepares UI controls for the button and toggle bases: PrepareControl adjusts the animator if
 * there is one, then may call CenterPivot.
 */
#include "framework/widgets/RectTransformUtils.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quillo {

void RectTransformUtils::CenterPivot(eng::RectTransform& rect) {
    const eng::Vector2 centre{0.5f, 0.5f};
    // Must be taken before SetPivot overwrites the old pivot. From pivot (0, 0), size (100, 40)
    // and scale (2, 1), the shift (0.5, 0.5) moves the position by (100, 20).
    const eng::Vector2 shift = centre - rect.pivot;
    const eng::Vector3 scale = rect.transform().LocalScale();
    rect.anchoredPosition += MultiplyV2({shift, rect.sizeDelta, {scale.x, scale.y}});
    rect.SetPivot(centre);
}

eng::Vector2 RectTransformUtils::MultiplyV2(std::initializer_list<eng::Vector2> vectors) {
    eng::Vector2 out{1, 1};
    for (const eng::Vector2& v : vectors) {
        out.x *= v.x;
        out.y *= v.y;
    }
    return out;
}

void RectTransformUtils::PrepareControl(eng::GameObject& object, eng::RectTransform* rect, bool centerPivot) {
    if (auto* animator = object.GetComponent<eng::Animator>())
        animator->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    if (centerPivot && rect) CenterPivot(*rect);
}

}  // namespace Quillo
