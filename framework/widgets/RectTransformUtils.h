#pragma once
// Rect helpers shared by the button and toggle bases.
#include <initializer_list>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

namespace Quillo {

class RectTransformUtils {
public:
    // Moves the pivot to the centre and shifts the anchored position so that a rect whose size equals
    // its size delta (anchors not stretched) keeps its place on screen.
    static void CenterPivot(eng::RectTransform& rect);
    // Component-wise product, starting from (1, 1).
    static eng::Vector2 MultiplyV2(std::initializer_list<eng::Vector2> vectors);
    // What the button and toggle bases do to their object at creation: its animator runs in unscaled
    // time (the control animates during a pause) and, when asked, the rect's pivot is centred.
    static void PrepareControl(eng::GameObject& object, eng::RectTransform* rect, bool centerPivot);
};

}  // namespace Quillo
