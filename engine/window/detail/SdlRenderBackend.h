#pragma once
// Draws the render module's lists with SDL2 into a target texture: each item as its placeholder
// (a quad of its colour, rotated and flipped as drawn), textured sprites with their texture, the
// placeholders' names in small text, and text items (UI texts, developer widgets, test ads) laid out
// with SDL2_ttf. Engine internal: the desktop window owns the SDL renderer.
//
// Laid-out texts are kept as textures, keyed by what shapes them (string, size, wrap width, alignment,
// colour when markup colours part of it); alpha and a plain text's colour are applied when drawing,
// so fades and tints never lay a text out again. The cache is bounded, and entries unused for a
// while are freed: a steady frame neither lays out nor allocates.
//
// A placeholder sprite with a picture is drawn as its SVG, rasterised with SDL2_image at the size it
// is drawn on screen (flips baked in), so that an upright one is a plain copy of its pixels, and kept
// as a texture while any sprite holds the picture and it was drawn lately. A picture whose size keeps
// changing (a scale tween) is drawn scaled from its nearest raster between rasterisations a few frames
// apart, and the kept rasters are bounded in count and pixels (a sprite resized every frame cannot fill
// memory). A picture SDL2_image cannot read is logged once and drawn as the colour. A sprite without a
// picture is its colour; its name is written on it in a development run only.
//
// Every quad is drawn inside the target: upright textured quads are copied (SDL's blitters clip them),
// anything else is clipped to the visible rectangle before it becomes triangles, because SDL's software
// triangle filler reads outside the texture for a triangle that sticks out over the target's edge.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL_render.h>

#include "engine/render/RenderBackend.h"
#include "engine/ui/RichText.h"

struct _TTF_Font;

namespace eng {

class Texture2D;
class Sprite;
struct SpritePicture;

class SdlRenderBackend : public RenderBackend {
public:
    static constexpr std::size_t kMaxTexts = 256;        // laid-out texts kept at most
    static constexpr std::uint64_t kUnusedFrames = 120;  // a text not drawn for this many frames is freed
    static constexpr std::size_t kMaxFonts = 12;         // font sizes kept open
    static constexpr std::size_t kMaxPictures = 128;     // rasterised pictures kept at most
    static constexpr std::size_t kMaxPicturePixelsKept = 24u << 20;  // their pixels together, at most
    static constexpr std::size_t kMaxSolidPixelsKept = 12u << 20;   // their opaque parts' copies, at most
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int kMaxTurnedSide = 2048;  // a raster drawn turned is sampled on the CPU up to this side  // a raster's side at most (larger ones are drawn scaled)
    static constexpr std::uint64_t kResizeFrames = 12;  // frames a new size is kept before it is rasterised

    // `fontFile`: a TrueType font for every text (empty or unreadable: no text is drawn); the backend
    // holds SDL2_ttf initialised while it lives. `nameSize`: pixels of the placeholders' names.
    SdlRenderBackend(SDL_Renderer* renderer, std::string fontFile, int nameSize);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    bool HasFont() const { return hasFont_; }
    // Where frames are drawn (null: the window itself); pixels of the screen, in `format` (an SDL pixel
    // format: pictures' opaque parts are kept in it, so that they are copied row by row).
    void SetTarget(SDL_Texture* target, int width, int height, Uint32 format);

    // While paused, frames draw nothing (the window draws only the frames it saves).
    void SetPaused(bool paused) { paused_ = paused; }

    void BeginFrame() override;
    void Draw(const DrawList& list, const Camera& camera) override;
    void DrawOverlay(const DrawList& overlay) override;
    void EndFrame() override;

    // The text cache, for tests and benchmarks.
    struct TextCacheStats {
        std::size_t entries = 0;
        std::uint64_t layouts = 0;    // texts laid out and rendered since the start
        std::uint64_t evictions = 0;  // entries freed
    };
    TextCacheStats TextStats() const { return {texts_.size(), layouts_, evictions_}; }
    // Pictures rasterised since the start (each once per picture, size and flip), for tests.
    std::uint64_t PictureRasterisations() const { return rasterisations_; }
    std::size_t PicturesKept() const { return pictures_.size(); }
    // Frames drawn since the start (none while paused), for tests.
    std::uint64_t FramesDrawn() const { return frame_; }
    // Textures uploaded since the start (each time one changed and was drawn), for tests and benches.
    std::uint64_t TextureUploads() const { return uploads_; }

private:
    // What shapes a laid-out text. `text` views the caller's string during a lookup and the entry's
    // own copy once stored.
    struct TextKey {
        std::string_view text;
        int units = 0;                  // the item's font size, which <size> tags are relative to
        int pixels = 0;                 // layout size (the requested size rounded to a step)
        int wrap = 0;                   // layout pixels; 0: one line per paragraph
        int boxHeight = 0;              // layout pixels; best fit only
        int minPixels = 0;              // best fit only
        std::uint32_t color = kTinted;  // RGB baked in, or kTinted (drawn white, tinted when drawn)
        std::uint8_t hAlign = 0;        // 0 left, 1 centre, 2 right
        bool rich = false, bestFit = false;
        static constexpr std::uint32_t kTinted = 0xFFFFFFFFu;
        bool operator==(const TextKey&) const = default;
    };
    struct TextEntry {
        std::string storage;  // the key's text (the stored key's view is empty: entries move)
        TextKey key;
        std::uint64_t hash = 0;
        SDL_Texture* texture = nullptr;  // null for a text with nothing to show
        int w = 0, h = 0;                // layout pixels
        std::uint64_t lastUsed = 0;      // frame
    };
    struct Laid {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };

    // `textUnitPixels`: screen pixels per unit of the list's coordinates (1 for the overlay).
    template <class ToScreen>
    void DrawItem(const eng::DrawItem& item, ToScreen&& toScreen, float textUnitPixels);
    void DrawText(const eng::DrawItem& item, float minX, float minY, float maxX, float maxY, float alpha,
                  float unitPixels);
    // Only the filled part of a radial fill; `quad` is the item's four corners as drawn.
    void DrawPie(const eng::DrawItem& item, const SDL_Vertex* quad, SDL_Texture* texture);
    // One quad (corners in SDL's pixels, rows down from the top; bottom-left, bottom-right, top-right,
    // top-left of the item) in its vertex colours over `texture` (none: plain colour).
    void DrawQuad(const SDL_Vertex* quad, SDL_Texture* texture);
    // An upright quad whose texture runs left to right and top to bottom, as one copy of the texture's
    // part; false (nothing drawn) for any other quad.
    bool CopyQuad(const SDL_Vertex* quad, SDL_Texture* texture);
    // A whole texture copied into `dst` (SDL's pixels) in a tint; `opaque`: its pixels have no
    // transparency, so at full opacity it is copied without blending.
    void CopyTexture(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color tint, bool opaque);
    // Triangles clipped to the visible rectangle (the target within the clip), then drawn.
    void DrawTriangles(const SDL_Vertex* vertices, const int* indices, int indexCount, SDL_Texture* texture);
    // A sprite's picture at its drawn size; false when it has none that can be drawn. `draw` false: only
    // rasterised (an item off screen).
    bool DrawPicture(const eng::DrawItem& item, SDL_Vertex* quad, float alpha, bool draw);
    void DrawName(const eng::DrawItem& item, float minX, float minY, float maxX, float maxY, float alpha);
    void SetClip(const Rect& clip);
    // The whole target in a colour (opaque).
    void Clear(const Color& color);
    // The laid-out text for a key: from the cache, or laid out now.
    Laid TextTexture(const TextKey& key);
    Laid Layout(const TextKey& key);
    _TTF_Font* Font(int pixels, bool bold, bool italic);
    SDL_Texture* TextureOf(const std::shared_ptr<Texture2D>& texture);
    // The sprite's picture rasterised at w x h pixels with the flips baked in (rows from the top), or
    // the nearest raster while its size keeps changing; null when it is unreadable.
    struct Picture;
    // `need`: the part of it on screen (its pixels at w x h, from the top left as drawn); `crop`: only
    // around that part (a picture much larger than the screen).
    const Picture* PictureOf(const Sprite& sprite, int w, int h, bool flipX, bool flipY, const SDL_Rect& need,
                             bool crop);
    void DropPicture(std::size_t index);
    // The raster's solid part (see Picture::solid), from the surface it was made from.
    void MakeSolid(Picture& picture, SDL_Surface* image);
    // A raster drawn over a turned (or skewed) quad: sampled on the CPU into a texture of the quad's box,
    // then blended in one copy; SDL's software triangles cost many times that per pixel. False when it
    // cannot be drawn so (the caller draws triangles).
    bool DrawTurned(const Picture& picture, const SDL_Vertex* quad, SDL_Color tint);
    bool RasterPixels(Picture& picture);
    // A raster at its own size on whole pixels (`x`, `y`: its top left), untinted: its solid part
    // copied, the rest blended.
    void CopySolid(const Picture& picture, int x, int y);
    SDL_Texture* ScaledTwin(const Picture& picture);
    // The raster's pixels as they are drawn into `into` (a target texture), which stays the render
    // target until RestoreTarget: back to the frame and its clip, the raster blended again.
    void CopyRaster(const Picture& picture, SDL_Texture* into);
    void RestoreTarget(const Picture& picture);
    void Evict(std::size_t index);

    SDL_Renderer* renderer_;
    std::string fontFile_;
    bool ttf_ = false;  // this backend's hold on SDL2_ttf (counted by the library)
    bool hasFont_ = false;
    int nameSize_;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* white_ = nullptr;  // one white texel: untextured quads are drawn with it
    int width_ = 0, height_ = 0;
    Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;  // the target's
    std::uint64_t frame_ = 0;
    bool clipping_ = false;
    Rect clip_{};
    SDL_FRect visible_{};     // where anything drawn shows: the target within the clip (SDL's pixels)
    bool drawNames_ = false;  // placeholders' names: a development run only
    bool paused_ = false;
    bool cleared_ = false;  // this frame's target was cleared
    // Scratch of the clipped triangles, kept: a steady frame allocates nothing.
    std::vector<SDL_Vertex> clipped_;
    std::vector<int> clippedIndices_;

    std::vector<TextEntry> texts_;
    std::uint64_t layouts_ = 0, evictions_ = 0;
    struct FontEntry {
        int pixels = 0;
        _TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::vector<FontEntry> fonts_;
    std::uint64_t fontUses_ = 0;
    // Scratch of a layout, kept to spare allocations when texts change.
    std::vector<TextRun> runs_;
    std::string scratch_;

    struct Uploaded {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = ~std::uint64_t{0};
    };
    std::unordered_map<const Texture2D*, Uploaded> textures_;
    std::uint64_t uploads_ = 0;

    struct Picture {
        std::weak_ptr<const SpritePicture> source;
        const SpritePicture* key = nullptr;
        int askW = 0, askH = 0;  // pixels asked for (the key)
        SDL_Rect part{};         // the part of it rasterised, in asked pixels from the top left as drawn
        int w = 0, h = 0;        // pixels rasterised (the part's, or fewer past the largest raster)
        bool flipX = false, flipY = false;
        bool opaque = false;             // every pixel fully opaque
        SDL_Texture* texture = nullptr;  // null: unreadable (logged once, never tried again)
        // Its largest fully opaque rectangle (raster pixels), as a texture of its own in the frame's
        // format, copied without blending when the picture is drawn at its size untinted; the rest of
        // it is blended from `texture` around it. Null when that part is too small to pay.
        SDL_Texture* solid = nullptr;
        SDL_Rect solidRect{};
        // Its pixels (ARGB, rows from the top), read back the first time it is drawn turned.
        std::vector<Uint32> pixels;
        SDL_Texture* scaled = nullptr;   // its copy drawn scaled, made when first needed
        std::uint64_t lastUsed = 0;      // frame
    };
    std::vector<Picture> pictures_;
    // Sizes asked for that have no raster yet and are drawn from a near one meanwhile: rasterised once
    // asked for in kResizeFrames frames running (a size that changes every frame never is).
    struct Pending {
        const SpritePicture* key = nullptr;
        int w = 0, h = 0;
        bool flipX = false, flipY = false;
        std::uint64_t first = 0, last = 0;  // frames
    };
    std::vector<Pending> pending_;
    SDL_Texture* turned_ = nullptr;  // turned pictures are sampled into it (streaming), then copied
    int turnedW_ = 0, turnedH_ = 0;
    std::size_t picturePixels_ = 0;  // of the kept rasters
    std::size_t solidPixels_ = 0;    // of their solid parts
    std::uint64_t rasterisations_ = 0;

    // An item under a mask, as one texture: its pixels (texture, picture or white) with the mask's
    // factor baked into alpha, in the quad's own orientation. Made again only when the sprite's pixels
    // or the mask changed since, into the same buffer and texture.
    struct Masked {
        std::weak_ptr<const Sprite> sprite;
        std::weak_ptr<Texture2D> mask;
        const void* spriteKey = nullptr;
        const Texture2D* maskKey = nullptr;
        bool flipX = false, flipY = false;
        MaskMode mode = MaskMode::Wipe;
        std::shared_ptr<Texture2D> picture;  // a picture-only sprite's pixels, drawn once
        std::uint64_t baseRevision = 0, maskRevision = 0;
        std::vector<Color32> pixels;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    static constexpr std::size_t kMaxMasked = 16;
    // Sets the quad's texture coordinates and colours; null when the item cannot be drawn so.
    SDL_Texture* MaskedTextureOf(const eng::DrawItem& item, SDL_Vertex* quad, float alpha);
    Masked& MaskedEntry(const eng::DrawItem& item);
    void Composite(Masked& entry, const Texture2D* base, Rect rect, const Texture2D& mask);
    std::vector<Masked> masked_;
};

}  // namespace eng
