#pragma once
// What draws the frame: the null backend for tests and headless runs, a window backend on the
// desktop. The render module hands over each screen camera's sorted list, cameras in depth order,
// then the screen-space overlay list (pixels, bottom-left origin).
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
};

// Draws nothing; the render module keeps the lists for tests to read.
class NullRenderBackend : public RenderBackend {
public:
    void BeginFrame() override { ++frames_; }
    void Draw(const DrawList&, const Camera&) override { ++cameraDraws_; }
    int Frames() const { return frames_; }
    int CameraDraws() const { return cameraDraws_; }

private:
    int frames_ = 0;
    int cameraDraws_ = 0;
};

}  // namespace eng
