#pragma once
// A paint-to-reveal surface: the sprite's picture is copied into pixels of its own, every pixel made
// transparent (or the start alpha), and while the child drags a finger the pixels under it become
// opaque again, so the picture shows where the child painted. When a share of the pixels has been
// painted it is finished: its box collider goes off and OnPaintingFinishedEvent is raised. Paints
// only while its object's 2D collider is enabled; the scene's controller switches it on and off.
//
// Texture positions are pixels, x left to right, y bottom to top; the pointer is read anywhere on
// the screen through the main camera. A position of exactly (0, 0) stands for "no line start".
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Collider2D;
class Registry;
class SpriteRenderer;
class Texture2D;
}  // namespace eng

class PaintingAlpha : public eng::Component {
public:
    using OnElementsFound = eng::Delegate<>;

    // Scene data fields (the defaults apply to a surface added at run time).
    int _paintingRadius = 30;            // brush radius in texture pixels, 1 to 100
    float _alfaPercentForFinish = 0.2f;  // share of all pixels painted before it is finished, 0.01 to 1
    float _startImageAlfa = 0;           // alpha every pixel of the copy starts with, 0 to 1

    // Raised when the painted share is exceeded (at the walk step that first sees it).
    eng::Event<> OnPaintingFinishedEvent;

    void Start() override;
    void Update() override;

    // Every pixel opaque, colours kept; the painted count stays as it is.
    void FillAllTexture();

    // The painted copy (none before the start step, or when the sprite had no pixels to copy).
    const std::shared_ptr<eng::Texture2D>& PaintedTexture() const { return _texture; }
    int PaintedPixels() const { return _currentCountPixels; }
    int PixelCount() const { return _countPixels; }
    // The pointer's texture position for a screen point (pixels as floats, rounded).
    eng::Vector2 TexturePositionOf(eng::Vector2 screen) const;
    // The surface's world bounds as last computed (left, bottom, width, height).
    eng::Rect WorldBounds() const { return {_left, _bottom, _right - _left, _top - _bottom}; }

private:
    void SetUpCopy();
    void ComputeWorldBounds();
    void Paint(eng::Vector2 screen);
    // Disc at the start, then the walk towards `to` with an outline at every step.
    void DrawLine(eng::Vector2 from, eng::Vector2 to);
    void DrawDisc(float cx, float cy, int r);
    void DrawCircleOutline(int cx, int cy, int r);
    void PaintPixel(int x, int y) {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return;
        eng::Color32& p = _pixels[y * _width + x];
        if (p.a == 255) return;
        p.a = 255;
        ++_currentCountPixels;
    }
    bool ShareExceeded() const {
        return static_cast<float>(_currentCountPixels) >
               _alfaPercentForFinish * static_cast<float>(_countPixels);
    }
    void Finish();

    eng::SpriteRenderer* _spriteRenderer = nullptr;
    std::shared_ptr<eng::Texture2D> _texture;
    eng::Color32* _pixels = nullptr;  // the copy's own buffer, written in place
    int _width = 0, _height = 0;
    eng::Vector2 _currentMouseClickPosition{0, 0};
    eng::Vector2 _previousMouseClickPosition{0, 0};
    float _left = 0, _right = 0, _top = 0, _bottom = 0;
    int _currentCountPixels = 0;
    int _countPixels = 0;
};

namespace Quillo {
// Lists the surface and its settings by the names scene data uses.
void RegisterPaintingTypes(eng::Registry& registry);
}  // namespace Quillo
