#pragma once
// The ad SDK's own banner component: a scene that holds one shows a banner of its own, and the game's
// banner rules leave that scene alone. The stand-in draws nothing for it.
#include "engine/platform/AdSdk.h"
#include "engine/scene/Component.h"

namespace eng {

class Registry;

class AdBannerComponent : public Component {
public:
    int size = static_cast<int>(BannerSize::Banner);                // a BannerSize value
    int position = static_cast<int>(BannerPosition::BottomCenter);  // a BannerPosition value
};

// Registers the platform's component types ("AdBannerComponent").
void RegisterPlatformTypes(Registry& registry);

}  // namespace eng
