#include "engine/window/detail/SdlRenderBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/SvgPixels.h"

namespace eng {
namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A laid-out text is shared by every item showing it, in their own tints and alphas. SDL's software
// renderer maps a surface again (and allocates) each time its modulation switches on or off, so a text
// shown at full and at partial opacity in one frame would cost that every frame; its modulation is
// kept on instead, at most 254 of 255 (no one sees the difference).
void ModulateText(SDL_Texture* text, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    auto on = [](Uint8 v) { return std::min<Uint8>(v, 254); };
    SDL_SetTextureColorMod(text, on(r), on(g), on(b));
    SDL_SetTextureAlphaMod(text, on(a));
}

constexpr int kMaxTextPixels = 4096;     // a laid-out text's texture is at most this wide and high
constexpr int kMaxPicturePixels = 1024;  // a picture is rasterised at most this wide and high

// Layout sizes come in steps, so that a text growing in (a scale tween) is laid out a few times, not
// every frame; the step is drawn scaled to the exact size.
int LayoutPixels(float p) {
    if (p <= 20) return std::max(1, static_cast<int>(std::lround(p)));
    if (p <= 40) return 2 * static_cast<int>(std::ceil(p / 2));
    if (p <= 80) return 4 * static_cast<int>(std::ceil(p / 4));
    return std::min(512, 8 * static_cast<int>(std::ceil(p / 8)));
}

std::uint32_t PackRgb(Color c) {
    return (static_cast<std::uint32_t>(Channel(c.r)) << 16) |
           (static_cast<std::uint32_t>(Channel(c.g)) << 8) | Channel(c.b);
}

SDL_Color UnpackRgb(std::uint32_t rgb) {
    return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
}

template <class Key>
std::uint64_t HashKey(const Key& k) {
    std::uint64_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::uint64_t>(k.units));
    mix(static_cast<std::uint64_t>(k.pixels));
    mix(static_cast<std::uint64_t>(k.wrap));
    mix(static_cast<std::uint64_t>(k.boxHeight));
    mix(static_cast<std::uint64_t>(k.minPixels));
    mix(k.color);
    mix(static_cast<std::uint64_t>(k.hAlign) | (k.rich ? 0x100u : 0u) | (k.bestFit ? 0x200u : 0u));
    return h;
}

// One word, run of spaces or line break of a run, measured.
struct Piece {
    std::size_t run = 0;
    std::size_t begin = 0, end = 0;  // bytes of the run's text
    enum Kind : std::uint8_t { Word, Space, Break } kind = Word;
    float width = 0;  // layout pixels at the measured size
};

struct Line {
    std::size_t first = 0, last = 0;  // pieces drawn
    float width = 0, height = 0, ascent = 0;
};

struct RunMetrics {
    int pixels = 0;
    int ascent = 0, skip = 0;
};

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, std::string fontFile, int nameSize)
    : renderer_(renderer), fontFile_(std::move(fontFile)), nameSize_(std::max(1, nameSize)) {
    texts_.reserve(kMaxTexts);
    pictures_.reserve(64);
    fonts_.reserve(kMaxFonts);
    // SDL's software renderer makes a surface for every blended triangle it fills without a texture;
    // a white texel of ours, tinted by the vertex colours, draws the same quad without one.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const Uint32 texel = 0xFFFFFFFFu;
        SDL_UpdateTexture(white_, nullptr, &texel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    ttf_ = TTF_Init() == 0;
    hasFont_ = ttf_ && !fontFile_.empty() && Font(nameSize_, false, false) != nullptr;
}

SdlRenderBackend::~SdlRenderBackend() {
    for (TextEntry& e : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (FontEntry& f : fonts_) TTF_CloseFont(f.font);
    if (ttf_) TTF_Quit();
    for (auto& [key, up] : textures_) SDL_DestroyTexture(up.texture);
    for (Picture& p : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (Masked& m : masked_)
        if (m.texture) SDL_DestroyTexture(m.texture);
    if (white_) SDL_DestroyTexture(white_);
}

void SdlRenderBackend::SetTarget(SDL_Texture* target, int width, int height) {
    target_ = target;
    width_ = width;
    height_ = height;
}

void SdlRenderBackend::BeginFrame() {
    ++frame_;
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Textures whose last holder let go, and texts not drawn for a while, are freed between frames.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = texts_.size(); i-- > 0;)
        if (frame_ - texts_[i].lastUsed > kUnusedFrames) Evict(i);
    for (std::size_t i = pictures_.size(); i-- > 0;)
        if (pictures_[i].source.expired() ||
            (pictures_[i].texture && frame_ - pictures_[i].lastUsed > kUnusedFrames)) {
            if (pictures_[i].texture) SDL_DestroyTexture(pictures_[i].texture);
            pictures_[i] = pictures_.back();
            pictures_.pop_back();
        }
}

void SdlRenderBackend::Draw(const DrawList& list, const Camera& camera) {
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.backgroundColor;
        SetClip({});
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
        SDL_RenderClear(renderer_);
    }
    auto toScreen = [&](Vector2 world) {
        const Vector3 s = camera.WorldToScreenPoint({world.x, world.y, 0});
        return Vector2{s.x, s.y};
    };
    // Texts in a camera's list are sized in world units.
    const float pixelsPerUnit = toScreen({0, 1}).y - toScreen({0, 0}).y;
    for (const auto& item : list.items) DrawItem(item, toScreen, pixelsPerUnit);
    SetClip({});
}

void SdlRenderBackend::DrawOverlay(const DrawList& overlay) {
    for (const auto& item : overlay.items)
        DrawItem(
            item, [](Vector2 screen) { return screen; }, 1.0f);
    SetClip({});
}

void SdlRenderBackend::SetClip(const Rect& clip) {
    if (clip.width <= 0) {
        if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipping_ = false;
        return;
    }
    if (clipping_ && clip == clip_) return;
    // Screen pixels are bottom-up; SDL's rows run down from the top.
    const int x0 = static_cast<int>(std::floor(clip.x)), x1 = static_cast<int>(std::ceil(clip.xMax()));
    const int y0 = height_ - static_cast<int>(std::ceil(clip.yMax())),
              y1 = height_ - static_cast<int>(std::floor(clip.y));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
    clipping_ = true;
    clip_ = clip;
}

template <class ToScreen>
void SdlRenderBackend::DrawItem(const eng::DrawItem& item, ToScreen&& toScreen, float textUnitPixels) {
    const float alpha = item.color.a * item.materialAlpha;
    if (alpha <= 0) return;
    // Screen pixels have y up from the bottom; SDL's rows run down from the top.
    SDL_Vertex v[4];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 s = toScreen(item.corners[static_cast<std::size_t>(i)]);
        v[i].position = {s.x, static_cast<float>(height_) - s.y};
        v[i].color = {Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(alpha)};
        v[i].tex_coord = {0, 0};
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    if (item.clip.width > 0) {
        const Vector2 a = toScreen({item.clip.x, item.clip.y}),
                      b = toScreen({item.clip.xMax(), item.clip.yMax()});
        SetClip({std::min(a.x, b.x), std::min(a.y, b.y), std::max(std::fabs(b.x - a.x), 1e-3f),
                 std::fabs(b.y - a.y)});
    } else {
        SetClip({});
    }
    // A text item shows its text only (it may overflow its rectangle, so it is not culled by it).
    if (!item.text.empty()) {
        DrawText(item, minX, minY, maxX, maxY, alpha, textUnitPixels);
        return;
    }
    if (maxX < 0 || maxY < 0 || minX > static_cast<float>(width_) || minY > static_cast<float>(height_))
        return;

    SDL_Texture* texture = nullptr;
    if (item.kind == DrawKind::Sprite && item.sprite && item.sprite->Texture()) {
        const auto& tex = item.sprite->Texture();
        texture = TextureOf(tex);
        if (texture) {
            // Texture rows are stored from the bottom, so a texel row index is its v directly.
            const Rect r = item.sprite->TextureRect();
            float u0 = r.x / static_cast<float>(tex->Width()),
                  u1 = (r.x + r.width) / static_cast<float>(tex->Width());
            float v0 = r.y / static_cast<float>(tex->Height());
            float v1 = (r.y + r.height) / static_cast<float>(tex->Height());
            if (item.flipX) std::swap(u0, u1);
            if (item.flipY) std::swap(v0, v1);
            v[0].tex_coord = {u0, v0};
            v[1].tex_coord = {u1, v0};
            v[2].tex_coord = {u1, v1};
            v[3].tex_coord = {u0, v1};
        }
    } else if (item.kind == DrawKind::Sprite && item.sprite && item.sprite->Picture()) {
        texture = PictureOf(*item.sprite);
        if (texture) {
            // The picture's rows run down from its top, and it is drawn in the renderer's tint alone
            // (the placeholder's colour is what it stands in for, not a filter over it).
            float u0 = 0, u1 = 1, v0 = 1, v1 = 0;
            if (item.flipX) std::swap(u0, u1);
            if (item.flipY) std::swap(v0, v1);
            const SDL_Color tint{Channel(item.tint.r), Channel(item.tint.g), Channel(item.tint.b),
                                 Channel(alpha)};
            v[0].tex_coord = {u0, v0};
            v[1].tex_coord = {u1, v0};
            v[2].tex_coord = {u1, v1};
            v[3].tex_coord = {u0, v1};
            for (SDL_Vertex& corner : v) corner.color = tint;
        }
    }
    if (item.mask) texture = MaskedTextureOf(item, v, alpha);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (item.radialFill != 0) {
        DrawPie(item, v, texture ? texture : white_);
        return;
    }
    // An upright plain quad (most placeholders and UI rectangles) is a filled rectangle: the quickest
    // way in every renderer.
    const bool upright = (v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                          v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x) ||
                         (v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
                          v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y);
    if (!texture && upright) {
        SDL_SetRenderDrawColor(renderer_, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a);
        const SDL_FRect r{minX, minY, maxX - minX, maxY - minY};
        SDL_RenderFillRectF(renderer_, &r);
    } else {
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, texture ? texture : white_, v, 4, kIndices, 6);
    }
    if (item.kind == DrawKind::Sprite && item.sprite && !texture)
        DrawName(item, minX, minY, maxX, maxY, alpha);
}

namespace {
// A point of the quad by its own coordinates (0..1 along bottom-left to bottom-right, and to top-left).
SDL_Vertex QuadPoint(const SDL_Vertex* q, float u, float w) {
    SDL_Vertex p = q[0];
    p.position.x += (q[1].position.x - q[0].position.x) * u + (q[3].position.x - q[0].position.x) * w;
    p.position.y += (q[1].position.y - q[0].position.y) * u + (q[3].position.y - q[0].position.y) * w;
    p.tex_coord.x += (q[1].tex_coord.x - q[0].tex_coord.x) * u + (q[3].tex_coord.x - q[0].tex_coord.x) * w;
    p.tex_coord.y += (q[1].tex_coord.y - q[0].tex_coord.y) * u + (q[3].tex_coord.y - q[0].tex_coord.y) * w;
    return p;
}
}  // namespace

void SdlRenderBackend::DrawPie(const eng::DrawItem& item, const SDL_Vertex* quad, SDL_Texture* texture) {
    const float sweep = static_cast<float>(item.radialFill) * item.fillAmount;
    if (sweep <= 0) return;
    // Centre and start angle (degrees clockwise from the top) in the quad's own coordinates.
    float cu = 0.5f, cw = 0.5f, start = 0;
    if (item.radialFill == 180) cw = 0, start = -90;
    if (item.radialFill == 90) cu = 0, cw = 0;
    // Where the ray from the centre at an angle leaves the unit square.
    auto edge = [&](float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        const float du = std::sin(r), dw = std::cos(r);
        float t = 1e9f;
        if (du > 1e-6f) t = std::min(t, (1 - cu) / du);
        if (du < -1e-6f) t = std::min(t, -cu / du);
        if (dw > 1e-6f) t = std::min(t, (1 - cw) / dw);
        if (dw < -1e-6f) t = std::min(t, -cw / dw);
        return QuadPoint(quad, cu + du * t, cw + dw * t);
    };
    // The fan: the centre, the start, every corner the sweep passes, the end. Between two of these
    // the rim is one straight side, so the pie is exact.
    std::array<SDL_Vertex, 8> fan{};
    std::array<int, 18> indices{};
    int n = 0;
    fan[static_cast<std::size_t>(n++)] = QuadPoint(quad, cu, cw);
    fan[static_cast<std::size_t>(n++)] = edge(start);
    const float corners[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    std::array<float, 4> angles{};
    int k = 0;
    for (const auto& c : corners) {
        const float du = c[0] - cu, dw = c[1] - cw;
        if (std::fabs(du) < 1e-6f && std::fabs(dw) < 1e-6f) continue;
        float a = std::atan2(du, dw) * 180.0f / 3.14159265f - start;
        while (a < 0) a += 360;
        if (!(a > 0 && a < sweep)) continue;
        // In order of the sweep (at most four).
        int j = k++;
        for (; j > 0 && angles[static_cast<std::size_t>(j - 1)] > a; --j)
            angles[static_cast<std::size_t>(j)] = angles[static_cast<std::size_t>(j - 1)];
        angles[static_cast<std::size_t>(j)] = a;
    }
    for (int i = 0; i < k; ++i)
        fan[static_cast<std::size_t>(n++)] = edge(start + angles[static_cast<std::size_t>(i)]);
    fan[static_cast<std::size_t>(n++)] = edge(start + sweep);
    int m = 0;
    for (int i = 1; i + 1 < n; ++i) {
        indices[static_cast<std::size_t>(m++)] = 0;
        indices[static_cast<std::size_t>(m++)] = i;
        indices[static_cast<std::size_t>(m++)] = i + 1;
    }
    SDL_RenderGeometry(renderer_, texture, fan.data(), n, indices.data(), m);
}

// The placeholder's name, centred, shrunk to fit the quad, dark on light colours and light on dark.
void SdlRenderBackend::DrawName(const eng::DrawItem& item, float minX, float minY, float maxX, float maxY,
                                float alpha) {
    if (!hasFont_ || item.sprite->Name().empty()) return;
    TextKey key;
    key.text = item.sprite->Name();
    key.units = key.pixels = nameSize_;
    const Laid text = TextTexture(key);
    if (!text.texture) return;
    const float boxW = maxX - minX, boxH = maxY - minY;
    const auto w = static_cast<float>(text.w), h = static_cast<float>(text.h);
    const float scale = std::min({1.0f, boxW / w, std::max(boxH, 1.0f) / h});
    if (scale * h < 4) return;
    const float luminance = 0.299f * item.color.r + 0.587f * item.color.g + 0.114f * item.color.b;
    const Uint8 ink = luminance > 0.5f ? 0 : 255;
    ModulateText(text.texture, ink, ink, ink, Channel(alpha));
    const SDL_FRect dst{(minX + maxX) / 2 - scale * w / 2, (minY + maxY) / 2 - scale * h / 2, scale * w,
                        scale * h};
    SDL_RenderCopyF(renderer_, text.texture, nullptr, &dst);
}

void SdlRenderBackend::DrawText(const eng::DrawItem& item, float minX, float minY, float maxX, float maxY,
                                float alpha, float unitPixels) {
    const float desired = static_cast<float>(item.fontSize) * item.textScale * unitPixels;  // screen pixels
    if (!hasFont_ || item.fontSize <= 0 || desired < 1.5f) return;
    TextKey key;
    key.text = item.text;
    key.units = item.fontSize;
    key.pixels = LayoutPixels(desired);
    const float scale = desired / static_cast<float>(key.pixels);  // screen pixels per layout pixel
    const float boxW = maxX - minX, boxH = maxY - minY;
    key.wrap = boxW >= 1 ? std::max(1, static_cast<int>(std::lround(boxW / scale))) : 0;
    key.bestFit = item.bestFit;
    if (item.bestFit) {
        key.boxHeight = static_cast<int>(std::lround(boxH / scale));
        key.minPixels =
            std::clamp(static_cast<int>(std::lround(static_cast<float>(item.minFontSize * key.pixels) /
                                                    static_cast<float>(item.fontSize))),
                       1, key.pixels);
    }
    key.hAlign = static_cast<std::uint8_t>(item.textAnchor % 3);
    key.rich = item.richText;
    // Only markup colours are laid out in colour; a plain text is drawn white and tinted.
    const bool tinted = !item.richText || item.text.find("<color") == std::string_view::npos;
    key.color = tinted ? TextKey::kTinted : PackRgb(item.color);
    const Laid text = TextTexture(key);
    if (!text.texture) return;

    const float w = static_cast<float>(text.w) * scale, h = static_cast<float>(text.h) * scale;
    const int vAlign = std::min(2, item.textAnchor / 3);
    const float x = minX + (boxW - w) * static_cast<float>(key.hAlign) / 2;
    const float y = vAlign == 0 ? minY : vAlign == 1 ? (minY + maxY - h) / 2 : maxY - h;
    if (tinted)
        ModulateText(text.texture, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b),
                     Channel(alpha));
    else
        ModulateText(text.texture, 255, 255, 255, Channel(alpha));
    const SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyF(renderer_, text.texture, nullptr, &dst);
}

SdlRenderBackend::Laid SdlRenderBackend::TextTexture(const TextKey& key) {
    const std::uint64_t hash = HashKey(key);
    TextKey shape = key;
    shape.text = {};
    for (TextEntry& e : texts_)
        if (e.hash == hash && e.key == shape && e.storage == key.text) {
            e.lastUsed = frame_;
            return {e.texture, e.w, e.h};
        }
    if (texts_.size() >= kMaxTexts) {
        std::size_t oldest = 0;
        for (std::size_t i = 1; i < texts_.size(); ++i)
            if (texts_[i].lastUsed < texts_[oldest].lastUsed) oldest = i;
        Evict(oldest);
    }
    const Laid laid = Layout(key);
    TextEntry& e = texts_.emplace_back();
    e.storage.assign(key.text);
    e.key = shape;
    e.hash = hash;
    e.texture = laid.texture;
    e.w = laid.w;
    e.h = laid.h;
    e.lastUsed = frame_;
    return laid;
}

void SdlRenderBackend::Evict(std::size_t index) {
    if (texts_[index].texture) SDL_DestroyTexture(texts_[index].texture);
    if (index + 1 != texts_.size()) texts_[index] = std::move(texts_.back());
    texts_.pop_back();
    ++evictions_;
}

_TTF_Font* SdlRenderBackend::Font(int pixels, bool bold, bool italic) {
    TTF_Font* font = nullptr;
    for (FontEntry& f : fonts_)
        if (f.pixels == pixels) {
            f.lastUsed = ++fontUses_;
            font = f.font;
            break;
        }
    if (!font) {
        font = TTF_OpenFont(fontFile_.c_str(), pixels);
        if (!font) return nullptr;
        if (fonts_.size() >= kMaxFonts) {
            auto oldest = std::min_element(
                fonts_.begin(), fonts_.end(),
                [](const FontEntry& a, const FontEntry& b) { return a.lastUsed < b.lastUsed; });
            TTF_CloseFont(oldest->font);
            fonts_.erase(oldest);
        }
        fonts_.push_back({pixels, font, ++fontUses_});
    }
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
    return font;
}

// Lays a text out at key.pixels (words wrapped at key.wrap, lines aligned among themselves, runs in
// their styles) and renders it into one texture. Runs only when the cache has no such text.
SdlRenderBackend::Laid SdlRenderBackend::Layout(const TextKey& key) {
    ++layouts_;
    if (key.rich) {
        ParseRichText(key.text, runs_);
    } else {
        runs_.clear();
        if (!key.text.empty()) runs_.push_back({.text = key.text});
    }
    const float unitPixels = static_cast<float>(key.pixels) / static_cast<float>(std::max(1, key.units));
    const SDL_Color base =
        key.color == TextKey::kTinted ? SDL_Color{255, 255, 255, 255} : UnpackRgb(key.color);

    std::vector<RunMetrics> metrics(runs_.size());
    std::vector<Piece> pieces;
    RunMetrics baseMetrics;
    // Sizes and widths of every run at a base size; a <size> tag scales with it.
    auto measure = [&](int basePixels) -> bool {
        const float scale = static_cast<float>(basePixels) / static_cast<float>(key.pixels);
        TTF_Font* baseFont = Font(basePixels, false, false);
        if (!baseFont) return false;
        baseMetrics = {basePixels, TTF_FontAscent(baseFont), TTF_FontLineSkip(baseFont)};
        pieces.clear();
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            const TextRun& run = runs_[r];
            const int px =
                run.size > 0
                    ? std::clamp(static_cast<int>(std::lround(run.size * unitPixels * scale)), 1, 512)
                    : basePixels;
            TTF_Font* font = Font(px, run.bold, run.italic);
            if (!font) return false;
            metrics[r] = {px, TTF_FontAscent(font), TTF_FontLineSkip(font)};
            int spaceW = 0, h = 0;
            TTF_SizeUTF8(font, " ", &spaceW, &h);
            const std::string_view t = run.text;
            for (std::size_t i = 0; i < t.size();) {
                Piece p;
                p.run = r;
                p.begin = i;
                if (t[i] == '\n') {
                    p.kind = Piece::Break;
                    ++i;
                } else if (t[i] == ' ' || t[i] == '\t' || t[i] == '\r') {
                    p.kind = Piece::Space;
                    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r')) ++i;
                    p.width = static_cast<float>(spaceW) * static_cast<float>(i - p.begin);
                } else {
                    while (i < t.size() && t[i] != '\n' && t[i] != ' ' && t[i] != '\t' && t[i] != '\r') ++i;
                    scratch_.assign(t.substr(p.begin, i - p.begin));
                    int w = 0;
                    TTF_SizeUTF8(font, scratch_.c_str(), &w, &h);
                    p.width = static_cast<float>(w);
                }
                p.end = i;
                pieces.push_back(p);
            }
        }
        return true;
    };
    // Greedy wrapping: a word (the pieces between spaces, whatever their runs) moves to the next line
    // when it would pass the wrap width; spaces where a line wraps are not drawn.
    std::vector<Line> lines;
    auto breakLines = [&](float f, float& blockW, float& blockH) {
        lines.clear();
        Line cur;
        bool hasWord = false, wrapped = false;
        float widthAtWord = 0;
        auto finish = [&](std::size_t last) {
            cur.last = hasWord ? last : cur.first;
            cur.width = widthAtWord;
            cur.height = 0;
            cur.ascent = 0;
            for (std::size_t i = cur.first; i < cur.last; ++i) {
                cur.height = std::max(cur.height, static_cast<float>(metrics[pieces[i].run].skip) * f);
                cur.ascent = std::max(cur.ascent, static_cast<float>(metrics[pieces[i].run].ascent) * f);
            }
            if (cur.last == cur.first) {
                cur.height = static_cast<float>(baseMetrics.skip) * f;
                cur.ascent = static_cast<float>(baseMetrics.ascent) * f;
            }
            lines.push_back(cur);
        };
        std::size_t lastWordEnd = 0;
        for (std::size_t i = 0; i < pieces.size();) {
            const Piece& p = pieces[i];
            if (p.kind == Piece::Break) {
                finish(lastWordEnd);
                cur = {};
                cur.first = i + 1;
                hasWord = wrapped = false;
                widthAtWord = 0;
                ++i;
                continue;
            }
            if (p.kind == Piece::Space) {
                if (!hasWord && wrapped)
                    cur.first = i + 1;
                else
                    cur.width += p.width * f;
                ++i;
                continue;
            }
            std::size_t j = i;
            float wordW = 0;
            while (j < pieces.size() && pieces[j].kind == Piece::Word) wordW += pieces[j++].width * f;
            if (key.wrap > 0 && hasWord && cur.width + wordW > static_cast<float>(key.wrap)) {
                finish(lastWordEnd);
                cur = {};
                cur.first = i;
                hasWord = false;
                wrapped = true;
            }
            cur.width += wordW;
            widthAtWord = cur.width;
            hasWord = true;
            lastWordEnd = j;
            i = j;
        }
        finish(lastWordEnd);
        blockW = 0;
        blockH = 0;
        for (const Line& l : lines) {
            blockW = std::max(blockW, l.width);
            blockH += l.height;
        }
    };

    if (runs_.empty() || !measure(key.pixels)) return {};
    float blockW = 0, blockH = 0;
    breakLines(1, blockW, blockH);
    if (key.bestFit && key.minPixels < key.pixels) {
        // The largest size that fits, from the widths at full size scaled down; then measured anew.
        auto fits = [&](float f) {
            float w = 0, h = 0;
            breakLines(f, w, h);
            return (key.wrap == 0 || w <= static_cast<float>(key.wrap)) &&
                   h <= static_cast<float>(key.boxHeight);
        };
        if (!fits(1)) {
            float lo = static_cast<float>(key.minPixels) / static_cast<float>(key.pixels), hi = 1;
            for (int step = 0; step < 10; ++step) {
                const float mid = (lo + hi) / 2;
                (fits(mid) ? lo : hi) = mid;
            }
            const int fitted =
                std::max(key.minPixels, static_cast<int>(std::floor(static_cast<float>(key.pixels) * lo)));
            if (!measure(fitted)) return {};
        }
        breakLines(1, blockW, blockH);
    }

    const int surfaceW = std::min(kMaxTextPixels, static_cast<int>(std::ceil(blockW)) + 2);
    const int surfaceH = std::min(kMaxTextPixels, static_cast<int>(std::ceil(blockH)));
    if (blockW <= 0 || surfaceH <= 0) return {};
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, surfaceW, surfaceH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return {};
    SDL_FillRect(block, nullptr, 0);
    float top = 0;
    for (const Line& line : lines) {
        float x = (blockW - line.width) * static_cast<float>(key.hAlign) / 2;
        for (std::size_t i = line.first; i < line.last;) {
            // One rendering per run within the line: its pieces are one slice of the run's text.
            std::size_t j = i;
            float segmentW = 0;
            while (j < line.last && pieces[j].run == pieces[i].run) segmentW += pieces[j++].width;
            const TextRun& run = runs_[pieces[i].run];
            scratch_.assign(run.text.substr(pieces[i].begin, pieces[j - 1].end - pieces[i].begin));
            std::replace_if(
                scratch_.begin(), scratch_.end(), [](char c) { return c == '\t' || c == '\r'; }, ' ');
            SDL_Color ink = base;
            if (run.colored)
                ink = {Channel(run.color.r), Channel(run.color.g), Channel(run.color.b),
                       Channel(run.color.a)};
            const RunMetrics& m = metrics[pieces[i].run];
            if (TTF_Font* font = Font(m.pixels, run.bold, run.italic))
                if (SDL_Surface* piece = TTF_RenderUTF8_Blended(font, scratch_.c_str(), ink)) {
                    // Copied, not blended: the block is transparent and runs do not overlap.
                    SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
                    SDL_Rect dst{
                        static_cast<int>(std::lround(x)),
                        static_cast<int>(std::lround(top + line.ascent - static_cast<float>(m.ascent))),
                        piece->w, piece->h};
                    SDL_BlitSurface(piece, nullptr, block, &dst);
                    SDL_FreeSurface(piece);
                }
            x += segmentW;
            i = j;
        }
        top += line.height;
    }
    Laid laid;
    laid.texture = SDL_CreateTextureFromSurface(renderer_, block);
    if (laid.texture) {
        SDL_SetTextureBlendMode(laid.texture, SDL_BLENDMODE_BLEND);
        laid.w = surfaceW;
        laid.h = surfaceH;
    }
    SDL_FreeSurface(block);
    return laid;
}

SDL_Texture* SdlRenderBackend::PictureOf(const Sprite& sprite) {
    const std::shared_ptr<const SpritePicture>& picture = sprite.Picture();
    const Rect r = sprite.TextureRect();
    const int w = std::clamp(static_cast<int>(std::lround(r.width)), 1, kMaxPicturePixels);
    const int h = std::clamp(static_cast<int>(std::lround(r.height)), 1, kMaxPicturePixels);
    for (Picture& p : pictures_)
        if (p.key == picture.get() && p.w == w && p.h == h && !p.source.expired()) {
            p.lastUsed = frame_;
            return p.texture;
        }
    // First drawn at this size: rasterised now, once.
    ++rasterisations_;
    if (pictures_.size() >= kMaxPictures) {
        const auto oldest =
            std::min_element(pictures_.begin(), pictures_.end(),
                             [](const Picture& a, const Picture& b) { return a.lastUsed < b.lastUsed; });
        if (oldest->texture) SDL_DestroyTexture(oldest->texture);
        *oldest = pictures_.back();
        pictures_.pop_back();
    }
    Picture p;
    p.source = picture;
    p.key = picture.get();
    p.w = w;
    p.h = h;
    p.lastUsed = frame_;
    SDL_RWops* rw = SDL_RWFromConstMem(picture->svg.data(), static_cast<int>(picture->svg.size()));
    SDL_Surface* image = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (image) {
        p.texture = SDL_CreateTextureFromSurface(renderer_, image);
        SDL_FreeSurface(image);
    }
    if (p.texture) {
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    } else if (std::none_of(pictures_.begin(), pictures_.end(),
                            [&](const Picture& q) { return q.key == p.key && !q.source.expired(); })) {
        Log::Error(picture->path + ": SDL2_image cannot draw this picture (" + std::string(IMG_GetError()) +
                   "); sprite '" + sprite.Name() + "' is drawn as its colour");
    }
    pictures_.push_back(p);
    return p.texture;
}

SDL_Texture* SdlRenderBackend::TextureOf(const std::shared_ptr<Texture2D>& texture) {
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.source.lock() != texture) {
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        Uploaded up;
        up.source = texture;
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture->Width(), texture->Height());
        if (up.texture) SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        it = textures_.emplace(texture.get(), up).first;
    }
    Uploaded& up = it->second;
    // Uploaded again after each Apply or drawing into it (a stamp, a camera's), as a device upload
    // would be, and only then.
    if (up.texture && up.revision != texture->Revision()) {
        up.revision = texture->Revision();
        ++uploads_;
        SDL_UpdateTexture(up.texture, nullptr, texture->Pixels32().data(), texture->Width() * 4);
    }
    return up.texture;
}

SdlRenderBackend::Masked& SdlRenderBackend::MaskedEntry(const eng::DrawItem& item) {
    const void* spriteKey = item.sprite.get();
    for (Masked& m : masked_)
        if (m.spriteKey == spriteKey && m.maskKey == item.mask.get() && m.flipX == item.flipX &&
            m.flipY == item.flipY && m.mode == item.maskMode && !m.mask.expired() &&
            (!spriteKey || !m.sprite.expired()))
            return m;
    // A new one, in the place of one whose sprite or mask is gone, else of the least recently used.
    Masked* slot = nullptr;
    if (masked_.size() < kMaxMasked) {
        slot = &masked_.emplace_back();
    } else {
        slot = &*std::min_element(masked_.begin(), masked_.end(), [](const Masked& a, const Masked& b) {
            const bool goneA = a.mask.expired() || (a.spriteKey && a.sprite.expired());
            const bool goneB = b.mask.expired() || (b.spriteKey && b.sprite.expired());
            return goneA != goneB ? goneA : a.lastUsed < b.lastUsed;
        });
        if (slot->texture) SDL_DestroyTexture(slot->texture);
        *slot = Masked{};
    }
    slot->sprite = item.sprite;
    slot->mask = item.mask;
    slot->spriteKey = spriteKey;
    slot->maskKey = item.mask.get();
    slot->flipX = item.flipX;
    slot->flipY = item.flipY;
    slot->mode = item.maskMode;
    return *slot;
}

void SdlRenderBackend::Composite(Masked& m, const Texture2D* base, Rect rect, const Texture2D& mask) {
    if (static_cast<int>(m.pixels.size()) != m.w * m.h) m.pixels.assign(static_cast<std::size_t>(m.w) * m.h, {});
    const int rx = static_cast<int>(rect.x), ry = static_cast<int>(rect.y);
    const int rw = std::max(1, static_cast<int>(rect.width)), rh = std::max(1, static_cast<int>(rect.height));
    for (int y = 0; y < m.h; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(m.h);
        const int by = ry + std::min(rh - 1, static_cast<int>((m.flipY ? 1 - v : v) * static_cast<float>(rh)));
        for (int x = 0; x < m.w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(m.w);
            Color32 p{255, 255, 255, 255};
            if (base) {
                const int bx = rx + std::min(rw - 1, static_cast<int>((m.flipX ? 1 - u : u) * static_cast<float>(rw)));
                p = base->Pixels32()[static_cast<std::size_t>(std::clamp(by, 0, base->Height() - 1)) * base->Width() +
                                     static_cast<std::size_t>(std::clamp(bx, 0, base->Width() - 1))];
            }
            p.a = static_cast<std::uint8_t>(std::lround(p.a * MaskFactor(mask, m.mode, u, v)));
            m.pixels[static_cast<std::size_t>(y) * m.w + x] = p;
        }
    }
}

SDL_Texture* SdlRenderBackend::MaskedTextureOf(const eng::DrawItem& item, SDL_Vertex* quad, float alpha) {
    const Sprite* sprite = item.kind == DrawKind::Sprite ? item.sprite.get() : nullptr;
    Masked& m = MaskedEntry(item);
    m.lastUsed = frame_;
    // The pixels under the mask: the sprite's texture, its picture drawn once, or white (a flat colour).
    const Texture2D* base = sprite ? sprite->Texture().get() : nullptr;
    Rect rect = base ? sprite->TextureRect() : Rect{};
    bool tinted = false;  // a picture is drawn in the renderer's tint alone
    if (!base && sprite && sprite->Picture()) {
        if (!m.picture) {
            const Rect r = sprite->TextureRect();
            m.picture = Texture2D::Create({.width = std::clamp(static_cast<int>(std::lround(r.width)), 1, kMaxPicturePixels),
                                           .height = std::clamp(static_cast<int>(std::lround(r.height)), 1, kMaxPicturePixels),
                                           .fill = Color32{}});
            std::string error;
            if (!detail::DrawSvg(sprite->Picture()->svg, *m.picture, error)) m.picture.reset();
        }
        if (m.picture) {
            base = m.picture.get();
            rect = {0, 0, static_cast<float>(base->Width()), static_cast<float>(base->Height())};
            tinted = true;
        }
    }
    const int w = base ? std::max(1, static_cast<int>(rect.width)) : item.mask->Width();
    const int h = base ? std::max(1, static_cast<int>(rect.height)) : item.mask->Height();
    if (w <= 0 || h <= 0) return nullptr;
    const std::uint64_t baseRevision = base ? base->Revision() : 0;
    if (!m.texture || m.w != w || m.h != h || m.baseRevision != baseRevision ||
        m.maskRevision != item.mask->Revision()) {
        if (m.texture && (m.w != w || m.h != h)) {
            SDL_DestroyTexture(m.texture);
            m.texture = nullptr;
        }
        m.w = w;
        m.h = h;
        if (!m.texture) {
            m.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
            if (m.texture) SDL_SetTextureBlendMode(m.texture, SDL_BLENDMODE_BLEND);
        }
        Composite(m, base, rect, *item.mask);
        if (m.texture) SDL_UpdateTexture(m.texture, nullptr, m.pixels.data(), w * 4);
        ++uploads_;
        m.baseRevision = baseRevision;
        m.maskRevision = item.mask->Revision();
    }
    if (!m.texture) return nullptr;
    // Row 0 of the composite is the quad's bottom edge; flips are baked in.
    quad[0].tex_coord = {0, 0};
    quad[1].tex_coord = {1, 0};
    quad[2].tex_coord = {1, 1};
    quad[3].tex_coord = {0, 1};
    const Color c = tinted ? item.tint : item.color;
    for (int i = 0; i < 4; ++i) quad[i].color = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha)};
    return m.texture;
}

}  // namespace eng
