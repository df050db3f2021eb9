/*
 * Turns a sprite name and size into the sprite that is drawn and measured. GetSprite calls
 * ResolveFields when the fields no longer match the cached result, and LocalRect and GetBounds go
 * through the same path. SetSprite pins a given sprite and stops that matching, until
 * SetSpriteByName hands control back to the fields.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/GameObject.h"

namespace eng {

void SpriteRenderer::ResolveFields() const {
    resolvedOnce_ = true;
    // Noting the size, even when there is nothing to draw, lets Resolve skip this work until a
    // field changes.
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
        // Bearing the unknown name, the placeholder passes Resolve's check, so the warning is not
        // logged again each frame.
        resolved_ = Sprite::CreatePlaceholder(def);
    }
}

namespace {
// Room for a sprite's name (the library's longest are about 50 bytes), so that a renderer whose
// sprite a game swaps in play (SetSprite copies the name) keeps it without allocating.
constexpr std::size_t kSpriteNameRoom = 63;
}  // namespace

void SpriteRenderer::PrepareAssets() {
    GetSprite();
    if (sprite.capacity() < kSpriteNameRoom) sprite.reserve(kSpriteNameRoom);
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
    explicit_ = true;
    if (s) {
        if (sprite.capacity() < s->Name().size()) sprite.reserve(std::max(s->Name().size(), kSpriteNameRoom));
        // The name is copied before s is moved from below.
        sprite.assign(s->Name());
    } else {
        sprite.clear();
    }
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
    // With no cached sprite and a non-empty name, the next GetSprite has to resolve again.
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
    // All four corners are needed because the transform may rotate: a 2 x 1 rectangle turned by 90
    // degrees, unscaled, has bounds 1 wide and 2 high.
    const Vector3 pts[4] = {
        t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0}),
        t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0})};
    return Bounds::Around(pts, 4);
}

}  // namespace eng
