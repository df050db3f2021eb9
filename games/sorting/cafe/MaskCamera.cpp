/*
 * Turns finger rubbing into holes in a mask texture and, once enough is rubbed, fades the sauce
 * cover and tells the kitchen. Work is split over the frame: `Update` turns the pointer into a
 * mask position, and `OnPostRender` stamps the brush there and measures the result. Crossing the
 * threshold sets `_imageShowing`, after which `Update` runs the fade instead of reading the
 * pointer. `_imageShown` marks the end and blocks further painting. `Update` does nothing unless
 * the kitchen exists and its `startCleaning` is set, and that includes the fade.
 */
#include "games/sorting/cafe/MaskCamera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "games/sorting/cafe/CookingPizzaController.h"

namespace Pastelle::Controllers {

namespace {
constexpr const char* kTag = "CafeCooking";
constexpr int kBrushFallback = 128;

eng::Renderer* RendererOf(const eng::Ref<eng::GameObject>& object) {
    return object ? object->GetComponent<eng::Renderer>() : nullptr;
}
}  // namespace

void MaskCamera::Awake() {
    Instance = this;
    _camera = gameObject().GetComponent<eng::Camera>();
}

// Returns a reference, so a static empty pointer stands in when the camera is gone; callers must
// test for null.
const std::shared_ptr<eng::Texture2D>& MaskCamera::mask() const {
    static const std::shared_ptr<eng::Texture2D> none;
    const eng::Camera* camera = _camera.Get();
    return camera ? camera->targetTexture : none;
}

void MaskCamera::Start() {
    if (!mask()) eng::Log::Error("the mask camera has no target to paint", kTag);
    const std::shared_ptr<eng::Sprite> eraser = eng::Sprites().Find(_eraserMaterial);
    _brush = eraser ? eraser->Texture() : nullptr;
    if (!_brush) {
        // Without a readable brush picture the wipe still works, with a square brush.
        eng::Log::Error("the brush \"" + _eraserMaterial + "\" has no pixels; a square brush is used", kTag);
        _brush = eng::Texture2D::Create({.width = kBrushFallback,
                                         .height = kBrushFallback,
                                         .name = "brush",
                                         .fill = eng::Color32{255, 255, 255, 255}});
    }
    if (eng::GameObject* dust = _dust.Get()) {
        // The scale is set before the bounds are read, because `_screenRect` is measured only here
        // and every later touch is mapped through it.
        dust->transform().SetLocalScale({1, 1, 1});
        if (eng::Renderer* r = RendererOf(_dust)) {
            const eng::Bounds b = r->GetBounds();
            _screenRect = {b.Min().x, b.Min().y, b.size.x, b.size.y};
            r->GetMaterial().SetFloat("_Alpha", 1);
        }
    } else {
        eng::Log::Error("the mask camera has no sauce cover", kTag);
    }
    if (CookingPizzaController* kitchen = CookingPizzaController::Instance.Get()) {
        OnStopCleaning.Add(eng::Bind(kitchen, &CookingPizzaController::MoveMenuToTable));
        _subscribed = true;
    }
    _imageShown = false;
    _imageShowing = false;
    // The old mask content is wiped in the first `OnPostRender`, not here.
    _clearGl = true;
    _newHolePosition.reset();
    if (eng::GameObject* dust = _dust.Get()) dust->SetActive(true);
}

void MaskCamera::Update() {
    CookingPizzaController* kitchen = CookingPizzaController::Instance.Get();
    if (!kitchen || !kitchen->startCleaning) return;
    // Dropped each frame, so a lifted finger or one outside the area leaves nothing to stamp.
    _newHolePosition.reset();
    if (_imageShowing) {
        _curTime += eng::Engine::Current().Time().DeltaTime();
        const float t = std::clamp(_curTime / _showingTime, 0.0f, 1.0f);
        // With a showing time of 1 s, 0.25 s into the fade gives 0.5 * 0.75 = 0.375.
        if (eng::Renderer* r = RendererOf(_dust)) r->GetMaterial().SetFloat("_Alpha", 0.5f * (1 - t));
        if (_curTime >= _showingTime) {
            _imageShown = true;
            _imageShowing = false;
            // The flags change before the event is raised, so listeners find the wipe finished and
            // the next `Update` returns at its top.
            kitchen->startCleaning = false;
            if (eng::Collider2D* area = _backgroundCollider.Get()) area->SetEnabled(false);
            OnStopCleaning.Raise();
        }
        return;
    }
    if (_imageShown) return;
    const eng::PointerState& pointer = eng::Input::Pointer();
    eng::Camera* main = eng::Camera::Main();
    if (!pointer.held || !main) return;
    const eng::Vector3 w = main->ScreenToWorldPoint({pointer.position.x, pointer.position.y, 0});
    const eng::Vector2 p{w.x, w.y};
    eng::Collider2D* area = _backgroundCollider.Get();
    // The hit must be the wipe area itself; if another collider is returned for the point, the
    // touch does not count.
    if (!area || eng::Physics2D::OverlapPoint(p) != area || !_screenRect.Contains(p)) return;
    // World to mask pixels: with a cover from x = -4 and 8 wide, a touch at x = 0 gives 4 * 100 /
    // 8 = 50, the middle column.
    _newHolePosition = eng::Vector2{(p.x - _screenRect.x) * _width / _screenRect.width,
                                    (p.y - _screenRect.y) * _height / _screenRect.height};
}

void MaskCamera::OnPostRender() {
    // Stops stamping once the fade begins; otherwise the threshold would be met again and
    // `ShowImage` would restart the timer.
    if (_imageShowing || _imageShown) return;
    const std::shared_ptr<eng::Texture2D>& target = mask();
    if (!target) return;
    if (_clearGl) {
        target->Fill(eng::Color32{0, 0, 0, 0});
        _clearGl = false;
    }
    if (!_newHolePosition) return;
    CutHole({static_cast<float>(_width), static_cast<float>(_height)}, *_newHolePosition);
    // 30 % of 100 x 75 is 2250 pixels.
    if (CleaningPercent() >= _percentToShow) ShowImage();
}

void MaskCamera::CutHole(eng::Vector2 /*imageSize*/, eng::Vector2 pos) {
    const std::shared_ptr<eng::Texture2D>& target = mask();
    if (!target || !_brush) return;
    // The brush shrinks by `_scale`: the 128-pixel fallback covers about 23.3 mask pixels. Half of
    // that is subtracted below to centre it on the finger.
    const float w = static_cast<float>(_brush->Width()) / _scale;
    const float h = static_cast<float>(_brush->Height()) / _scale;
    target->StampMaxAlpha(*_brush, {pos.x - w * 0.5f, pos.y - h * 0.5f, w, h}, eng::Color::Red());
}

float MaskCamera::CleaningPercent() const {
    const std::shared_ptr<eng::Texture2D>& target = mask();
    if (!target) return 0;
    // Even the faintest painted pixel counts in full. The divisor is the fixed 7500, so the target
    // must keep that size for the share to be right.
    return static_cast<float>(target->CountAlphaAtLeast(1)) / static_cast<float>(_width * _height);
}

void MaskCamera::ShowImage() {
    _imageShown = false;
    _imageShowing = true;
    _curTime = 0;
    eng::Log::Info("CafeCooking: the sauce is wiped free", kTag);
}

void MaskCamera::OnDestroy() {
    OnStopCleaning.Clear();
    // Cleared only if it still points here, so another camera that has registered since stays
    // reachable.
    if (Instance.Get() == this) Instance = {};
}

}  // namespace Pastelle::Controllers
