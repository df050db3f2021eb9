#pragma once
// The sauce wipe of the pizza kitchen: a camera that draws no layer into its own kept 100 x 75 target
// (the mask). While the kitchen lets the sauce be wiped, each frame the finger rubs the wipe area the
// brush is stamped into the mask where the finger is, after the camera has drawn; the sauce cover
// shows the mask. When 30 % of the mask is painted the cover fades (its "_Alpha" from 0.5 to 0 over
// 1 s, scaled), the kitchen's flag is cleared, the area's collider switched off and `OnStopCleaning`
// raised once.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {
class Camera;
}

namespace Pastelle::Controllers {

class MaskCamera : public eng::Component {
public:
    // The component of the current scene; none once it is gone.
    static inline eng::Ref<MaskCamera> Instance;

    eng::Event<> OnStopCleaning;

    // Scene data.
    eng::Ref<eng::GameObject> _dust;  // the sauce cover; its renderer's material has "_Alpha"
    // The brush: a readable sprite by name, whose picture (its texture) is the brush and gives its size.
    std::string _eraserMaterial;
    eng::Ref<eng::Collider2D> _backgroundCollider;  // where rubbing counts

    static constexpr int _width = 100;
    static constexpr int _height = 75;
    static constexpr float _percentToShow = 0.3f;
    static constexpr float _showingTime = 1;
    static constexpr float _scale = 5.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPostRender() override;
    void OnDestroy() override;

    // Starts the fade-out.
    void ShowImage();
    // Paints the brush at a mask position (pixels, 0..100 across and 0..75 up) into the mask.
    void CutHole(eng::Vector2 imageSize, eng::Vector2 imageLocalPosition);
    // The share of the mask's pixels that are not clear.
    float CleaningPercent() const;

    bool imageShown() const { return _imageShown; }
    bool imageShowing() const { return _imageShowing; }
    // The cover's rectangle in world units: minimum corner and size.
    const eng::Rect& screenRect() const { return _screenRect; }
    const std::shared_ptr<eng::Texture2D>& mask() const;

private:
    eng::Rect _screenRect{};
    std::optional<eng::Vector2> _newHolePosition;
    bool _imageShown = false;
    bool _imageShowing = false;
    bool _clearGl = true;
    float _curTime = 0;
    bool _subscribed = false;
    std::shared_ptr<eng::Texture2D> _brush;  // shared with the sprite library
    eng::Ref<eng::Camera> _camera;
};

}  // namespace Pastelle::Controllers
