#pragma once
// What draws the frame: the null backend for tests and headless runs, a window backend on the
// desktop. The render module hands over each screen camera's sorted list, cameras in depth order,
// then the screen-space overlay list (pixels, bottom-left origin).
#include <filesystem>
#include <functional>

#include "engine/render/DrawList.h"

namespace eng {

class Camera;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame() {}
    // The camera's clear (colour or nothing) comes first, then the items in list order.
    virtual void Draw(const DrawList& list, const Camera& camera) = 0;
    // Screen-space overlay items, drawn after every camera; corners are screen pixels.
    virtual void DrawOverlay(const DrawList& /*overlay*/) {}
    virtual void EndFrame() {}
    // Clears the screen's colour (not its depth) now, outside any frame: what shows before the first
    // frame is drawn.
    virtual void ClearScreen(const Color& /*color*/) {}

    // The front end's own PNG writer of the frame it last showed (the desktop window sets it); empty
    // when there is none (headless), so callers draw the capture on the CPU instead.
    std::function<bool(const std::filesystem::path&)> saveShownFrame;
};

// Draws nothing; the render module keeps the lists for tests to read.
class NullRenderBackend : public RenderBackend {
public:
    void BeginFrame() override { ++frames_; }
    void Draw(const DrawList&, const Camera&) override { ++cameraDraws_; }
    void ClearScreen(const Color& color) override {
        ++screenClears_;
        lastClear_ = color;
    }
    int Frames() const { return frames_; }
    int CameraDraws() const { return cameraDraws_; }
    int ScreenClears() const { return screenClears_; }
    const Color& LastClearColor() const { return lastClear_; }

private:
    int frames_ = 0;
    int cameraDraws_ = 0;
    int screenClears_ = 0;
    Color lastClear_{0, 0, 0, 0};
};

}  // namespace eng
