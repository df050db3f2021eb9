#pragma once
// The root of the cafe family's scene components: caches the main camera when created, then runs
// the subclass's own creation and first-frame set-up.
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace Pastelle::Common {

class AMonoScript : public eng::Component {
public:
    void Awake() override;
    void Start() override;

protected:
    virtual void InitAwake() = 0;
    virtual void InitStart() = 0;

    // The scene's main camera (held as a handle; none in a scene without one).
    eng::Ref<eng::Camera> mainCamera;
};

}  // namespace Pastelle::Common
