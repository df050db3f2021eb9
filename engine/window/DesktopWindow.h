#pragma once
// The desktop front end: an SDL2 window that shows what the render module draws (cameras, overlay
// canvases with their texts, the developer widgets, test ads), feeds the mouse as the primary
// pointer and Escape as the back key, reports its size as the screen, and turns the close button
// into a quit request. A test ad of the stand-in ad SDK takes the mouse while it is up (a click
// closes it, as does Escape), and so does a shown banner where it covers the game. With `offscreen`
// it runs on SDL's offscreen video driver, so a headless run or a test can still draw frames and
// save screenshots.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Engine;

// The screen of every desktop run, with a window or without, unless the command line sets another.
inline constexpr int kDefaultScreenWidth = 1280;  // pixels
inline constexpr int kDefaultScreenHeight = 720;  // pixels

struct DesktopWindowDef {
    std::string title = "Quillo Kids";
    int width = kDefaultScreenWidth;    // pixels
    int height = kDefaultScreenHeight;  // pixels
    bool offscreen = false;             // SDL's offscreen video driver: no display needed
    std::filesystem::path font;         // every text's font; empty: DejaVu Sans from the system fonts
    int fontSize = 12;                  // pixels, for the placeholders' names
    // Frames are drawn only when saved (a headless run's screenshots): a screenshot draws the scene
    // as it is at that moment. Nothing is shown.
    bool drawOnlySaved = false;
};

// The mouse as a pointer, in screen pixels: origin bottom-left, y up.
struct WindowPointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    Vector2 position;
};

// Key codes as the engine numbers them: Escape 27, ASCII letters (lower case) and digits, F1..F12
// from 282. 0 for keys the game does not use.
int EngineKeyCode(int sdlKeycode);

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window, makes it the engine's render backend and its screen size. False (logged)
    // when no video driver can open it (no display): the caller then runs headless.
    bool Open(Engine& engine, const DesktopWindowDef& def = {});
    bool IsOpen() const;
    // Open on SDL's offscreen driver: asked for, or SDL's own choice when there is no display. Nobody
    // sees or hears such a run.
    bool IsOffscreen() const;
    // Puts the null render backend back and closes the window. Idempotent; also run on destruction.
    void Close();

    // Before each frame: the mouse (left button = pointer 0, right and middle = buttons 1 and 2) and
    // keys into the engine's input queue and to the sinks below, the window size to the screen facts,
    // the close button to a quit request.
    void PumpEvents();
    // After each frame: shows what the frame drew.
    void Present();
    // The last drawn frame as a PNG file (drawn now when the window draws only the frames it saves).
    // False (logged) when nothing could be written.
    bool SaveScreenshot(const std::filesystem::path& file) const;

    // Switches between drawing every frame and drawing only the frames it saves.
    void SetDrawOnlySaved(bool drawOnlySaved);

    int Width() const;   // pixels
    int Height() const;  // pixels

    // Observers of the window's input (the engine's input queue gets it either way).
    std::function<void(const WindowPointerEvent&)> onPointer;
    std::function<void(int keyCode, bool down)> onKey;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace eng
