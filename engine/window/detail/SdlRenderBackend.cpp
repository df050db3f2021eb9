#include "engine/window/detail/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, _TTF_Font* font) : renderer_(renderer), font_(font) {}

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [name, text] : names_) SDL_DestroyTexture(text.texture);
    for (auto& [key, up] : textures_) SDL_DestroyTexture(up.texture);
}

void SdlRenderBackend::SetTarget(SDL_Texture* target, int width, int height) {
    target_ = target;
    width_ = width;
    height_ = height;
}

void SdlRenderBackend::BeginFrame() {
    SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Textures whose last holder let go are freed here, between frames.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderBackend::Draw(const DrawList& list, const Camera& camera) {
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.backgroundColor;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
        SDL_RenderClear(renderer_);
    }
    for (const auto& item : list.items)
        DrawItem(item, [&](Vector2 world) {
            const Vector3 s = camera.WorldToScreenPoint({world.x, world.y, 0});
            return Vector2{s.x, s.y};
        });
}

void SdlRenderBackend::DrawOverlay(const DrawList& overlay) {
    for (const auto& item : overlay.items) DrawItem(item, [](Vector2 screen) { return screen; });
}

template <class ToScreen>
void SdlRenderBackend::DrawItem(const eng::DrawItem& item, ToScreen&& toScreen) {
    const float alpha = item.color.a * item.materialAlpha;
    if (alpha <= 0) return;
    // Screen pixels have y up from the bottom; SDL's rows run down from the top.
    SDL_Vertex v[4];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 s = toScreen(item.corners[static_cast<std::size_t>(i)]);
        v[i].position = {s.x, static_cast<float>(height_) - s.y};
        v[i].color = {Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(alpha)};
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    if (maxX < 0 || maxY < 0 || minX > static_cast<float>(width_) || minY > static_cast<float>(height_)) return;

    SDL_Texture* texture = nullptr;
    if (item.kind == DrawKind::Sprite && item.sprite && item.sprite->Texture()) {
        const auto& tex = item.sprite->Texture();
        texture = TextureOf(tex);
        if (texture) {
            // Texture rows are stored from the bottom, so a texel row index is its v directly.
            const Rect r = item.sprite->TextureRect();
            float u0 = r.x / static_cast<float>(tex->Width()), u1 = (r.x + r.width) / static_cast<float>(tex->Width());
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
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);

    // The placeholder's name, centred, shrunk to fit the quad's width.
    if (item.kind != DrawKind::Sprite || !item.sprite || !font_ || texture) return;
    int w = 0, h = 0;
    SDL_Texture* text = NameTexture(item.sprite->Name(), w, h);
    if (!text || w <= 0 || h <= 0) return;
    const float boxW = maxX - minX, boxH = maxY - minY;
    const float scale = std::min({1.0f, boxW / static_cast<float>(w), std::max(boxH, 1.0f) / static_cast<float>(h)});
    if (scale * static_cast<float>(h) < 4) return;
    const float luminance = 0.299f * item.color.r + 0.587f * item.color.g + 0.114f * item.color.b;
    const Uint8 ink = luminance > 0.5f ? 0 : 255;
    SDL_SetTextureColorMod(text, ink, ink, ink);
    SDL_SetTextureAlphaMod(text, Channel(alpha));
    const SDL_FRect dst{(minX + maxX) / 2 - scale * static_cast<float>(w) / 2,
                        (minY + maxY) / 2 - scale * static_cast<float>(h) / 2, scale * static_cast<float>(w),
                        scale * static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, text, nullptr, &dst);
}

SDL_Texture* SdlRenderBackend::NameTexture(const std::string& name, int& w, int& h) {
    if (name.empty()) return nullptr;
    auto it = names_.find(name);
    if (it == names_.end()) {
        Text text;
        // Rendered white once; each draw tints it.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font_, name.c_str(), SDL_Color{255, 255, 255, 255})) {
            text.texture = SDL_CreateTextureFromSurface(renderer_, s);
            text.w = s->w;
            text.h = s->h;
            SDL_FreeSurface(s);
        }
        it = names_.emplace(name, text).first;
    }
    w = it->second.w;
    h = it->second.h;
    return it->second.texture;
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
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->Width(),
                                       texture->Height());
        if (up.texture) SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        it = textures_.emplace(texture.get(), up).first;
    }
    Uploaded& up = it->second;
    // Uploaded again after each Apply, as a device upload would be.
    if (up.texture && up.applyCount != texture->ApplyCount()) {
        up.applyCount = texture->ApplyCount();
        SDL_UpdateTexture(up.texture, nullptr, texture->Pixels32().data(), texture->Width() * 4);
    }
    return up.texture;
}

}  // namespace eng
