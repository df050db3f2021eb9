/*
 * Registers the ad banner component by name, with its size and position as plain integer fields.
 */
#include "engine/platform/AdBannerComponent.h"

#include "engine/reflect/Registry.h"

namespace eng {

void RegisterPlatformTypes(Registry& registry) {
    registry.Add<AdBannerComponent>("AdBannerComponent")
        .Field("size", &AdBannerComponent::size)
        .Field("position", &AdBannerComponent::position);
}

}  // namespace eng
