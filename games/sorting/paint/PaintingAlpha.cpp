/*
 * Lets the pointer paint over a sprite with a round brush until enough of it is covered. Start
 * replaces the sprite's texture with a copy of its own at one uniform alpha, and without that copy
 * Update does nothing. While the pointer is pressed, its screen position is turned into a texel
 * position, and a line of brush marks joins it to the one of the frame before. Painted texels show
 * only after the texture's Apply, so each drawing path ends with one.
 */
#include "games/sorting/paint/PaintingAlpha.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// Settings out of their range are logged and brought into it.
template <class T>
T InRange(T value, T lo, T hi, const char* field, const std::string& object) {
    if (value >= lo && value <= hi) return value;
    const T kept = std::clamp(value, lo, hi);
    eng::Log::Warning("PaintingAlpha on '" + object + "': " + field + " " + std::to_string(value) +
                      " is out of range, " + std::to_string(kept) + " is used");
    return kept;
}

}  // namespace

void PaintingAlpha::Start() {
    const std::string& name = gameObject().Name();
    // The settings are corrected before SetUpCopy, which already uses the starting alpha; a radius
    // of 250, for example, becomes 100.
    _paintingRadius = InRange(_paintingRadius, 1, 100, "_paintingRadius", name);
    _alfaPercentForFinish = InRange(_alfaPercentForFinish, 0.01f, 1.0f, "_alfaPercentForFinish", name);
    _startImageAlfa = InRange(_startImageAlfa, 0.0f, 1.0f, "_startImageAlfa", name);
    if (!GetComponent<eng::Collider2D>())
        eng::Log::Error("PaintingAlpha on '" + name + "' has no 2D collider: it never paints");
    SetUpCopy();
}

void PaintingAlpha::SetUpCopy() {
    _spriteRenderer = GetComponent<eng::SpriteRenderer>();
    const std::shared_ptr<eng::Sprite> source =
        _spriteRenderer ? _spriteRenderer->GetSprite() : std::shared_ptr<eng::Sprite>();
    const std::shared_ptr<eng::Texture2D> sourceTexture = source ? source->Texture() : nullptr;
    if (!sourceTexture || !sourceTexture->IsReadable() || sourceTexture->Width() <= 0 ||
        sourceTexture->Height() <= 0) {
        eng::Log::Error("PaintingAlpha on '" + gameObject().Name() +
                        "': its sprite has no readable pixels to copy; the surface stays as it is");
        // _texture is still null on this way out, and both Update and FillAllTexture return on
        // that.
        return;
    }
    _width = sourceTexture->Width();
    _height = sourceTexture->Height();
    _texture = eng::Texture2D::Create(
        {.width = _width, .height = _height, .name = source->Name() + " (painted)", .readable = true});
    _texture->SetPixels32(0, 0, _width, _height, sourceTexture->Pixels32());
    _pixels = _texture->Data();

    // The pivot is read in pixels but passed on as a fraction: 100 on a width of 200 gives 0.5.
    // The new sprite spans the whole texture at the default pixels per unit, so the source has to
    // do the same to keep its size and place.
    const eng::Vector2 pivot = source->Pivot();
    auto sprite = eng::Sprite::Create(
        _texture, {0, 0, static_cast<float>(_width), static_cast<float>(_height)},
        {pivot.x / static_cast<float>(_width), pivot.y / static_cast<float>(_height)},
        eng::kDefaultPixelsPerUnit, source->Name());
    _spriteRenderer->SetSprite(std::move(sprite));

    const auto alpha = static_cast<std::uint8_t>(std::clamp(eng::math::RoundToInt(_startImageAlfa * 255), 0, 255));
    _countPixels = _width * _height;
    // Only the alpha is replaced, the colours stay; a start of 0.2 gives 51 on each texel,
    // whatever alpha the source had there.
    for (int i = 0; i < _countPixels; ++i) _pixels[i].a = alpha;
    _texture->Apply();
    ComputeWorldBounds();
}

void PaintingAlpha::ComputeWorldBounds() {
    if (!_spriteRenderer || !_spriteRenderer->GetSprite()) return;
    const eng::Sprite& sprite = *_spriteRenderer->GetSprite();
    const eng::Vector2 pivot = sprite.Pivot();
    const float ppu = sprite.PixelsPerUnit();
    const eng::Rect rect = sprite.TextureRect();
    const eng::Vector3 p = transform().Position();
    const eng::Vector3 s = transform().LossyScale();
    // With a width of 200, a pivot at 100, 100 pixels per unit and scale 1, a surface at x = 5
    // reaches from 4 to 6. Rotation is left out here because TexturePositionOf turns the pointer
    // back instead.
    _left = p.x - pivot.x / ppu * s.x;
    _right = p.x + (rect.width - pivot.x) / ppu * s.x;
    _top = p.y + (rect.height - pivot.y) / ppu * s.y;
    _bottom = p.y - pivot.y / ppu * s.y;
}

eng::Vector2 PaintingAlpha::TexturePositionOf(eng::Vector2 screen) const {
    const eng::Camera* camera = eng::Camera::Main();
    // Equal edges would divide by zero below; DrawLine takes the {0, 0} returned here as no
    // starting point.
    if (!camera || _right == _left || _top == _bottom) return {0, 0};
    const eng::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Turned back about the surface's position by its rotation about z (pi as 3.14, as designed).
    const eng::Vector3 at = transform().Position();
    const float a = -transform().EulerAngles().z * 3.14f / 180.0f;
    const float dx = world.x - at.x, dy = world.y - at.y;
    const float x = at.x + dx * std::cos(a) - dy * std::sin(a);
    const float y = at.y + dx * std::sin(a) + dy * std::cos(a);
    // For edges at 4 and 6 and a width of 200, x = 5 gives 100 - 1 = 99. The left edge itself
    // gives -1, so a result can lie outside the texture.
    return {static_cast<float>(eng::math::RoundToInt((x - _left) * static_cast<float>(_width) / (_right - _left)) - 1),
            static_cast<float>(eng::math::RoundToInt((y - _bottom) * static_cast<float>(_height) / (_top - _bottom)) - 1)};
}

void PaintingAlpha::Update() {
    if (!_texture) return;
    const eng::Collider2D* collider = GetComponent<eng::Collider2D>();
    if (!collider || !collider->Enabled()) return;
    if (!eng::Camera::Main()) return;  // no view to read the pointer through
    const eng::PointerState& pointer = eng::Input::Pointer();
    if (pointer.down) {
        ComputeWorldBounds();  // the surface may have moved since the last stroke
        // Paint computes the same position again, so a fresh press has equal ends and leaves a
        // single disc, with no line from the last stroke.
        _previousMouseClickPosition = TexturePositionOf(pointer.position);
        Paint(pointer.position);
    } else if (pointer.held) {
        _previousMouseClickPosition = _currentMouseClickPosition;
        Paint(pointer.position);
    } else if (pointer.up) {
        _previousMouseClickPosition = {0, 0};
    }
}

void PaintingAlpha::Paint(eng::Vector2 screen) {
    // Stored before the range check, so a held pointer that leaves the surface and returns is
    // joined from its last outside position. With a radius of 10 and a width of 200, x from -10 to
    // 210 passes, since the brush can still touch the edge.
    _currentMouseClickPosition = TexturePositionOf(screen);
    const float r = static_cast<float>(_paintingRadius);
    const eng::Vector2 c = _currentMouseClickPosition;
    if (c.x < -r || c.y < -r || c.x > static_cast<float>(_width) + r || c.y > static_cast<float>(_height) + r)
        return;
    DrawLine(_previousMouseClickPosition, _currentMouseClickPosition);
}

void PaintingAlpha::DrawLine(eng::Vector2 from, eng::Vector2 to) {
    if (from.x == 0 && from.y == 0) return;
    DrawDisc(from.x, from.y, _paintingRadius);
    // A press without movement ends here, so the painted share is checked only once the pointer
    // moves.
    if (from.x == to.x && from.y == to.y) return;

    const int toX = static_cast<int>(to.x), toY = static_cast<int>(to.y);
    const int dx = static_cast<int>(std::fabs(to.x - from.x)), dy = static_cast<int>(std::fabs(to.y - from.y));
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int err = dx - dy;
    int x = static_cast<int>(from.x), y = static_cast<int>(from.y);
    for (;;) {
        // Reached once at the finger on both axes: the line never runs on past it.
        const bool reachedX = sx > 0 ? x >= toX : x <= toX;
        const bool reachedY = sy > 0 ? y >= toY : y <= toY;
        // The end point gets no outline of its own; in the next held frame it is the start and
        // receives the filled disc.
        if (reachedX && reachedY) break;
        if (ShareExceeded()) {
            Finish();
            // Finish has already applied the texture, so the Apply after the loop is not needed on
            // this path.
            return;
        }
        DrawCircleOutline(x, y, _paintingRadius);
        // Each pass moves along one axis only. From (10, 10) to (13, 11), err starts at 3 - 1 = 2
        // and goes 1, 0, -1 while x climbs to 13; then -2 is not above -1, so y moves to 11 and
        // the loop ends.
        if (2 * err > -dy) {
            err -= dy;
            x += sx;
        } else if (2 * err < dx) {
            err += dx;
            y += sy;
        }
    }
    _texture->Apply();
}

void PaintingAlpha::DrawDisc(float cx, float cy, int r) {
    // The lower corner is held at 0 and the loops stop at the texture's size, so a disc over the
    // edge is cut off. The upper bounds are exclusive: centre 10 with radius 2 tries columns 8 to
    // 11.
    const int x0 = std::max(static_cast<int>(cx) - r, 0), y0 = std::max(static_cast<int>(cy) - r, 0);
    const float r2 = static_cast<float>(r * r);
    for (int i = x0; static_cast<float>(i) < cx + static_cast<float>(r) && i < _width; ++i) {
        const float di = static_cast<float>(i) - cx;
        for (int j = y0; static_cast<float>(j) < cy + static_cast<float>(r) && j < _height; ++j) {
            const float dj = static_cast<float>(j) - cy;
            if (di * di + dj * dj <= r2) PaintPixel(i, j);
        }
    }
    _texture->Apply();
}

void PaintingAlpha::DrawCircleOutline(int cx, int cy, int r) {
    if (r < 0) return;
    int x = 0, y = r, delta = 1 - 2 * r;
    while (y >= 0) {
        PaintPixel(cx + x, cy + y);
        PaintPixel(cx + x, cy - y);
        PaintPixel(cx - x, cy + y);
        PaintPixel(cx - x, cy - y);
        // The sign of delta picks the next texel of the quarter arc: sideways, down or diagonal.
        // Radius 1 goes from (0, 1) with delta -1 to (1, 1) with 2 and (1, 0) with 3, and
        // mirroring makes these the eight texels around the centre.
        if (delta < 0 && 2 * (delta + y) - 1 <= 0) {
            ++x;
            delta += 2 * x + 1;
        } else if (delta > 0 && 2 * (delta - x) - 1 > 0) {
            --y;
            delta += 1 - 2 * y;
        } else {
            ++x;
            delta += 2 * (x - y);
            --y;
        }
    }
}

void PaintingAlpha::Finish() {
    // Update ignores a disabled collider, so the box is switched off before the listeners hear of
    // the end.
    if (auto* box = GetComponent<eng::BoxCollider2D>()) box->SetEnabled(false);
    // What the last steps painted shows too, not only what the last disc applied.
    _texture->Apply();
    OnPaintingFinishedEvent.Raise();
}

void PaintingAlpha::FillAllTexture() {
    if (!_texture) return;
    // This reveals the surface without ending the painting: the collider stays as it is and no
    // event is raised.
    for (int i = 0; i < _countPixels; ++i) _pixels[i].a = 255;
    _texture->Apply();
}

namespace Quillo {

void RegisterPaintingTypes(eng::Registry& registry) {
    // Values are not checked here, as Start brings all three into range.
    registry.Add<PaintingAlpha>("PaintingAlpha")
        .Field("_paintingRadius", &PaintingAlpha::_paintingRadius)
        .Field("_alfaPercentForFinish", &PaintingAlpha::_alfaPercentForFinish)
        .Field("_startImageAlfa", &PaintingAlpha::_startImageAlfa);
}

}  // namespace Quillo
