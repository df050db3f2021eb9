#pragma once
// Rendering in the frame's end phase: for each enabled camera (by depth, then creation), the draw list
// of every drawn renderer, sorted; screen cameras go to the backend, cameras with a target texture
// are rasterised into it on the CPU. Then the camera object's post-render hooks run.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"

namespace eng {

class Camera;

class RenderModule : public FrameModule {
public:
    RenderModule();
    ~RenderModule() override;

    void RenderPhase() override;
    // Draws the scene as it is now through the backend once more, outside the frame's render phase
    // (the screenshot of a run that draws only the frames it saves): no post-render hooks, cameras with
    // a target texture left as they are, the frame count kept. Does nothing while it runs already.
    void Redraw();
    // True while Redraw runs: overlay sources keep what their frame's pass declared.
    bool Redrawing() const { return redrawing_; }

    SpriteLibrary& Sprites() { return sprites_; }

    // Replaces the backend (the window's); none puts the null backend back.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *backend_; }

    // The lists of the last rendered frame, one per camera in draw order.
    int DrawListCount() const { return listCount_; }
    const DrawList& GetDrawList(int index) const { return lists_[static_cast<std::size_t>(index)]; }
    // The last frame's list of that camera; empty when it did not draw.
    const DrawList& DrawListOf(const Camera& camera) const;
    // The last frame's list of the main camera; empty when there is none.
    const DrawList& MainDrawList() const;
    const DrawList& OverlayList() const { return overlay_; }
    std::uint64_t FramesRendered() const { return frames_; }

    // Builds a camera's sorted list now (current transforms), as the next frame would draw it.
    void BuildDrawList(const Camera& camera, DrawList& out) const;
    // Draws what the camera sees now into a new readable texture of the camera's pixel size (or the
    // given size), cleared to the background colour first.
    std::shared_ptr<Texture2D> ReadBack(const Camera& camera, int width = 0, int height = 0) const;
    // Draws a sorted list into `target` through the camera's view (no clear; texts are left out).
    static void Rasterize(const DrawList& list, const Camera& camera, Texture2D& target);

    // Fills the screen-space overlay list each frame (the UI's overlay canvases). Engine modules only.
    void AddOverlaySource(std::function<void(DrawList&)> source) { overlaySources_.push_back(std::move(source)); }
    // Adds to each camera's list as it is built (UI canvases in a camera's view). A source sets each
    // item's z; distance and collection order follow as for renderers. Engine modules only.
    void AddCameraSource(std::function<void(const Camera&, DrawList&)> source) {
        cameraSources_.push_back(std::move(source));
    }

private:
    SpriteLibrary sprites_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<DrawList> lists_;
    int listCount_ = 0;
    DrawList overlay_;
    DrawList empty_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> redrawCameras_;  // a redraw's own, since it may run inside a frame's hook
    bool redrawing_ = false;
    // Builds, draws and (in a frame) runs the hooks of every camera in `cameras`, then the overlay.
    void DrawCameras(std::vector<Camera*>& cameras, bool frame);
    std::vector<Handle> hookTargets_;
    std::vector<std::function<void(DrawList&)>> overlaySources_;
    std::vector<std::function<void(const Camera&, DrawList&)>> cameraSources_;
    std::uint64_t frames_ = 0;
};

// The current engine's render module and sprite library.
RenderModule& Rendering();
SpriteLibrary& Sprites();

}  // namespace eng
