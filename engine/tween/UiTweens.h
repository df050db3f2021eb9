#pragma once
// Shortcuts for tweens of UI components: graphic (image, text) colour and alpha, anchored position.
// Each targets the component (held as a handle) for safe mode and the kills by target or object.
#include "engine/tween/Tweens.h"

namespace eng {
class Graphic;
class RectTransform;

namespace tween {

Tween GraphicColor(Graphic& graphic, Color to, float duration);
// Only the alpha of the graphic's colour (0..1).
Tween GraphicFade(Graphic& graphic, float alpha, float duration);
// Anchored position in parent units: both axes, x only, y only.
Tween AnchorPosition(RectTransform& rect, Vector2 to, float duration);
Tween AnchorPositionX(RectTransform& rect, float to, float duration);
Tween AnchorPositionY(RectTransform& rect, float to, float duration);

}  // namespace tween
}  // namespace eng
