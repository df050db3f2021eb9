/*
 * Finds what a graphic needs when it is drawn or hit: its canvas and rect, its alpha, the sprite
 * behind its name and its text without tags.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/RenderModule.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Canvas* Graphic::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const { return color.a * GroupAlpha(gameObject()); }

std::shared_ptr<const Sprite> Image::ResolvedSprite() const {
    const std::string& name = ShownSprite();
    // The cache starts with an empty name and a null sprite, so an empty name never reaches the
    // library.
    if (std::string_view(name) != std::string_view(resolvedName_)) {
        resolvedName_ = name;
        resolved_ = name.empty() ? nullptr : Sprites().Find(name);
    }
    return resolved_;
}

std::string Text::ShownText() const { return richText ? StripRichText(text) : text; }

}  // namespace eng
