#include "engine/window/DesktopWindow.h"

#include <array>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/RenderModule.h"
#include "engine/window/detail/SdlRenderBackend.h"

namespace eng {
namespace {

const char* kFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

int EngineKeyCode(int k) {
    if (k == SDLK_ESCAPE) return 27;
    if (k == SDLK_RETURN) return 13;
    if (k == SDLK_SPACE) return 32;
    if (k == SDLK_BACKSPACE) return 8;
    if (k == SDLK_TAB) return 9;
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return k;
    if (k >= SDLK_F1 && k <= SDLK_F12) return 282 + (k - SDLK_F1);
    if (k == SDLK_UP) return 273;
    if (k == SDLK_DOWN) return 274;
    if (k == SDLK_RIGHT) return 275;
    if (k == SDLK_LEFT) return 276;
    return 0;
}

struct DesktopWindow::State {
    Engine* engine = nullptr;  // the engine the window was opened for; it outlives the window
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Every frame is drawn here, so that any frame can be saved; none on SDL's software renderer, which
    // draws straight into the window's pixels and keeps them after showing them.
    SDL_Texture* frame = nullptr;
    bool direct = false;                  // a software renderer: frames are drawn into the window
    SdlRenderBackend* backend = nullptr;  // owned by the engine's render module
    bool videoInit = false;
    bool drawOnlySaved = false;
    int width = 0, height = 0;
    bool mouseDown = false;  // the game saw the left button go down and not yet up
    bool adPress = false;    // the left button went down on a test ad or a banner

    // Window points to pixels (they differ on high-density screens), then y up from the bottom.
    Vector2 ToScreen(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(width) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(height) / static_cast<float>(wh) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(height) - static_cast<float>(y) * sy};
    }

    // The stand-in ad SDK's views take the pointer where they cover the game, as native views would.
    AdSdkStandIn* Ads() const {
        auto* platform = engine ? engine->FindModule<PlatformServices>() : nullptr;
        return platform && &platform->Ads() == &platform->AdsStandIn() ? &platform->AdsStandIn() : nullptr;
    }
    bool AdCovers(Vector2 screen) const {
        const AdSdkStandIn* ads = Ads();
        return ads && (ads->Overlay().visible || ads->BannerCovers(screen));
    }

    bool MakeFrameTexture(int w, int h) {
        if (frame) SDL_DestroyTexture(frame);
        frame = nullptr;
        // The window's own format where it is XRGB8888 (so that showing a frame is a plain copy of its
        // rows, not a conversion of every pixel), else ARGB8888: the software renderer blends pictures
        // onto either on its fast paths, with the same colours. A shown frame is opaque either way.
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
        if (direct) return Resized(w, h, windowFormat);
        const Uint32 format = windowFormat == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        frame = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame) {
            Log::Error("Window ► " + SdlError("cannot make the frame texture"));
            return false;
        }
        return Resized(w, h, format);
    }
    bool Resized(int w, int h, Uint32 format) {
        width = w;
        height = h;
        if (backend) backend->SetTarget(frame, w, h, format);
        if (engine) {
            engine->App().facts.screenWidth = w;
            engine->App().facts.screenHeight = h;
        }
        return true;
    }
};

DesktopWindow::DesktopWindow() : state_(std::make_unique<State>()) {}

DesktopWindow::~DesktopWindow() {
    Close();
}

bool DesktopWindow::IsOpen() const {
    return state_->window != nullptr;
}

bool DesktopWindow::IsOffscreen() const {
    const char* driver = state_->window ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && std::string_view(driver) == "offscreen";
}
void DesktopWindow::SetDrawOnlySaved(bool drawOnlySaved) {
    state_->drawOnlySaved = drawOnlySaved;
    if (state_->backend) state_->backend->SetPaused(drawOnlySaved);
}

int DesktopWindow::Width() const {
    return state_->width;
}
int DesktopWindow::Height() const {
    return state_->height;
}

bool DesktopWindow::Open(Engine& engine, const DesktopWindowDef& def) {
    Close();
    State& s = *state_;
    if (def.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Plain memory frames: otherwise SDL tries a GPU texture for the window and loads GL drivers.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning("Window ► " + SdlError("no video"));
        return false;
    }
    s.videoInit = true;
    s.window = SDL_CreateWindow(
        def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height,
        (def.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) | SDL_WINDOW_RESIZABLE);
    if (!s.window) {
        Log::Warning("Window ► " + SdlError("cannot open the window"));
        Close();
        return false;
    }
    // The offscreen driver has no accelerated renderer; a desktop without one falls back the same way.
    if (!def.offscreen)
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!s.renderer)
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!s.renderer) {
        Log::Warning("Window ► " + SdlError("cannot make a renderer"));
        Close();
        return false;
    }
    // Drawing into a frame of its own and copying that into the window would move every pixel twice.
    SDL_RendererInfo info{};
    s.direct = SDL_GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    std::string fontFile = def.font.string();
    if (fontFile.empty())
        for (const char* candidate : kFontCandidates)
            if (std::filesystem::exists(candidate)) {
                fontFile = candidate;
                break;
            }
    int w = def.width, h = def.height;
    SDL_GetRendererOutputSize(s.renderer, &w, &h);
    s.engine = &engine;
    auto backend = std::make_unique<SdlRenderBackend>(s.renderer, fontFile, def.fontSize);
    if (!backend->HasFont())
        Log::Warning("Window ► no font (" + fontFile + "): texts and names are not drawn");
    s.backend = backend.get();
    s.drawOnlySaved = def.drawOnlySaved;
    backend->SetPaused(def.drawOnlySaved);
    backend->saveShownFrame = [this](const std::filesystem::path& file) { return SaveScreenshot(file); };
    if (!s.MakeFrameTexture(w, h)) {
        Close();
        return false;
    }
    if (auto* render = engine.FindModule<RenderModule>()) {
        render->SetBackend(std::move(backend));
    } else {
        s.backend = nullptr;
        Log::Warning("Window ► the engine has no render module: the window stays empty");
    }
    Log::Info("Window ► " + std::to_string(w) + " x " + std::to_string(h) + " pixels (" +
              SDL_GetCurrentVideoDriver() + ")");
    return true;
}

void DesktopWindow::Close() {
    State& s = *state_;
    // The backend draws with this window's renderer: the engine gets the null backend back first.
    if (s.backend && s.engine && Engine::HasCurrent() && &Engine::Current() == s.engine)
        if (auto* render = s.engine->FindModule<RenderModule>(); render && &render->Backend() == s.backend)
            render->SetBackend(nullptr);
    s.backend = nullptr;
    if (s.frame) SDL_DestroyTexture(s.frame);
    s.frame = nullptr;
    s.direct = false;
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    if (s.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoInit = false;
    s.engine = nullptr;
    s.drawOnlySaved = false;
    s.width = s.height = 0;
    s.mouseDown = s.adPress = false;
}

void DesktopWindow::PumpEvents() {
    State& s = *state_;
    if (!s.window) return;
    auto pointer = [&](WindowPointerEvent::Kind kind, int x, int y) {
        const WindowPointerEvent e{kind, s.ToScreen(x, y)};
        switch (kind) {
            case WindowPointerEvent::Kind::Down:
                Input::InjectPointerDown(e.position);
                break;
            case WindowPointerEvent::Kind::Move:
                Input::InjectPointerMove(e.position);
                break;
            case WindowPointerEvent::Kind::Up:
                Input::InjectPointerUp(e.position);
                break;
        }
        if (onPointer) GuardedCall("Window pointer", {}, {}, [&] { onPointer(e); });
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (s.engine) s.engine->App().RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    SDL_GetRendererOutputSize(s.renderer, &w, &h);
                    if (w > 0 && h > 0 && (w != s.width || h != s.height)) s.MakeFrameTexture(w, h);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    if (s.AdCovers(s.ToScreen(e.button.x, e.button.y))) {
                        s.adPress = true;  // the ad's, not the game's
                    } else {
                        s.mouseDown = true;
                        pointer(WindowPointerEvent::Kind::Down, e.button.x, e.button.y);
                    }
                } else if (int b = e.button.button == SDL_BUTTON_RIGHT    ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : 0) {
                    Input::InjectMouseButton(b, true, s.ToScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && s.mouseDown) {
                    // A press the game saw ends in the game, even when an ad came up meanwhile.
                    s.mouseDown = false;
                    pointer(WindowPointerEvent::Kind::Up, e.button.x, e.button.y);
                } else if (e.button.button == SDL_BUTTON_LEFT && s.adPress) {
                    s.adPress = false;
                    if (AdSdkStandIn* ads = s.Ads(); ads && ads->Overlay().visible) ads->TapOverlay();
                } else if (int b = e.button.button == SDL_BUTTON_RIGHT    ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : 0) {
                    Input::InjectMouseButton(b, false, s.ToScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (!s.adPress) pointer(WindowPointerEvent::Kind::Move, e.motion.x, e.motion.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (int code = EngineKeyCode(e.key.keysym.sym); code != 0 && e.key.repeat == 0) {
                    // The back key closes a test ad instead of reaching the game beneath it.
                    if (AdSdkStandIn* ads = s.Ads(); code == 27 && ads && ads->Overlay().visible) {
                        if (e.type == SDL_KEYDOWN) ads->TapOverlay();
                        break;
                    }
                    if (e.type == SDL_KEYDOWN)
                        Input::InjectKeyDown(static_cast<KeyCode>(code));
                    else
                        Input::InjectKeyUp(static_cast<KeyCode>(code));
                    if (onKey) GuardedCall("Window key", {}, {}, [&] { onKey(code, e.type == SDL_KEYDOWN); });
                }
                break;
            default:
                break;
        }
    }
}

void DesktopWindow::Present() {
    State& s = *state_;
    if (!s.renderer || (!s.frame && !s.direct) || s.drawOnlySaved) return;
    if (s.direct) {
        SDL_RenderPresent(s.renderer);
        return;
    }
    // The frame is the output's size and opaque: copied over it whole, without clearing first.
    SDL_SetRenderTarget(s.renderer, nullptr);
    SDL_SetTextureBlendMode(s.frame, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(s.renderer, s.frame, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
}

bool DesktopWindow::SaveScreenshot(const std::filesystem::path& file) const {
    const State& s = *state_;
    if (!s.renderer || (!s.frame && !s.direct)) {
        Log::Error("Window ► no screenshot written to " + file.string() + ": the window is not open");
        return false;
    }
    if (s.drawOnlySaved && s.backend && s.engine)
        if (auto* render = s.engine->FindModule<RenderModule>(); render && &render->Backend() == s.backend) {
            s.backend->SetPaused(false);
            render->Redraw();
            s.backend->SetPaused(true);
        }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Window ► " + SdlError("no screenshot"));
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(s.renderer);
    SDL_SetRenderTarget(s.renderer, s.frame);
    bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                   surface->pitch) == 0;
    SDL_SetRenderTarget(s.renderer, previous);
    if (ok) ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) Log::Error("Window ► no screenshot written to " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
