#pragma once
// The ad layer's default banner lifecycle. A new lifecycle takes over from its predecessor: the state
// and the fade registration pass to it, and it becomes the ad manager's current lifecycle.
#include "services/ads/BaseBannerLifecycle.h"

namespace Quillo::ADS::Core {

class SmallBannerAdLifecycle : public BaseBannerLifecycle {
public:
    const char* LifecycleName() const override { return "SmallBannerAdLifecycle"; }

    // Makes a lifecycle of type T on the service root that takes over from `predecessor` (none: a
    // fresh one, which still becomes the current lifecycle).
    template <class T>
    static T* Create(BaseBannerLifecycle* predecessor);
    // The same with the ad manager's current lifecycle as predecessor.
    template <class T>
    static T* Create();

protected:
    // What the constructor of a lifecycle does once the component exists.
    void TakeOver(BaseBannerLifecycle* predecessor);
};

}  // namespace Quillo::ADS::Core

#include "framework/core/ServiceContainer.h"
#include "services/ads/AdsManager.h"

namespace Quillo::ADS::Core {

template <class T>
T* SmallBannerAdLifecycle::Create(BaseBannerLifecycle* predecessor) {
    T* lifecycle = ServiceContainer::AddComponent<T>();
    lifecycle->TakeOver(predecessor);
    return lifecycle;
}

template <class T>
T* SmallBannerAdLifecycle::Create() {
    return Create<T>(AdsManager::smallBannerLifecycle());
}

}  // namespace Quillo::ADS::Core
