/*
 * Builds UI tweens on To and FadeAlpha by giving them lambdas that read and write one component.
 * The lambdas capture a Ref instead of the reference they were given, because the tween can
 * outlive the component, which is also passed as the tween's target.
 */
#include "engine/tween/UiTweens.h"

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::tween {

Tween GraphicColor(Graphic& graphic, Color to, float duration) {
    Ref<Graphic> ref(&graphic);
    return To(
        &graphic, [ref] { return ref ? ref->color : Color::White(); },
        [ref](Color c) {
            // The Ref is asked again on each write: once the graphic is gone the write is dropped,
            // and the getter above answers white.
            if (Graphic* g = ref.Get()) g->color = c;
        },
        to, duration);
}

Tween GraphicFade(Graphic& graphic, float alpha, float duration) {
    Ref<Graphic> ref(&graphic);
    return FadeAlpha(
        &graphic, [ref] { return ref ? ref->color : Color::White(); },
        [ref](Color c) {
            if (Graphic* g = ref.Get()) g->color = c;
        },
        alpha, duration);
}

Tween AnchorPosition(RectTransform& rect, Vector2 to, float duration) {
    Ref<RectTransform> ref(&rect);
    return To(
        &rect, [ref] { return ref ? ref->anchoredPosition : Vector2{}; },
        [ref](Vector2 p) {
            if (RectTransform* r = ref.Get()) r->SetAnchoredPosition(p);
        },
        to, duration);
}

// One axis: the other stays live, so two one-axis tweens can run together.
Tween AnchorPositionX(RectTransform& rect, float to, float duration) {
    Ref<RectTransform> ref(&rect);
    return To(
        &rect, [ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
        [ref](float x) {
            // y is read at the moment of writing. If this tween is at x = 5 while another has
            // moved y to 3, it writes {5, 3}; a y stored at creation would undo the other tween's
            // work.
            if (RectTransform* r = ref.Get()) r->SetAnchoredPosition({x, r->anchoredPosition.y});
        },
        to, duration);
}

Tween AnchorPositionY(RectTransform& rect, float to, float duration) {
    Ref<RectTransform> ref(&rect);
    return To(
        &rect, [ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
        [ref](float y) {
            if (RectTransform* r = ref.Get()) r->SetAnchoredPosition({r->anchoredPosition.x, y});
        },
        to, duration);
}

}  // namespace eng::tween
