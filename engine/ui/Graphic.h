#pragma once
// Visible UI elements: images (sprite, colour, fill) and texts (with a small rich-text subset).
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RichText.h"

namespace eng {

class Canvas;
class Sprite;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Canvas* GetCanvas() const;  // the nearest canvas above (or on) this object
    RectTransform* Rect() const;
    // Colour alpha times the canvas groups above.
    float EffectiveAlpha() const;
    void SetAlpha(float a) { color.a = a; }
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    std::string sprite;          // sprite name; empty draws a plain rectangle of the colour
    std::string overrideSprite;  // drawn instead of `sprite` when set
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;  // 0..1
    bool preserveAspect = false;

    void SetFillAmount(float f) { fillAmount = math::Clamp01(f); }
    const std::string& ShownSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
    // The shown sprite from the sprite library, looked up again only when the name changed.
    std::shared_ptr<const Sprite> ResolvedSprite() const;

private:
    mutable BlockString resolvedName_;  // a sprite switched in play costs no heap allocation
    mutable std::shared_ptr<const Sprite> resolved_;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    std::string text;  // UTF-8
    std::string font = "Arial.ttf";
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

    Text() { raycastTarget = false; }
    // The text as shown: rich-text tags removed when rich text is on, kept as typed when it is off.
    std::string ShownText() const;
};

}  // namespace eng
