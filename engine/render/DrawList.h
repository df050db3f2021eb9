#pragma once
// What a camera draws in one frame, sorted back to front: sorting layer rank, then order in layer,
// then farther from the camera first, then creation order. Refilled every frame in the order of the
// last one, and sorted again only when a sorting key changed; a backend reads it and must not keep
// the pointers it holds past the frame.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace eng {

// How a mask texture's alpha acts on what a renderer draws.
enum class MaskMode : std::uint8_t {
    Wipe,  // drawn where the mask is clear: alpha x (1 - mask alpha); a fully painted mask hides all
    Show,  // drawn where the mask is painted: alpha x mask alpha
};

// Sorting layer ranks of what is drawn over every camera, back to front.
namespace OverlayRank {
constexpr int Canvas = 1000;    // screen-space overlay canvases
constexpr int DebugGui = 2000;  // immediate-mode developer drawing
constexpr int SdkViews = 3000;  // views an SDK puts over the game (test ads)
}  // namespace OverlayRank

enum class DrawKind : std::uint8_t {
    Sprite,     // a sprite renderer (placeholder rectangle or textured)
    Particles,  // a playing particle system, drawn as one square of its start colour and size
    Custom,     // anything else a renderer adds (world-space text, canvases)
};

class Renderer;

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    Handle object;                         // the drawn object (may be gone by the time a test reads the list)
    Handle renderer;                       // the renderer component
    std::shared_ptr<const Sprite> sprite;  // none unless kind is Sprite
    // World corners of the drawn rectangle: bottom-left, bottom-right, top-right, top-left of the
    // sprite's own rect, before flips (a flip swaps which texels land where, not the rectangle).
    std::array<Vector2, 4> corners{};
    float z = 0;  // world z of the renderer's object
    // Final colour: a placeholder's colour times the renderer's tint (a textured sprite: the tint).
    Color color = Color::White();
    Color tint = Color::White();  // the renderer's own tint (a UI graphic's colour): a picture is drawn in it
    float materialAlpha = 1;      // the material's "_Alpha" (1 when unset)
    // The material's mask (see Material): stretched over the rectangle, acting on alpha. May be none.
    std::shared_ptr<Texture2D> mask;
    MaskMode maskMode = MaskMode::Wipe;
    bool flipX = false, flipY = false;
    int sortingLayerId = 0;
    int sortingLayerRank = 1;
    int sortingOrder = 0;
    float distance = 0;  // along the camera's view axis
    std::uint64_t creationOrder = 0;
    std::uint32_t sequence = 0;  // collection order, the last tie (one renderer may add several items)
    // The renderer that filled it (none for other sources), for the render module to remember the draw
    // order; valid for the frame only.
    const Renderer* owner = nullptr;
    // Text drawn in the rectangle instead of it (empty for everything else); valid for the frame only.
    std::string_view text;
    int fontSize = 0;             // font units (a <size> tag uses the same units)
    float textScale = 1;          // units of the corners (screen pixels, or world units) per font unit
    std::uint8_t textAnchor = 0;  // 0..8: upper left, centre, right, then middle, then lower (row by row)
    bool richText = false;        // <b>, <i>, <color=...>, <size=...> are markup, not text
    bool bestFit = false;         // shrunk until it fits the rectangle, down to minFontSize
    int minFontSize = 0;          // font units
    // In the corners' units; drawn only inside it when its width is positive.
    Rect clip{};
    // A radial fill shows only the part `fillAmount` (0..1) of the rectangle, swept clockwise: 360
    // about the centre from the top, 180 about the bottom edge's middle from the left, 90 about the
    // bottom-left corner from the top. 0: drawn whole.
    std::uint16_t radialFill = 0;  // 0, 90, 180 or 360 degrees
    float fillAmount = 1;

    static const std::string& NoName() {
        static const std::string empty;
        return empty;
    }
    const std::string& SpriteName() const { return sprite ? sprite->Name() : NoName(); }
    Vector2 Center() const { return (corners[0] + corners[2]) * 0.5f; }
    // Draw order: true when this is drawn before `o`.
    bool DrawnBefore(const DrawItem& o) const {
        if (sortingLayerRank != o.sortingLayerRank) return sortingLayerRank < o.sortingLayerRank;
        if (sortingOrder != o.sortingOrder) return sortingOrder < o.sortingOrder;
        if (distance != o.distance) return distance > o.distance;
        if (creationOrder != o.creationOrder) return creationOrder < o.creationOrder;
        return sequence < o.sequence;
    }
};

// A mask's factor on alpha at (u, v) of the drawn rectangle (0..1 from its bottom-left corner), at the
// nearest texel.
inline float MaskFactor(const Texture2D& mask, MaskMode mode, float u, float v) {
    const int w = mask.Width(), h = mask.Height();
    if (w <= 0 || h <= 0) return mode == MaskMode::Wipe ? 1.0f : 0.0f;
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1);
    const float a = static_cast<float>(mask.Pixels32()[static_cast<std::size_t>(y) * w + x].a) / 255.0f;
    return mode == MaskMode::Wipe ? 1.0f - a : a;
}

struct DrawList {
    Handle camera;  // the camera this list was built for
    std::vector<DrawItem> items;
    // While the render module builds the list: the camera's z, from which an item's distance is
    // measured as its renderer adds it.
    float viewZ = 0;
    // While it is refilled: an item was made afresh or changed a sorting key (renderers' AddItem).
    bool keysChanged = true;

    // The render module's memory of the last build: renderers in the order they were drawn (then those
    // that drew nothing), valid while no renderer came or went. Kept across Clear.
    struct Order {
        std::vector<const Renderer*> renderers;
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<std::uint32_t> permutation;
        std::vector<DrawItem> sorted;
        std::uint64_t sorts = 0;  // times the items had to be sorted (tests)
    } order;

    void Clear() {
        camera = {};
        items.clear();  // keeps its capacity: steady frames allocate nothing
        refilling_ = false;
        refillSize_ = 0;
        keysChanged = true;
    }
    // A new item at the end of what was filled so far, its collection order set. While the render
    // module refills the list, last frame's item at that place is written over in place instead,
    // keeping only its sprite reference: the same renderer usually lands on the same place and draws
    // the same sprite, which then costs no reference counting.
    DrawItem& NextItem() { return *NextItemOf(nullptr, DrawKind::Custom).item; }
    // The same for an item of `owner`'s: when the item at that place is the one `owner` filled last
    // frame, it is handed back as it was (`kept`), for an owner that sets the same fields of its items
    // every frame (the renderers); an item made afresh has its owner set.
    struct Next {
        DrawItem* item;
        bool kept;
    };
    [[gnu::always_inline]] Next NextItemOf(const Renderer* owner, DrawKind kind) {
        const std::size_t index = refilling_ ? next_++ : items.size();
        if (index < refillSize_) {
            DrawItem* item = &items[index];
            if (owner && item->owner == owner && item->kind == kind) {
                item->sequence = static_cast<std::uint32_t>(index);
                return {item, true};
            }
        }
        return {FreshItem(index, owner), false};
    }
    // Room for `count` items in the list and in the memory of its order (no more allocation below it).
    void Reserve(std::size_t count) {
        items.reserve(count);
        order.renderers.reserve(count);
        order.permutation.reserve(count);
        order.sorted.reserve(count);
    }
    // Items filled so far (during a refill, last frame's beyond them are still held).
    std::size_t Filled() const { return refilling_ ? next_ : items.size(); }
    // Refilling (the render module): Begin keeps last frame's items to write over, End drops those
    // left over; in between only NextItem may add items.
    void BeginRefill(Handle forCamera) {
        camera = forCamera;
        refilling_ = true;
        keysChanged = false;
        next_ = 0;
        refillSize_ = items.size();
    }
    void EndRefill() {
        if (!refilling_) return;
        refilling_ = false;
        refillSize_ = 0;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(next_), items.end());
    }
    void Sort();
    // The first item whose object bears `name`, or null (tests).
    const DrawItem* FindByObjectName(const std::string& name) const;
    // Index in draw order of the first item drawn for the object, or -1.
    int IndexOfObject(Handle object) const;

private:
    // NextItemOf's item that is not the owner's of last frame: written over, or added.
    [[gnu::noinline]] DrawItem* FreshItem(std::size_t index, const Renderer* owner) {
        DrawItem* item;
        if (index < refillSize_) {
            item = &items[index];
            std::shared_ptr<const Sprite> keep = std::move(item->sprite);
            std::destroy_at(item);
            item = std::construct_at(item);
            item->sprite = std::move(keep);
        } else {
            item = &items.emplace_back();
        }
        item->owner = owner;
        item->sequence = static_cast<std::uint32_t>(index);
        return item;
    }
    bool refilling_ = false;
    std::size_t next_ = 0;
    std::size_t refillSize_ = 0;  // last frame's items, written over while refilling
};

}  // namespace eng
