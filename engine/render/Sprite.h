#pragma once
// Sprites: a named rectangle of a texture with a pivot and a pixels-per-unit scale. A placeholder
// sprite has no texture: it is a rectangle of a size in world units drawn in its colour. A placeholder
// may carry a picture (a small SVG drawing) that the window draws in its rectangle instead of the flat
// colour; everything else (size, pivot, outline, the CPU rasteriser) treats it as the plain placeholder.
//
// A readable sprite is one whose pixels a game reads and writes: its picture becomes a texture of its
// own pixel size (size x pixels per unit), drawn once, the first time anything asks for the texture, in
// every run, headless too (SDL2_image draws SVG without a window). From then on it is drawn as that
// texture everywhere, so what a game writes into it (and applies) is what shows. Only readable sprites
// hold pixels.
#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/StringMap.h"
#include "engine/render/Texture2D.h"

namespace eng {

class Resources;
namespace detail {
class PictureFolders;  // the sprite library's listing of picture folders while it loads
}

inline constexpr float kDefaultPixelsPerUnit = 100.0f;
inline constexpr std::size_t kMaxPictureBytes = 256 * 1024;  // a sprite's SVG file is at most this big
inline constexpr int kMaxReadablePixels = 2048;  // a readable sprite's texture is at most this wide and high

// A sprite's picture as read from its file; shared by every sprite made from the same entry.
struct SpritePicture {
    std::string path;  // resource path ("sprites/svg/Cupid.svg"), for messages
    std::string svg;   // the file's text
};

struct PlaceholderSpriteDef {
    std::string name;
    Vector2 size{1, 1};  // world units at scale 1
    Color color = Color::White();
    Vector2 pivot{0.5f, 0.5f};     // normalised, from the bottom-left corner
    std::vector<Vector2> outline;  // authored physics shape, units relative to the pivot; may be empty
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    std::shared_ptr<const SpritePicture> picture;  // none: drawn as the flat colour
    // Or a picture file read when the picture is first asked for (the sprite library's entries, so
    // that start-up reads no picture); `pictureContext` begins the message logged if it is refused.
    std::filesystem::path pictureFile;
    std::string picturePath;  // its resource path, for messages
    std::string pictureContext;
    // Its picture (or, without one, its colour) becomes a readable texture when first asked for.
    bool readable = false;
};

class Sprite {
public:
    // A sprite over `rect` (pixels) of `texture`, pivot normalised within the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {});
    static std::shared_ptr<Sprite> CreatePlaceholder(const PlaceholderSpriteDef& def);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // None for a placeholder. A readable sprite's texture is drawn from its picture on this first call
    // (a picture SDL2_image cannot draw is logged and the texture is filled with the colour).
    const std::shared_ptr<Texture2D>& Texture() const {
        if (!texture_ && readable_) MakePixels();
        return texture_;
    }
    // Its pixels may be read and written: a readable sprite, or one over a readable texture.
    bool IsReadable() const { return readable_ || (texture_ && texture_->IsReadable()); }
    // Made readable by its definition (its pixels come from its picture or colour).
    bool MarkedReadable() const { return readable_; }
    Rect TextureRect() const { return rect_; }  // pixels
    Vector2 Pivot() const { return pivot_; }    // pixels from the rect's bottom-left
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    Color PlaceholderColor() const { return color_; }
    const std::vector<Vector2>& Outline() const { return outline_; }
    bool IsPlaceholder() const { return !texture_ && !readable_; }
    // None unless the placeholder has a picture that was found and read (a picture file is read on
    // this first call).
    const std::shared_ptr<const SpritePicture>& Picture() const {
        if (pendingPicture_) ReadPendingPicture();
        return picture_;
    }

    // World units at scale 1.
    Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The rectangle in the owner's local units, the pivot at the origin.
    Rect LocalRect() const { return localRect_; }

private:
    Sprite() = default;
    // Kept, as every drawn sprite asks it every frame; the sprite's geometry is fixed once made.
    void Measure() {
        localRect_ = {-pivot_.x / pixelsPerUnit_, -pivot_.y / pixelsPerUnit_, Size().x, Size().y};
    }
    void MakePixels() const;
    void ReadPendingPicture() const;
    struct PendingPicture {
        std::filesystem::path file;
        std::string path;
        std::string context;
    };
    Rect localRect_;
    std::string name_;
    mutable std::shared_ptr<Texture2D> texture_;  // made on first use for a readable sprite
    bool readable_ = false;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    Color color_ = Color::White();
    std::vector<Vector2> outline_;
    mutable std::shared_ptr<const SpritePicture> picture_;
    mutable std::unique_ptr<PendingPicture> pendingPicture_;
};

// The sprites packed with the game, by name: every JSON file in assets' "sprites" folder holds
// {"sprites": {"Name": {"size": [w, h], "color": "#RRGGBB", "pivot": [0.5, 0.5], "outline": [[x, y], ...],
// "pixelsPerUnit": 100, "picture": "svg/Name.svg", "readable": true}}, "sheets": {"Path/of/sheet": ["Name",
// ...]}}. A picture's path is relative to the sprites folder (no absolute path, no "..", an .svg regular
// file of at most kMaxPictureBytes); one that fails is logged and the sprite stays a plain placeholder.
// "readable" gives the sprite pixels (see Sprite). A sheet is an ordered list of sprites of any file,
// under a resource path; a name no file defines is logged and keeps its place as a 1 x 1 placeholder, so
// the others keep their indices. Unknown keys are logged. A name two files define is the later file's
// (by file name). Sprites added at run time join the same table and win over the files'.
//
// The first lookup reads every file and notes which names and sheets each defines, from a quick pass
// over its text; a file is parsed whole, its entries checked (and logged) and its sprites made, when
// one of its sprites or sheets is first asked for, and a sheet's names are looked up then. A file the
// quick pass does not follow (unknown keys, escaped names, a broken shape) is parsed at once, so its
// problems are logged at the start as before.
class SpriteLibrary {
public:
    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // None when no sprite bears the name (byte for byte). No log.
    std::shared_ptr<Sprite> Find(std::string_view name);
    // The sheet's sprites in its order; empty when there is no such sheet (no log).
    const std::vector<std::shared_ptr<Sprite>>& FindSheet(std::string_view path);
    void Add(std::shared_ptr<Sprite> sprite);
    // Forgets what was read so that the next lookup reads the folder again.
    void Reload();
    // Parses every file.
    std::size_t Count();
    // Parses every file and looks up every sheet's names, so that all the files hold is checked (and
    // logged) now, as a content check wants.
    void ParseAll();

private:
    struct File {
        std::string path;   // its resource path ("sprites/Cafe")
        std::string where;  // its file, for messages
        std::string text;   // until it is parsed
        bool parsed = false;
    };
    struct Sheet {
        std::uint32_t file = 0;  // the file that declares it
        bool resolved = false;   // its names looked up
        std::vector<std::optional<std::string>> names;  // none: an element that is no text
        std::vector<std::shared_ptr<Sprite>> sprites;
    };
    void EnsureLoaded();
    void Load(Resources& resources);
    // Makes the file's sprites (the names it still owns) and fills its sheets' names. `claim`: the
    // file was not indexed, so it takes every name it defines (in file order, as an indexed file does).
    void ParseFile(std::uint32_t file, bool claim);
    void ResolveSheet(Sheet& sheet, std::string_view path);

    bool loaded_ = false;
    Resources* resources_ = nullptr;  // the engine's, while loaded
    std::unique_ptr<detail::PictureFolders> pictureFolders_;
    std::vector<File> files_;
    StringMap<std::uint32_t> owner_;  // the file a name's sprite comes from, until it is made
    StringMap<std::shared_ptr<Sprite>> sprites_;
    StringMap<Sheet> sheets_;
};

}  // namespace eng
