// SDL2, SDL2_image, SDL2_ttf and ALSA opened by the first call into them instead of at the program's
// start. Their dependency trees (display servers, the sound server and its codecs, fonts, image
// formats: some sixty libraries) cost start-up time and resident memory in every run, and a headless
// run that draws nothing and plays on no device never needs them; a window maps them when it opens.
//
// Each function the engine and its tests call is defined here under its own name with the signature of
// the library's header (the compiler checks the two agree) and forwards to the library's function,
// looked up on its first call. A function missing from this list is a link error: add its line. When a
// library cannot be opened (logged once), a call answers what the library answers on failure: null, a
// negative code, no device, no event; SDL_GetError says why.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <alsa/asoundlib.h>

#include <string>

#include "engine/platform/detail/SharedLibrary.h"

namespace {

using eng::detail::LazyLibrary;

// Debian's sonames (packages libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libasound2).
LazyLibrary& Sdl() {
    // A static inside a function is built when control first reaches it, so a run without SDL
    // calls builds nothing, and a call from another file's static initialiser still finds a
    // finished object. The language makes threads that arrive together wait for one construction.
    // The SDL_ forwarders and SDL_GetError share this object, so the error text comes from the
    // same place as the failed lookups.
    static LazyLibrary library("libSDL2-2.0.so.0");
    return library;
}
// Kept apart from Sdl() so that a missing SDL2_image costs the image functions alone: IMG_Load and
// IMG_LoadSizedSVG_RW then give null and IMG_SavePNG gives -1, while SDL's own functions still
// forward. The surfaces IMG_Load returns are plain SDL surfaces, released with SDL_FreeSurface,
// which is looked up through Sdl().
LazyLibrary& Image() {
    static LazyLibrary library("libSDL2_image-2.0.so.0");
    return library;
}
// SDL2_ttf must be initialised before a font is opened, so a failed load shows first as TTF_Init
// answering -1, and TTF_OpenFont then gives null. TTF_FontAscent, TTF_FontLineSkip and
// TTF_GetFontStyle fall back to 0, which is a neutral value and not an error code: a caller that
// must notice the failure has to test TTF_Init or TTF_OpenFont.
LazyLibrary& Ttf() {
    static LazyLibrary library("libSDL2_ttf-2.0.so.0");
    return library;
}
// One function goes through this object, snd_lib_error_set_handler, and calling it is enough to
// open the library, even if no sound device is opened afterwards. The handler is stored inside
// libasound, so the soname has to name the copy whose messages are to be caught. Without the
// library the call answers -1, in line with ALSA's negative error codes.
LazyLibrary& Alsa() {
    static LazyLibrary library("libasound.so.2");
    return library;
}

}  // namespace

// The library's function, found once; the fallback when the library cannot be had.
#define ENG_ON_FIRST_USE(library, ret, name, params, args, fallback)                                    \
    extern "C" ret name params {                                                                        \
        static const auto function = eng::detail::FunctionCast<decltype(&::name)>(library.Find(#name)); \
        if (!function) return fallback;                                                                 \
        return function args;                                                                           \
    }

// Written out and not made with ENG_ON_FIRST_USE, because its fallback is a text known only at run
// time that needs storage outliving the call. Both paths give a C string and not null, so a caller
// can append the result to a log line untested. Called before any other SDL function, it opens the
// library itself.
extern "C" const char* SDL_GetError(void) {
    // The lookup runs once and its outcome is kept, null included, so after a failure the fallback
    // serves for the rest of the run. The macro keeps its pointers the same way, one static per
    // function: a function absent from the library falls back alone while its neighbours still
    // forward. The lookup must yield the library's own symbol; this wrapper has the same name, and
    // a pointer to it would recurse without end.
    static const auto function =
        eng::detail::FunctionCast<decltype(&::SDL_GetError)>(Sdl().Find("SDL_GetError"));
    if (function) return function();
    // The caller receives a bare pointer, so a local string would be gone at the return, and one
    // static shared by all threads could be rewritten while another thread reads it. One string
    // per thread avoids both.
    thread_local std::string why;
    // Filled at each call, so the text follows what the library object reports at that moment. The
    // assignment may move the buffer: a pointer from an earlier call on this thread must not be
    // used after a new one, and a caller that wants to keep the message copies it.
    why = Sdl().Error();
    return why.c_str();
}

// The last argument is the fallback, chosen by what callers read as failure or as nothing. Here it
// is -1, because SDL_BuildAudioCVT uses 0 for "no conversion needed" and unconverted samples would
// pass as ready. SDL_OpenAudioDevice gives 0, which is no valid device, and SDL_PollEvent gives 0,
// which ends an event loop. Void functions leave the argument empty after the comma, which makes a
// plain return. A fallback writes no output parameters, so SDL_GetWindowSize leaves w and h as the
// caller set them.
ENG_ON_FIRST_USE(Sdl(), int, SDL_BuildAudioCVT,
                 (SDL_AudioCVT * cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
                  SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate),
                 (cvt, src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate), -1)
ENG_ON_FIRST_USE(Sdl(), void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), )
ENG_ON_FIRST_USE(Sdl(), int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt), -1)
ENG_ON_FIRST_USE(Sdl(), SDL_Surface*, SDL_ConvertSurfaceFormat,
                 (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags), nullptr)
ENG_ON_FIRST_USE(Sdl(), SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
                 (Uint32 flags, int width, int height, int depth, Uint32 format),
                 (flags, width, height, depth, format), nullptr)
ENG_ON_FIRST_USE(Sdl(), SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                 (window, index, flags), nullptr)
ENG_ON_FIRST_USE(Sdl(), SDL_Texture*, SDL_CreateTexture,
                 (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                 (renderer, format, access, w, h), nullptr)
ENG_ON_FIRST_USE(Sdl(), SDL_Texture*, SDL_CreateTextureFromSurface,
                 (SDL_Renderer * renderer, SDL_Surface* surface), (renderer, surface), nullptr)
ENG_ON_FIRST_USE(Sdl(), SDL_Window*, SDL_CreateWindow,
                 (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags),
                 nullptr)
ENG_ON_FIRST_USE(Sdl(), void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer), )
ENG_ON_FIRST_USE(Sdl(), void, SDL_DestroyTexture, (SDL_Texture * texture), (texture), )
ENG_ON_FIRST_USE(Sdl(), void, SDL_DestroyWindow, (SDL_Window * window), (window), )
ENG_ON_FIRST_USE(Sdl(), int, SDL_FillRect, (SDL_Surface * dst, const SDL_Rect* rect, Uint32 color),
                 (dst, rect, color), -1)
ENG_ON_FIRST_USE(Sdl(), void, SDL_FreeSurface, (SDL_Surface * surface), (surface), )
ENG_ON_FIRST_USE(Sdl(), void, SDL_FreeWAV, (Uint8 * audio_buf), (audio_buf), )
ENG_ON_FIRST_USE(Sdl(), const char*, SDL_GetCurrentVideoDriver, (), (), nullptr)
ENG_ON_FIRST_USE(Sdl(), Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID dev), (dev), 0)
ENG_ON_FIRST_USE(Sdl(), void, SDL_GetRGBA,
                 (Uint32 pixel, const SDL_PixelFormat* format, Uint8* r, Uint8* g, Uint8* b, Uint8* a),
                 (pixel, format, r, g, b, a), )
ENG_ON_FIRST_USE(Sdl(), SDL_Texture*, SDL_GetRenderTarget, (SDL_Renderer * renderer), (renderer), nullptr)
ENG_ON_FIRST_USE(Sdl(), int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info), (renderer, info),
                 -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h),
                 (renderer, w, h), -1)
ENG_ON_FIRST_USE(Sdl(), Uint32, SDL_GetWindowPixelFormat, (SDL_Window * window), (window), SDL_PIXELFORMAT_UNKNOWN)
ENG_ON_FIRST_USE(Sdl(), void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), )
ENG_ON_FIRST_USE(Sdl(), int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_LockTexture, (SDL_Texture * texture, const SDL_Rect* rect, void** pixels, int* pitch),
                 (texture, rect, pixels, pitch), -1)
ENG_ON_FIRST_USE(Sdl(), SDL_AudioSpec*, SDL_LoadWAV_RW,
                 (SDL_RWops * src, int freesrc, SDL_AudioSpec* spec, Uint8** audio_buf, Uint32* audio_len),
                 (src, freesrc, spec, audio_buf, audio_len), nullptr)
ENG_ON_FIRST_USE(Sdl(), void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev), )
ENG_ON_FIRST_USE(Sdl(), SDL_AudioDeviceID, SDL_OpenAudioDevice,
                 (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                  int allowed_changes),
                 (device, iscapture, desired, obtained, allowed_changes), 0)
ENG_ON_FIRST_USE(Sdl(), void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), )
ENG_ON_FIRST_USE(Sdl(), int, SDL_PollEvent, (SDL_Event * event), (event), 0)
ENG_ON_FIRST_USE(Sdl(), int, SDL_PushEvent, (SDL_Event * event), (event), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_QueryTexture,
                 (SDL_Texture * texture, Uint32* format, int* access, int* w, int* h),
                 (texture, format, access, w, h), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_QueueAudio, (SDL_AudioDeviceID dev, const void* data, Uint32 len),
                 (dev, data, len), -1)
ENG_ON_FIRST_USE(Sdl(), void, SDL_QuitSubSystem, (Uint32 flags), (flags), )
ENG_ON_FIRST_USE(Sdl(), SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size), nullptr)
ENG_ON_FIRST_USE(Sdl(), SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode),
                 nullptr)
ENG_ON_FIRST_USE(Sdl(), int, SDL_RWclose, (SDL_RWops * context), (context), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_RenderCopy,
                 (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                  const SDL_Rect* dstrect),
                 (renderer, texture, srcrect, dstrect), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_RenderCopyF,
                 (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                  const SDL_FRect* dstrect),
                 (renderer, texture, srcrect, dstrect), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_RenderFillRectF, (SDL_Renderer * renderer, const SDL_FRect* rect),
                 (renderer, rect), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_RenderGeometry,
                 (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int num_vertices,
                  const int* indices, int num_indices),
                 (renderer, texture, vertices, num_vertices, indices, num_indices), -1)
ENG_ON_FIRST_USE(Sdl(), void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer), )
ENG_ON_FIRST_USE(Sdl(), int, SDL_RenderReadPixels,
                 (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
                 (renderer, rect, format, pixels, pitch), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect),
                 (renderer, rect), -1)
ENG_ON_FIRST_USE(Sdl(), SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value),
                 SDL_FALSE)
ENG_ON_FIRST_USE(Sdl(), int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode blendMode),
                 (renderer, blendMode), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_SetRenderDrawColor,
                 (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_SetRenderTarget, (SDL_Renderer * renderer, SDL_Texture* texture),
                 (renderer, texture), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode blendMode),
                 (surface, blendMode), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_SetTextureAlphaMod, (SDL_Texture * texture, Uint8 alpha), (texture, alpha),
                 -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode),
                 (texture, blendMode), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_SetTextureColorMod, (SDL_Texture * texture, Uint8 r, Uint8 g, Uint8 b),
                 (texture, r, g, b), -1)
ENG_ON_FIRST_USE(Sdl(), void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev), )
ENG_ON_FIRST_USE(Sdl(), int, SDL_UpdateTexture,
                 (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                 (texture, rect, pixels, pitch), -1)
ENG_ON_FIRST_USE(Sdl(), void, SDL_UnlockTexture, (SDL_Texture * texture), (texture), )
ENG_ON_FIRST_USE(Sdl(), int, SDL_UpperBlit,
                 (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),
                 (src, srcrect, dst, dstrect), -1)
ENG_ON_FIRST_USE(Sdl(), int, SDL_UpperBlitScaled,
                 (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),
                 (src, srcrect, dst, dstrect), -1)

ENG_ON_FIRST_USE(Image(), SDL_Surface*, IMG_Load, (const char* file), (file), nullptr)
ENG_ON_FIRST_USE(Image(), SDL_Surface*, IMG_LoadSizedSVG_RW, (SDL_RWops * src, int width, int height),
                 (src, width, height), nullptr)
ENG_ON_FIRST_USE(Image(), int, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file), -1)

ENG_ON_FIRST_USE(Ttf(), void, TTF_CloseFont, (TTF_Font * font), (font), )
ENG_ON_FIRST_USE(Ttf(), int, TTF_FontAscent, (const TTF_Font* font), (font), 0)
ENG_ON_FIRST_USE(Ttf(), int, TTF_FontLineSkip, (const TTF_Font* font), (font), 0)
ENG_ON_FIRST_USE(Ttf(), int, TTF_GetFontStyle, (const TTF_Font* font), (font), 0)
ENG_ON_FIRST_USE(Ttf(), int, TTF_Init, (), (), -1)
ENG_ON_FIRST_USE(Ttf(), TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize), nullptr)
ENG_ON_FIRST_USE(Ttf(), void, TTF_Quit, (), (), )
ENG_ON_FIRST_USE(Ttf(), SDL_Surface*, TTF_RenderUTF8_Blended,
                 (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg), nullptr)
ENG_ON_FIRST_USE(Ttf(), void, TTF_SetFontStyle, (TTF_Font * font, int style), (font, style), )
ENG_ON_FIRST_USE(Ttf(), int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
                 (font, text, w, h), -1)

ENG_ON_FIRST_USE(Alsa(), int, snd_lib_error_set_handler, (snd_lib_error_handler_t handler), (handler), -1)
