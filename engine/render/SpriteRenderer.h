#pragma once
// Draws a sprite at its object's transform, tinted, optionally flipped.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() { spriteKind_ = true; }

    // Scene data fields. `sprite` names a sprite of the sprite library; when `size` is given (world
    // units, non-zero) the renderer draws a placeholder of that size under that name instead (in the
    // library sprite's colour and picture when there is one, else white). A readable library sprite
    // stays readable at the new size: the renderer's sprite gets a texture of its own, drawn from the
    // picture at the library sprite's pixels per unit.
    std::string sprite;
    Vector2 size{0, 0};
    Color color = Color::White();  // tint, with alpha
    bool flipX = false;
    bool flipY = false;

    // The drawn sprite (resolved from the fields on first use); none draws nothing.
    const std::shared_ptr<Sprite>& GetSprite() const {
        Resolve();
        return resolved_;
    }
    // Swaps the sprite at run time (none clears it).
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Swaps by library name; false (and a warning) when the library has no such sprite.
    bool SetSpriteByName(const std::string& name);

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    // The sprite's rectangle in the object's local units (none: an empty rect at the origin).
    Rect LocalRect() const;
    Bounds GetBounds() const override;
    void Collect(DrawList& list) const override { CollectInLine(list); }
    // Collect without the virtual call: the render module's walk calls it for every sprite renderer
    // of every frame.
    [[gnu::always_inline]] void CollectInLine(DrawList& list) const {
        const auto& s = GetSprite();
        if (!s) return;
        DrawItem& item = AddItem(list, DrawKind::Sprite);
        // A refilled item usually holds this sprite already: no reference counting then.
        if (item.sprite != s) item.sprite = s;
        item.corners = gameObject().transform().TransformRectCorners(s->LocalRect());
        const Color base = s->IsPlaceholder() ? s->PlaceholderColor() : Color::White();
        item.color = {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
        item.tint = color;
        item.flipX = flipX;
        item.flipY = flipY;
    }
    // Resolves the sprite when its file is built. A readable sprite's pixels are still drawn when first
    // asked for: a headless run maps no picture library until a game reads pixels.
    void PrepareAssets() override;

private:
    void Resolve() const {
        // Fields may be changed by data or code at any time; resolve again when they did.
        // Every sprite resolved from the fields bears the `sprite` name, so the name needs no copy.
        if (explicit_ || (resolvedOnce_ && resolvedSize_.x == size.x && resolvedSize_.y == size.y &&
                          (resolved_ ? resolved_->Name() == sprite : sprite.empty())))
            return;
        ResolveFields();
    }
    void ResolveFields() const;
    mutable std::shared_ptr<Sprite> resolved_;
    mutable bool resolvedOnce_ = false;
    mutable Vector2 resolvedSize_{0, 0};
    mutable bool explicit_ = false;  // set through SetSprite: fields no longer steer it
};

}  // namespace eng
