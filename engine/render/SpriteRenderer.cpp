#include "engine/render/SpriteRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/GameObject.h"

namespace eng {

void SpriteRenderer::ResolveFields() const {
    resolvedOnce_ = true;
    resolvedSize_ = size;
    resolved_.reset();
    if (sprite.empty() && size.x == 0 && size.y == 0) return;
    std::shared_ptr<Sprite> known = sprite.empty() ? nullptr : Sprites().Find(sprite);
    if (size.x != 0 || size.y != 0) {
        PlaceholderSpriteDef def;
        def.name = sprite;
        def.size = size;
        if (known) {
            def.color = known->PlaceholderColor();
            def.outline = known->Outline();
            def.picture = known->Picture();
            // Its own pixels at the new size, at the library sprite's density (what a painted
            // surface measures its brush in).
            def.readable = known->MarkedReadable();
            def.pixelsPerUnit = known->PixelsPerUnit();
        }
        resolved_ = Sprite::CreatePlaceholder(def);
    } else if (known) {
        resolved_ = std::move(known);
    } else {
        const std::string where = " on '" + gameObject().Name() + "'";
        Log::Warning("SpriteRenderer" + where + ": unknown sprite '" + sprite +
                     "', drawn as a 1 x 1 placeholder");
        PlaceholderSpriteDef def;
        def.name = sprite;
        resolved_ = Sprite::CreatePlaceholder(def);
    }
}

void SpriteRenderer::PrepareAssets() {
    GetSprite();
}

const std::shared_ptr<Sprite>& SpriteRenderer::GetSprite() const {
    Resolve();
    return resolved_;
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
    explicit_ = true;
    sprite = s ? s->Name() : std::string();
    resolved_ = std::move(s);
}

bool SpriteRenderer::SetSpriteByName(const std::string& name) {
    std::shared_ptr<Sprite> s = Sprites().Find(name);
    if (!s) {
        Log::Warning("SpriteRenderer: no sprite named '" + name + "'");
        return false;
    }
    explicit_ = false;
    sprite = name;
    size = {0, 0};
    resolved_.reset();
    return true;
}

Rect SpriteRenderer::LocalRect() const {
    const auto& s = GetSprite();
    return s ? s->LocalRect() : Rect{};
}

Bounds SpriteRenderer::GetBounds() const {
    const auto& s = GetSprite();
    if (!s) return Renderer::GetBounds();
    const Rect r = s->LocalRect();
    const Transform& t = gameObject().transform();
    const Vector3 pts[4] = {
        t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0}),
        t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0})};
    return Bounds::Around(pts, 4);
}

void SpriteRenderer::Collect(DrawList& list) const {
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

}  // namespace eng
