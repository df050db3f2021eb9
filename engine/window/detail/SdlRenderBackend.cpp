#include "engine/window/detail/SdlRenderBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <fmt/format.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Engine.h"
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

constexpr int kCommandPool = 2048;      // SDL render commands made ready (twice this: colour and fill)
constexpr int kMaxTextPixels = 4096;     // a laid-out text's texture is at most this wide and high
constexpr int kMaxPicturePixels = 1024;  // a picture under a mask is drawn at most this wide and high
constexpr std::size_t kEagerTwinPixels = 256 * 256;  // rasters up to this size get their scaled copy made
// A raster's opaque part gets a texture of its own from this many pixels: copying a row instead of
// blending it pays for the extra copies around it.
constexpr int kMinSolidPixels = 64 * 64;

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
    pending_.reserve(64);
    fonts_.reserve(kMaxFonts);
    // SDL's software renderer makes a surface for every blended triangle it fills without a texture;
    // a white texel of ours, tinted by the vertex colours, draws the same quad without one.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const Uint32 texel = 0xFFFFFFFFu;
        SDL_UpdateTexture(white_, nullptr, &texel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    // SDL keeps the commands of a frame in a pool that grows to the busiest frame so far, a command
    // at a time: filled once here, so that a busier frame later allocates nothing. (What this draws
    // is cleared by the first frame.)
    for (int i = 0; i < kCommandPool; ++i) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(i), 0, 0, 255);
        const SDL_FRect r{0, 0, 1, 1};
        SDL_RenderFillRectF(renderer_, &r);
    }
    SDL_RenderFlush(renderer_);
    ttf_ = TTF_Init() == 0;
    hasFont_ = ttf_ && !fontFile_.empty() && Font(nameSize_, false, false) != nullptr;
}

SdlRenderBackend::~SdlRenderBackend() {
    for (TextEntry& e : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (FontEntry& f : fonts_) TTF_CloseFont(f.font);
    if (ttf_) TTF_Quit();
    for (auto& [key, up] : textures_) SDL_DestroyTexture(up.texture);
    for (Picture& p : pictures_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.scaled) SDL_DestroyTexture(p.scaled);
        if (p.solid) SDL_DestroyTexture(p.solid);
    }
    for (Masked& m : masked_)
        if (m.texture) SDL_DestroyTexture(m.texture);
    if (white_) SDL_DestroyTexture(white_);
    if (turned_) SDL_DestroyTexture(turned_);
}

void SdlRenderBackend::SetTarget(SDL_Texture* target, int width, int height, Uint32 format) {
    target_ = target;
    format_ = format;
    width_ = width;
    height_ = height;
    visible_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void SdlRenderBackend::BeginFrame() {
    if (paused_) return;
    ++frame_;
    drawNames_ = Engine::HasCurrent() && Engine::Current().App().facts.isDevelopment;
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    // Cleared by the first camera that clears to its colour, or to black before anything else draws:
    // the screen is cleared once a frame, not once more for every clearing camera's first.
    cleared_ = false;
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
    std::erase_if(pending_, [this](const Pending& q) { return q.last + 1 < frame_; });
    for (std::size_t i = pictures_.size(); i-- > 0;)
        if (pictures_[i].source.expired() ||
            (pictures_[i].texture && frame_ - pictures_[i].lastUsed > kUnusedFrames))
            DropPicture(i);
}

void SdlRenderBackend::DropPicture(std::size_t index) {
    Picture& p = pictures_[index];
    if (p.texture) {
        SDL_DestroyTexture(p.texture);
        picturePixels_ -= static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h);
    }
    if (p.scaled) {
        SDL_DestroyTexture(p.scaled);
        picturePixels_ -= static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h);
    }
    if (p.solid) {
        SDL_DestroyTexture(p.solid);
        solidPixels_ -= static_cast<std::size_t>(p.solidRect.w) * static_cast<std::size_t>(p.solidRect.h);
    }
    if (index + 1 != pictures_.size()) p = std::move(pictures_.back());
    pictures_.pop_back();
}

void SdlRenderBackend::Draw(const DrawList& list, const Camera& camera) {
    if (paused_) return;
    if (camera.clearFlags == CameraClearFlags::SolidColor)
        Clear(camera.backgroundColor);
    else if (!cleared_)
        Clear({0, 0, 0, 1});
    auto toScreen = [&](Vector2 world) {
        const Vector3 s = camera.WorldToScreenPoint({world.x, world.y, 0});
        return Vector2{s.x, s.y};
    };
    // Texts in a camera's list are sized in world units.
    const float pixelsPerUnit = toScreen({0, 1}).y - toScreen({0, 0}).y;
    for (const auto& item : list.items) DrawItem(item, toScreen, pixelsPerUnit);
    SetClip({});
}

void SdlRenderBackend::Clear(const Color& c) {
    SetClip({});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
    SDL_RenderClear(renderer_);
    cleared_ = true;
}

void SdlRenderBackend::EndFrame() {
    if (!paused_ && !cleared_) Clear({0, 0, 0, 1});
}

void SdlRenderBackend::DrawOverlay(const DrawList& overlay) {
    if (paused_) return;
    if (!cleared_) Clear({0, 0, 0, 1});
    for (const auto& item : overlay.items)
        DrawItem(
            item, [](Vector2 screen) { return screen; }, 1.0f);
    SetClip({});
}

void SdlRenderBackend::SetClip(const Rect& clip) {
    if (clip.width <= 0) {
        if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipping_ = false;
        visible_ = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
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
    const int vx0 = std::clamp(x0, 0, width_), vx1 = std::clamp(x1, 0, width_);
    const int vy0 = std::clamp(y0, 0, height_), vy1 = std::clamp(y1, 0, height_);
    visible_ = {static_cast<float>(vx0), static_cast<float>(vy0), static_cast<float>(std::max(0, vx1 - vx0)),
                static_cast<float>(std::max(0, vy1 - vy0))};
}

template <class ToScreen>
void SdlRenderBackend::DrawItem(const eng::DrawItem& item, ToScreen&& toScreen, float textUnitPixels) {
    const float alpha = item.color.a * item.materialAlpha;
    // Fully transparent (nothing of it would reach a pixel): skipped.
    if (Channel(alpha) == 0) return;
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
    const Sprite* sprite = item.kind == DrawKind::Sprite ? item.sprite.get() : nullptr;
    // An item under a mask is drawn from a texture of its own (below).
    const bool picture = sprite && !item.mask && !sprite->Texture() && sprite->Picture();
    // Off screen, or outside its clip: skipped. A picture there is rasterised all the same (once), so
    // that a sprite coming in costs its frame nothing.
    if (maxX <= visible_.x || maxY <= visible_.y || minX >= visible_.x + visible_.w ||
        minY >= visible_.y + visible_.h) {
        if (picture) DrawPicture(item, v, alpha, false);
        return;
    }
    if (picture && DrawPicture(item, v, alpha, true)) return;
    SDL_Texture* texture = nullptr;
    if (sprite && !item.mask && sprite->Texture()) {
        const auto& tex = sprite->Texture();
        texture = TextureOf(tex);
        if (texture) {
            // Texture rows are stored from the bottom, so a texel row index is its v directly.
            const Rect r = sprite->TextureRect();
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
    }
    if (item.mask) texture = MaskedTextureOf(item, v, alpha);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (item.radialFill != 0) {
        DrawPie(item, v, texture ? texture : white_);
        return;
    }
    DrawQuad(v, texture);
    if (sprite && !texture && drawNames_) DrawName(item, minX, minY, maxX, maxY, alpha);
}

namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// The quad's corners are axis-aligned on screen (it may be mirrored or turned by quarter turns).
bool Upright(const SDL_Vertex* v) {
    return (v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
            v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x) ||
           (v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
            v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y);
}

// Mirrors a 32-bit surface's pixels in place.
void FlipPixels(SDL_Surface* s, bool flipX, bool flipY) {
    auto* rows = static_cast<Uint8*>(s->pixels);
    if (flipX)
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(rows + y * s->pitch);
            std::reverse(row, row + s->w);
        }
    if (flipY)
        for (int y = 0; y < s->h / 2; ++y)
            std::swap_ranges(rows + y * s->pitch, rows + y * s->pitch + s->w * 4, rows + (s->h - 1 - y) * s->pitch);
}

bool FullyOpaque(const SDL_Surface* s) {
    if (!s->format->Amask) return true;
    const auto* rows = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(rows + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
    }
    return true;
}

// The largest rectangle of fully opaque pixels of a 32-bit surface with alpha (the whole surface
// without): column heights of opaque runs, row by row, and the largest rectangle under each row's
// histogram.
SDL_Rect LargestOpaqueRect(const SDL_Surface* s) {
    if (!s->format->Amask) return {0, 0, s->w, s->h};
    const Uint32 amask = s->format->Amask;
    std::vector<int> heights(static_cast<std::size_t>(s->w) + 1, 0), stack;
    stack.reserve(heights.size());
    SDL_Rect best{};
    const auto* rows = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(rows + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            heights[static_cast<std::size_t>(x)] = (row[x] & amask) == amask ? heights[static_cast<std::size_t>(x)] + 1 : 0;
        stack.clear();
        // The last height is 0: every bar left on the stack is closed there.
        for (int x = 0; x <= s->w; ++x) {
            const int h = heights[static_cast<std::size_t>(x)];
            while (!stack.empty() && heights[static_cast<std::size_t>(stack.back())] >= h) {
                const int top = heights[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (top * (x - left) > best.w * best.h) best = {left, y - top + 1, x - left, top};
            }
            stack.push_back(x);
        }
    }
    return best;
}

// The same drawing showing only the part [x0, x1] x [y0, y1] of it (fractions from its top left):
// its root's viewBox narrowed to that part, its size made the part's. Empty when the root has no
// viewBox to narrow.
std::string CroppedSvg(const std::string& svg, float x0, float y0, float x1, float y1) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return {};
    std::string tag = svg.substr(open, close - open);
    const std::size_t at = tag.find("viewBox=\"");
    if (at == std::string::npos) return {};
    float box[4] = {};
    const char* p = tag.c_str() + at + 9;
    for (float& b : box) {
        while (*p == ' ' || *p == ',') ++p;
        char* end = nullptr;
        b = std::strtof(p, &end);
        if (end == p) return {};
        p = end;
    }
    if (box[2] <= 0 || box[3] <= 0) return {};
    // Every width, height and viewBox of the root goes; the narrowed ones take their place.
    for (const char* name : {" width=\"", " height=\"", " viewBox=\""})
        for (std::size_t i; (i = tag.find(name)) != std::string::npos;) {
            const std::size_t end = tag.find('"', i + std::strlen(name));
            if (end == std::string::npos) return {};
            tag.erase(i, end + 1 - i);
        }
    const float vx = box[0] + x0 * box[2], vy = box[1] + y0 * box[3];
    const float vw = (x1 - x0) * box[2], vh = (y1 - y0) * box[3];
    tag += fmt::format(" width=\"{}\" height=\"{}\" viewBox=\"{} {} {} {}\"", vw, vh, vx, vy, vw, vh);
    return svg.substr(0, open) + tag + svg.substr(close);
}

// Sutherland-Hodgman: the part of a convex polygon on the inside of one edge, corners interpolated.
template <class Inside>
int ClipAgainst(const SDL_Vertex* in, int n, SDL_Vertex* out, Inside&& distance) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % n];
        const float da = distance(a), db = distance(b);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            SDL_Vertex p;
            p.position = {a.position.x + (b.position.x - a.position.x) * t,
                          a.position.y + (b.position.y - a.position.y) * t};
            p.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                           a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
            auto mix = [t](Uint8 x, Uint8 y) {
                return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
            };
            p.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                       mix(a.color.a, b.color.a)};
            out[m++] = p;
        }
    }
    return m;
}

}  // namespace

void SdlRenderBackend::DrawQuad(const SDL_Vertex* v, SDL_Texture* texture) {
    const bool upright = Upright(v);
    // An upright plain quad (most placeholders and UI rectangles) is a filled rectangle: the quickest
    // way in every renderer.
    if (!texture && upright) {
        const float x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x}),
                    x1 = std::max({v[0].position.x, v[1].position.x, v[2].position.x}),
                    y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y}),
                    y1 = std::max({v[0].position.y, v[1].position.y, v[2].position.y});
        SDL_SetRenderDrawColor(renderer_, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a);
        const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    if (texture && upright && CopyQuad(v, texture)) return;
    DrawTriangles(v, kQuadIndices, 6, texture ? texture : white_);
}

bool SdlRenderBackend::CopyQuad(const SDL_Vertex* v, SDL_Texture* texture) {
    // The corner at the top left and its opposite; the texture must run along the screen's axes.
    int tl = 0;
    for (int i = 1; i < 4; ++i)
        if (v[i].position.x <= v[tl].position.x && v[i].position.y <= v[tl].position.y) tl = i;
    const SDL_Vertex& a = v[tl];
    const SDL_Vertex& b = v[(tl + 2) % 4];
    const SDL_Vertex& next = v[(tl + 1) % 4];
    const SDL_Vertex& top = next.position.y == a.position.y ? next : v[(tl + 3) % 4];
    if (top.tex_coord.y != a.tex_coord.y || top.tex_coord.x != b.tex_coord.x) return false;
    if (!(a.tex_coord.x < b.tex_coord.x && a.tex_coord.y < b.tex_coord.y)) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    const SDL_Rect src{static_cast<int>(std::lround(a.tex_coord.x * static_cast<float>(tw))),
                       static_cast<int>(std::lround(a.tex_coord.y * static_cast<float>(th))),
                       static_cast<int>(std::lround((b.tex_coord.x - a.tex_coord.x) * static_cast<float>(tw))),
                       static_cast<int>(std::lround((b.tex_coord.y - a.tex_coord.y) * static_cast<float>(th)))};
    if (src.w <= 0 || src.h <= 0) return false;
    const SDL_FRect dst{a.position.x, a.position.y, b.position.x - a.position.x, b.position.y - a.position.y};
    SDL_SetTextureColorMod(texture, a.color.r, a.color.g, a.color.b);
    SDL_SetTextureAlphaMod(texture, a.color.a);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    return true;
}

void SdlRenderBackend::CopyRaster(const Picture& p, SDL_Texture* into) {
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(p.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(p.texture, 255);
    SDL_SetRenderTarget(renderer_, into);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, p.texture, nullptr, nullptr);
}

void SdlRenderBackend::RestoreTarget(const Picture& p) {
    SDL_SetRenderTarget(renderer_, target_);
    // The target's clip goes with it: the current one is put back.
    if (clipping_) {
        const Rect clip = clip_;
        clipping_ = false;
        SetClip(clip);
    }
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlRenderBackend::ScaledTwin(const Picture& constPicture) {
    // SDL maps a texture anew (and allocates) each time it is copied scaled after unscaled or back:
    // a raster drawn scaled (a size still changing) is drawn from a copy of its own, made once.
    Picture& p = const_cast<Picture&>(constPicture);
    if (p.scaled) return p.scaled;
    p.scaled = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, p.w, p.h);
    if (!p.scaled) return p.texture;
    picturePixels_ += static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h);
    CopyRaster(p, p.scaled);
    RestoreTarget(p);
    SDL_SetTextureBlendMode(p.scaled, SDL_BLENDMODE_BLEND);
    // Copied scaled onto the frame once, unseen, so that SDL has mapped it there before it is drawn.
    SDL_SetTextureAlphaMod(p.scaled, 0);
    const SDL_FRect unseen{0, 0, static_cast<float>(p.w + 1), static_cast<float>(p.h + 1)};
    SDL_RenderCopyF(renderer_, p.scaled, nullptr, &unseen);
    return p.scaled;
}

void SdlRenderBackend::CopyTexture(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color tint, bool opaque) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // An opaque picture at full opacity covers what is under it: copied, not blended.
    SDL_SetTextureBlendMode(texture, opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void SdlRenderBackend::CopySolid(const Picture& p, int x, int y) {
    const SDL_Rect& s = p.solidRect;
    auto copy = [&](SDL_Texture* texture, const SDL_Rect& src) {
        if (src.w <= 0 || src.h <= 0) return;
        const SDL_Rect dst{x + src.x, y + src.y, src.w, src.h};
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    };
    // Each pixel is written once, by the same blend as a copy of the whole would (an opaque pixel
    // blended is its own colour).
    SDL_SetTextureColorMod(p.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(p.texture, 255);
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    copy(p.texture, {0, 0, p.w, s.y});
    copy(p.texture, {0, s.y, s.x, s.h});
    const SDL_Rect inside{0, 0, s.w, s.h};
    const SDL_Rect dst{x + s.x, y + s.y, s.w, s.h};
    SDL_RenderCopy(renderer_, p.solid, &inside, &dst);
    copy(p.texture, {s.x + s.w, s.y, p.w - s.x - s.w, s.h});
    copy(p.texture, {0, s.y + s.h, p.w, p.h - s.y - s.h});
}

void SdlRenderBackend::DrawTriangles(const SDL_Vertex* vertices, const int* indices, int indexCount,
                                     SDL_Texture* texture) {
    const float x0 = visible_.x, y0 = visible_.y, x1 = visible_.x + visible_.w, y1 = visible_.y + visible_.h;
    if (x1 <= x0 || y1 <= y0) return;
    // SDL's software filler maps texels with 32-bit products of a texel coordinate and twice the
    // triangle's doubled area: a large triangle over a large texture overflows and tears. Triangles
    // are cut into tiles small enough for the texture's size.
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float tile = std::max(
        16.0f, std::floor(std::sqrt(static_cast<float>(1u << 28) / static_cast<float>(std::max({tw, th, 1})))));
    clipped_.clear();
    clippedIndices_.clear();
    // A triangle cut by a rectangle's four edges has at most seven corners.
    auto emit = [&](const SDL_Vertex* tri, float cx0, float cy0, float cx1, float cy1) {
        std::array<SDL_Vertex, 8> a{}, b{};
        for (int k = 0; k < 3; ++k) a[static_cast<std::size_t>(k)] = tri[k];
        int n = 3;
        n = ClipAgainst(a.data(), n, b.data(), [cx0](const SDL_Vertex& p) { return p.position.x - cx0; });
        n = ClipAgainst(b.data(), n, a.data(), [cx1](const SDL_Vertex& p) { return cx1 - p.position.x; });
        n = ClipAgainst(a.data(), n, b.data(), [cy0](const SDL_Vertex& p) { return p.position.y - cy0; });
        n = ClipAgainst(b.data(), n, a.data(), [cy1](const SDL_Vertex& p) { return cy1 - p.position.y; });
        if (n < 3) return;
        const int first = static_cast<int>(clipped_.size());
        for (int k = 0; k < n; ++k) {
            SDL_Vertex p = a[static_cast<std::size_t>(k)];
            // Rounding may leave a corner a hair outside; the texture is never sampled beyond its edge.
            p.tex_coord.x = std::clamp(p.tex_coord.x, 0.0f, 1.0f);
            p.tex_coord.y = std::clamp(p.tex_coord.y, 0.0f, 1.0f);
            clipped_.push_back(p);
        }
        for (int k = 1; k + 1 < n; ++k) {
            clippedIndices_.push_back(first);
            clippedIndices_.push_back(first + k);
            clippedIndices_.push_back(first + k + 1);
        }
    };
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const SDL_Vertex tri[3] = {vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]};
        const float bx0 = std::max(x0, std::min({tri[0].position.x, tri[1].position.x, tri[2].position.x}));
        const float bx1 = std::min(x1, std::max({tri[0].position.x, tri[1].position.x, tri[2].position.x}));
        const float by0 = std::max(y0, std::min({tri[0].position.y, tri[1].position.y, tri[2].position.y}));
        const float by1 = std::min(y1, std::max({tri[0].position.y, tri[1].position.y, tri[2].position.y}));
        if (bx1 <= bx0 || by1 <= by0) continue;
        // Tiles on a grid from the visible corner, so that neighbouring triangles share their cuts.
        const float gx = x0 + std::floor((bx0 - x0) / tile) * tile, gy = y0 + std::floor((by0 - y0) / tile) * tile;
        for (float ty = gy; ty < by1; ty += tile)
            for (float tx = gx; tx < bx1; tx += tile)
                emit(tri, tx, ty, std::min(tx + tile, x1), std::min(ty + tile, y1));
    }
    if (clippedIndices_.empty()) return;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, clipped_.data(), static_cast<int>(clipped_.size()),
                       clippedIndices_.data(), static_cast<int>(clippedIndices_.size()));
}

bool SdlRenderBackend::DrawPicture(const eng::DrawItem& item, SDL_Vertex* v, float alpha, bool draw) {
    const SDL_FPoint e1{v[1].position.x - v[0].position.x, v[1].position.y - v[0].position.y};
    const SDL_FPoint e2{v[3].position.x - v[0].position.x, v[3].position.y - v[0].position.y};
    // Upright with the picture's width along the screen's: copied, its flips (and a mirrored
    // transform's) baked into the raster so that it reads left to right and top down.
    const bool copied = item.radialFill == 0 && e1.y == 0 && e2.x == 0;
    bool flipX = item.flipX, flipY = item.flipY;
    const float w = std::hypot(e1.x, e1.y), h = std::hypot(e2.x, e2.y);
    const int askW = std::max(1, static_cast<int>(std::lround(w))), askH = std::max(1, static_cast<int>(std::lround(h)));
    // Drawn in the renderer's tint alone (the placeholder's colour is what it stands in for, not a
    // filter over it).
    const SDL_Color tint{Channel(item.tint.r), Channel(item.tint.g), Channel(item.tint.b), Channel(alpha)};
    if (copied) {
        flipX = flipX != (e1.x < 0);
        flipY = flipY != (e2.y > 0);
        const float x = std::min(v[0].position.x, v[1].position.x), y = std::min(v[0].position.y, v[3].position.y);
        const float rx = std::round(x), ry = std::round(y);
        // The part of it on screen, in its own pixels; one much larger than the screen (a zoomed
        // background) is rasterised only around that part.
        auto within = [](float f, int n) { return std::clamp(static_cast<int>(f), 0, n); };
        const int nx0 = within(std::floor(visible_.x - rx), askW), nx1 = within(std::ceil(visible_.x + visible_.w - rx), askW);
        const int ny0 = within(std::floor(visible_.y - ry), askH), ny1 = within(std::ceil(visible_.y + visible_.h - ry), askH);
        const bool crop = askW > kMaxPictureSide || askH > kMaxPictureSide ||
                          static_cast<float>(askW) * static_cast<float>(askH) >
                              2 * static_cast<float>(width_) * static_cast<float>(height_);
        if (!draw) {
            if (!crop) PictureOf(*item.sprite, askW, askH, flipX, flipY, {0, 0, askW, askH}, false);
            return true;
        }
        const SDL_Rect need{nx0, ny0, nx1 - nx0, ny1 - ny0};
        if (need.w <= 0 || need.h <= 0) return true;
        const Picture* picture = PictureOf(*item.sprite, askW, askH, flipX, flipY, need, crop);
        if (!picture || !picture->texture) return false;
        // At the raster's own size on whole pixels: a copy without scaling.
        const bool exact = picture->askW == askW && picture->askH == askH && picture->w == picture->part.w &&
                           picture->h == picture->part.h;
        const float sx = w / static_cast<float>(picture->askW), sy = h / static_cast<float>(picture->askH);
        const SDL_FRect dst =
            exact ? SDL_FRect{rx + static_cast<float>(picture->part.x), ry + static_cast<float>(picture->part.y),
                              static_cast<float>(picture->w), static_cast<float>(picture->h)}
                  : SDL_FRect{x + static_cast<float>(picture->part.x) * sx, y + static_cast<float>(picture->part.y) * sy,
                              static_cast<float>(picture->part.w) * sx, static_cast<float>(picture->part.h) * sy};
        if (exact && picture->solid && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
            CopySolid(*picture, static_cast<int>(dst.x), static_cast<int>(dst.y));
            return true;
        }
        SDL_Texture* texture = exact ? picture->texture : ScaledTwin(*picture);
        if (texture) CopyTexture(texture, dst, tint, picture->opaque);
        return true;
    }
    const Picture* picture = PictureOf(*item.sprite, askW, askH, flipX, flipY, {0, 0, askW, askH}, false);
    if (!draw) return true;
    if (!picture || !picture->texture) return false;
    // Rows from the picture's top: v runs from 1 at the item's bottom edge to 0 at its top.
    v[0].tex_coord = {0, 1};
    v[1].tex_coord = {1, 1};
    v[2].tex_coord = {1, 0};
    v[3].tex_coord = {0, 0};
    for (int i = 0; i < 4; ++i) v[i].color = tint;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (item.radialFill != 0)
        DrawPie(item, v, picture->texture);
    else if (!DrawTurned(*picture, v, tint))
        DrawTriangles(v, kQuadIndices, 6, picture->texture);
    return true;
}

bool SdlRenderBackend::DrawTurned(const Picture& constPicture, const SDL_Vertex* q, SDL_Color tint) {
    Picture& p = const_cast<Picture&>(constPicture);
    if (!RasterPixels(p)) return false;
    // Screen to raster: the quad is a parallelogram, corner 0 at texel row h (its bottom edge), corner 1
    // along the raster's rows, corner 3 up its columns.
    const float e1x = q[1].position.x - q[0].position.x, e1y = q[1].position.y - q[0].position.y;
    const float e2x = q[3].position.x - q[0].position.x, e2y = q[3].position.y - q[0].position.y;
    const float det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-6f) return true;  // no area: nothing to draw
    float minX = q[0].position.x, maxX = minX, minY = q[0].position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].position.x), maxX = std::max(maxX, q[i].position.x);
        minY = std::min(minY, q[i].position.y), maxY = std::max(maxY, q[i].position.y);
    }
    const int x0 = static_cast<int>(std::floor(std::max(minX, visible_.x)));
    const int x1 = static_cast<int>(std::ceil(std::min(maxX, visible_.x + visible_.w)));
    const int y0 = static_cast<int>(std::floor(std::max(minY, visible_.y)));
    const int y1 = static_cast<int>(std::ceil(std::min(maxY, visible_.y + visible_.h)));
    if (x1 <= x0 || y1 <= y0) return true;
    const int bw = x1 - x0, bh = y1 - y0;
    if (!turned_ || turnedW_ < bw || turnedH_ < bh) {
        // Grown in steps, so that a picture turning (its box changing every frame) makes it once.
        const int w = std::max({bw, turnedW_, 64}) * 5 / 4, h = std::max({bh, turnedH_, 64}) * 5 / 4;
        if (turned_) SDL_DestroyTexture(turned_);
        turned_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        turnedW_ = turned_ ? w : 0;
        turnedH_ = turned_ ? h : 0;
        if (!turned_) return false;
        SDL_SetTextureBlendMode(turned_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect box{0, 0, bw, bh};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(turned_, &box, &out, &pitch) != 0) return false;
    // Raster texels per screen pixel, along a row and down a column (fx: texel column; fy: texel row).
    const float W = static_cast<float>(p.w), H = static_cast<float>(p.h);
    const float dsx = e2y / det, dsy = -e2x / det, dtx = -e1y / det, dty = e1x / det;
    const float fxdx = dsx * W, fydx = -dtx * H;
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const Uint32* texels = p.pixels.data();
    for (int y = 0; y < bh; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<std::ptrdiff_t>(y) * pitch);
        // The pixel's centre.
        const float cx = static_cast<float>(x0) + 0.5f - q[0].position.x;
        const float cy = static_cast<float>(y0 + y) + 0.5f - q[0].position.y;
        float fx = (cx * dsx + cy * dsy) * W;
        float fy = (1 - (cx * dtx + cy * dty)) * H;
        for (int x = 0; x < bw; ++x, fx += fxdx, fy += fydx) {
            Uint32 c = 0;
            if (fx >= 0 && fx < W && fy >= 0 && fy < H) {
                c = texels[static_cast<std::size_t>(static_cast<int>(fy)) * static_cast<std::size_t>(p.w) +
                           static_cast<std::size_t>(static_cast<int>(fx))];
                if (!plain) {
                    auto mul = [](Uint32 v, Uint8 m) { return (v * m + 127) / 255; };
                    c = (mul(c >> 24, tint.a) << 24) | (mul((c >> 16) & 0xFF, tint.r) << 16) |
                        (mul((c >> 8) & 0xFF, tint.g) << 8) | mul(c & 0xFF, tint.b);
                }
            }
            row[x] = c;
        }
    }
    SDL_UnlockTexture(turned_);
    const SDL_Rect dst{x0, y0, bw, bh};
    SDL_RenderCopy(renderer_, turned_, &box, &dst);
    return true;
}

bool SdlRenderBackend::RasterPixels(Picture& p) {
    if (!p.pixels.empty()) return true;
    if (!p.texture || p.w > kMaxTurnedSide || p.h > kMaxTurnedSide) return false;
    // Read back once from a copy drawn into a target (a texture's own pixels cannot be read).
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, p.w, p.h);
    if (!copy) return false;
    p.pixels.resize(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
    CopyRaster(p, copy);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, p.pixels.data(), p.w * 4) == 0;
    RestoreTarget(p);
    SDL_DestroyTexture(copy);
    if (!read) p.pixels = {};
    return read;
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
    DrawTriangles(fan.data(), indices.data(), m, texture);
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

const SdlRenderBackend::Picture* SdlRenderBackend::PictureOf(const Sprite& sprite, int w, int h, bool flipX,
                                                             bool flipY, const SDL_Rect& need, bool crop) {
    const std::shared_ptr<const SpritePicture>& picture = sprite.Picture();
    // The part rasterised: the whole picture, or (cropped) the part on screen with a margin, on a
    // coarse grid, so that a camera moving a little keeps using it.
    SDL_Rect part{0, 0, w, h};
    if (crop) {
        const int margin = std::max(width_, height_) / 8, grid = 64;
        const int x0 = std::max(0, (need.x - margin) / grid * grid), y0 = std::max(0, (need.y - margin) / grid * grid);
        const int x1 = std::min(w, (need.x + need.w + margin + grid - 1) / grid * grid);
        const int y1 = std::min(h, (need.y + need.h + margin + grid - 1) / grid * grid);
        part = {x0, y0, x1 - x0, y1 - y0};
    }
    // Whether a raster, drawn at this size, covers the part on screen.
    auto covers = [&](const Picture& p) {
        const float sx = static_cast<float>(w) / static_cast<float>(p.askW),
                    sy = static_cast<float>(h) / static_cast<float>(p.askH);
        return static_cast<float>(p.part.x) * sx <= static_cast<float>(need.x) + 0.5f &&
               static_cast<float>(p.part.y) * sy <= static_cast<float>(need.y) + 0.5f &&
               static_cast<float>(p.part.x + p.part.w) * sx >= static_cast<float>(need.x + need.w) - 0.5f &&
               static_cast<float>(p.part.y + p.part.h) * sy >= static_cast<float>(need.y + need.h) - 0.5f;
    };
    Picture* nearest = nullptr;
    float nearestOff = 1e30f;
    for (Picture& p : pictures_) {
        if (p.key != picture.get() || p.source.expired()) continue;
        if (!p.texture) return &p;  // unreadable at any size
        if (p.flipX != flipX || p.flipY != flipY) continue;
        const bool samePart = p.part.x == part.x && p.part.y == part.y && p.part.w == part.w && p.part.h == part.h;
        if (p.askW == w && p.askH == h && (samePart || (crop && covers(p)))) {
            p.lastUsed = frame_;
            return &p;
        }
        if (!covers(p)) continue;
        const float off = std::fabs(std::log(static_cast<float>(p.askW) / static_cast<float>(w))) +
                          std::fabs(std::log(static_cast<float>(p.askH) / static_cast<float>(h)));
        if (off < nearestOff) nearestOff = off, nearest = &p;
    }
    // A size that keeps changing (a scale tween) is drawn scaled from the nearest raster; a size asked
    // for over kResizeFrames frames running is rasterised in turn.
    if (nearest) {
        auto same = [&](const Pending& q) {
            return q.key == picture.get() && q.w == w && q.h == h && q.flipX == flipX && q.flipY == flipY;
        };
        auto it = std::find_if(pending_.begin(), pending_.end(), same);
        if (it == pending_.end() && pending_.size() < pending_.capacity())
            it = pending_.insert(pending_.end(), {picture.get(), w, h, flipX, flipY, frame_, frame_});
        if (it != pending_.end()) {
            it->last = frame_;
            if (frame_ - it->first >= kResizeFrames) {
                pending_.erase(it);
                nearest = nullptr;
            }
        }
    }
    if (nearest) {
        nearest->lastUsed = frame_;
        return nearest;
    }
    ++rasterisations_;
    // Room for it: the least recently drawn rasters go first (never one drawn this frame).
    const std::size_t pixels = static_cast<std::size_t>(part.w) * static_cast<std::size_t>(part.h);
    while (!pictures_.empty() &&
           (pictures_.size() >= kMaxPictures || picturePixels_ + pixels > kMaxPicturePixelsKept)) {
        std::size_t oldest = 0;
        for (std::size_t i = 1; i < pictures_.size(); ++i)
            if (pictures_[i].lastUsed < pictures_[oldest].lastUsed) oldest = i;
        if (pictures_[oldest].lastUsed == frame_ && pictures_.size() < kMaxPictures) break;
        DropPicture(oldest);
    }
    Picture p;
    p.source = picture;
    p.key = picture.get();
    p.askW = w;
    p.askH = h;
    p.flipX = flipX;
    p.flipY = flipY;
    p.lastUsed = frame_;
    // The part in the picture's own (unflipped) pixels.
    const int ux = flipX ? w - part.x - part.w : part.x, uy = flipY ? h - part.y - part.h : part.y;
    std::string cropped;
    if (part.w != w || part.h != h)
        cropped = CroppedSvg(picture->svg, static_cast<float>(ux) / static_cast<float>(w),
                             static_cast<float>(uy) / static_cast<float>(h),
                             static_cast<float>(ux + part.w) / static_cast<float>(w),
                             static_cast<float>(uy + part.h) / static_cast<float>(h));
    if (part.w != w || part.h != h) {
        if (cropped.empty()) part = {0, 0, w, h};  // no viewBox to cut: the whole picture, capped
    }
    p.part = part;
    int rw = part.w, rh = part.h;
    // Larger than a raster may be: rasterised at the largest size of its shape, drawn scaled.
    if (rw > kMaxPictureSide || rh > kMaxPictureSide) {
        const float f = static_cast<float>(kMaxPictureSide) / static_cast<float>(std::max(rw, rh));
        rw = std::max(1, static_cast<int>(static_cast<float>(rw) * f));
        rh = std::max(1, static_cast<int>(static_cast<float>(rh) * f));
    }
    const std::string& svg = cropped.empty() ? picture->svg : cropped;
    SDL_RWops* rwops = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* image = rwops ? IMG_LoadSizedSVG_RW(rwops, rw, rh) : nullptr;
    if (rwops) SDL_RWclose(rwops);
    // In the frame's own format (ARGB8888), so that it is copied and blended on SDL's fast paths
    // rather than converted pixel by pixel every frame.
    if (image && image->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(image);
        image = converted;
    }
    // SDL2_image keeps the picture's proportions; a sprite drawn in others gets its raster stretched to
    // the size asked for once, here, so that every frame copies it without scaling.
    if (image && (image->w != rw || image->h != rh)) {
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, rw, rh, 32, image->format->format);
        if (exact) {
            SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
            if (SDL_BlitScaled(image, nullptr, exact, nullptr) == 0) {
                SDL_FreeSurface(image);
                image = exact;
            } else {
                SDL_FreeSurface(exact);
            }
        }
    }
    if (image) {
        FlipPixels(image, flipX, flipY);
        p.opaque = FullyOpaque(image);
        p.texture = SDL_CreateTextureFromSurface(renderer_, image);
        if (p.texture) SDL_QueryTexture(p.texture, nullptr, nullptr, &p.w, &p.h);
        if (p.texture) MakeSolid(p, image);
        SDL_FreeSurface(image);
    }
    if (p.texture) {
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        picturePixels_ += static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h);
    } else {
        Log::Error(picture->path + ": SDL2_image cannot draw this picture (" + std::string(IMG_GetError()) +
                   "); sprite '" + sprite.Name() + "' is drawn as its colour");
    }
    pictures_.push_back(p);
    // A small picture (a good, an icon: what pulses and pops) gets its scaled copy at once, so that
    // its first scale tween allocates nothing.
    if (pictures_.back().texture && pixels <= kEagerTwinPixels) ScaledTwin(pictures_.back());
    return &pictures_.back();
}

void SdlRenderBackend::MakeSolid(Picture& p, SDL_Surface* image) {
    const SDL_Rect r = p.opaque ? SDL_Rect{0, 0, image->w, image->h} : LargestOpaqueRect(image);
    // Kept apart from the rasters' own budget, which decides what is rasterised and dropped: a solid
    // part only makes drawing cheaper, and a picture without one is drawn the same.
    const std::size_t pixels = static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
    if (r.w * r.h < kMinSolidPixels || image->w != p.w || image->h != p.h ||
        solidPixels_ + pixels > kMaxSolidPixelsKept)
        return;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, format_);
    if (!part) return;
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
    if (SDL_BlitSurface(image, &r, part, nullptr) == 0) p.solid = SDL_CreateTextureFromSurface(renderer_, part);
    SDL_FreeSurface(part);
    if (!p.solid) return;
    SDL_SetTextureBlendMode(p.solid, SDL_BLENDMODE_NONE);
    p.solidRect = r;
    solidPixels_ += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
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
