/*
 * Builds colour, fade and camera-size tweens from a getter and a setter lambda that each keep
 * their own handle to the component, because both run long after the creating call has returned.
 */
#include "engine/tween/RenderTweens.h"

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace eng::tween {

// The setters check the handle again: a tween with safe mode off must not touch a destroyed sprite.
Tween SpriteColor(SpriteRenderer& sprite, Color to, float duration) {
    Ref<SpriteRenderer> ref(&sprite);
    return To(
        &sprite, [ref] { return ref ? ref->GetColor() : Color::White(); },
        [ref](Color c) {
            if (SpriteRenderer* s = ref.Get()) s->SetColor(c);
        },
        to, duration);
}

Tween SpriteFade(SpriteRenderer& sprite, float alpha, float duration) {
    Ref<SpriteRenderer> ref(&sprite);
    return FadeAlpha(
        &sprite, [ref] { return ref ? ref->GetColor() : Color::White(); },
        [ref](Color c) {
            if (SpriteRenderer* s = ref.Get()) s->SetColor(c);
        },
        alpha, duration);
}

Tween CameraSize(Camera& camera, float to, float duration) {
    Ref<Camera> ref(&camera);
    // The getter has to return something even when the camera is gone: 0 here, white for the
    // sprites. The setter drops its value in that case, so the fallback is not written anywhere.
    return To(
        &camera, [ref] { return ref ? ref->orthographicSize : 0.0f; },
        [ref](float v) {
            if (Camera* c = ref.Get()) c->orthographicSize = v;
        },
        to, duration);
}

}  // namespace eng::tween
