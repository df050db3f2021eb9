#pragma once
// Draws the render module's lists with SDL2 into a target texture: each item as its placeholder
// (a quad of its colour, rotated and flipped as drawn), textured sprites with their texture, and the
// sprite's name in small text. Engine internal: the desktop window owns the SDL objects.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace eng {

class Texture2D;

class SdlRenderBackend : public RenderBackend {
public:
    // The renderer and the font are the window's (the font may be null: no names).
    SdlRenderBackend(SDL_Renderer* renderer, _TTF_Font* font);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Where frames are drawn; pixels of the screen.
    void SetTarget(SDL_Texture* target, int width, int height);

    void BeginFrame() override;
    void Draw(const DrawList& list, const Camera& camera) override;
    void DrawOverlay(const DrawList& overlay) override;

private:
    template <class ToScreen>
    void DrawItem(const eng::DrawItem& item, ToScreen&& toScreen);
    SDL_Texture* NameTexture(const std::string& name, int& w, int& h);
    SDL_Texture* TextureOf(const std::shared_ptr<Texture2D>& texture);

    SDL_Renderer* renderer_;
    _TTF_Font* font_;
    SDL_Texture* target_ = nullptr;
    int width_ = 0, height_ = 0;
    struct Text {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    std::unordered_map<std::string, Text> names_;
    struct Uploaded {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;
        int applyCount = -1;
    };
    std::unordered_map<const Texture2D*, Uploaded> textures_;
};

}  // namespace eng
