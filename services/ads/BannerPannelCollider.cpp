/*
 * Converts the banner's pixel size to world units through the camera, moves the object to the
 * banner's anchor point and shapes its box collider around the banner from there.
 */
#include "services/ads/BannerPannelCollider.h"

#include "engine/scene/GameObject.h"
#include "framework/widgets/GetScreen.h"

namespace Quillo::ADS::Core {

void BannerPannelCollider::Awake() {
    if (!collider2d) collider2d = gameObject().GetComponent<eng::BoxCollider2D>();
    if (!mainCamera) mainCamera = GetScreen::FindCamera();
}

void BannerPannelCollider::BannerUpdated(eng::Vector2 size, eng::Vector2 anchor) {
    eng::BoxCollider2D* box = collider2d.Get();
    if (!box) return;
    // Without a camera these stay zero, and the box collapses to zero size at the world origin.
    eng::Vector2 world{0, 0}, point{0, 0};
    if (const eng::Camera* camera = mainCamera.Get()) {
        const eng::Vector3 corner = camera->ScreenToWorldPoint({size.x, size.y, 0});
        // Subtracting the world point of pixel (0, 0) leaves a pure extent, whatever the camera's
        // position.
        const eng::Vector3 origin = camera->ScreenToWorldPoint({0, 0, 0});
        world = {corner.x - origin.x, corner.y - origin.y};
        const eng::Vector3 at =
            camera->ScreenToWorldPoint({anchor.x * static_cast<float>(camera->PixelWidth()),
                                        anchor.y * static_cast<float>(camera->PixelHeight()), 0});
        point = {at.x, at.y};
    }
    const float w = world.x, h = world.y;
    box->size = {w + h * margin, h + h * margin};
    // The object stands on the anchor point, so the box centre moves inward by half the extent:
    // anchor {0.5, 1} gives {0, -h/2} and {0, 0} gives {w/2, h/2}.
    box->offset = {w / 2 * (1 - 2 * anchor.x), h / 2 * (1 - 2 * anchor.y)};
    gameObject().transform().SetPosition({point.x, point.y, 0});
}

}  // namespace Quillo::ADS::Core
