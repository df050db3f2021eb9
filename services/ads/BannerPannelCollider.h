#pragma once
// Fits its object's 2D box collider over the banner's area, with a margin, so that taps on the banner
// do not reach the scene's colliders below it.
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "services/ads/BannerListener.h"

namespace Quillo::ADS::Core {

class BannerPannelCollider : public BannerListener {
public:
    // A fraction of the banner's height added to both extents.
    float margin = 0.2f;
    eng::Ref<eng::BoxCollider2D> collider2d;  // the object's own; found when created
    eng::Ref<eng::Camera> mainCamera;         // found when created

    void BannerUpdated(eng::Vector2 size, eng::Vector2 anchor) override;

protected:
    void Awake() override;
};

}  // namespace Quillo::ADS::Core
