#pragma once
// Shortcuts for tweens of rendering components: sprite colour and alpha, camera size. Each targets
// the component (held as a handle), so safe mode and kills by target or object see it.
#include "engine/tween/Tweens.h"

namespace eng {
class SpriteRenderer;
class Camera;

namespace tween {

Tween SpriteColor(SpriteRenderer& sprite, Color to, float duration);
// Only the alpha of the sprite's colour (0..1).
Tween SpriteFade(SpriteRenderer& sprite, float alpha, float duration);
// Orthographic size: half the view height, world units.
Tween CameraSize(Camera& camera, float to, float duration);

}  // namespace tween
}  // namespace eng
