#pragma once
// The banner rules: when the one banner view shows, where it sits and when it hides. A lifecycle is told
// by the screen fade when the screen begins to darken and when it has cleared, and it takes part in the
// ordered overlay stack with the lowest possible order, so that any other overlay, and any full-screen
// ad, hides the banner. It is a component on the service root, so the stack holds it by handle.
#include <climits>
#include <string>
#include <string_view>

#include "engine/platform/AdSdk.h"
#include "engine/scene/Component.h"
#include "framework/screen/OrderedViewsManager.h"
#include "framework/screen/ServiceFade.h"

namespace Quillo::ADS::Core {

class BaseBannerLifecycle : public eng::Component, public IFadeCallbackReceiver, public IOrderedView {
public:
    // Visibility override for the current scene: 0 none, 1 shown, -1 hidden.
    int overridedVisibleForScene = 0;
    // Position override for the current scene; Undefined means none.
    eng::BannerPosition overridedPositionForScene = eng::BannerPosition::Undefined;
    // The lifecycle has switched the banner view on.
    bool visibleNow = false;
    // The rules want the banner shown.
    bool shouldVisible = false;

    // Lifecycles of the same run-time type are equal.
    virtual bool Equals(const BaseBannerLifecycle& other) const;
    // The type's name in log lines.
    virtual const char* LifecycleName() const = 0;

    // Fade receiver: clears the overrides and hides the banner.
    void OnScreenBeganToGetDark() override;
    // Fade receiver: applies the scene rules to the active scene.
    void OnScreenBecameFullyVisible() override;
    // Ordered view: switches the banner view with the stack.
    void OnVisibilityChanged(bool visible) override;

    virtual bool IsVisibleOnScene(const std::string& scene_name);
    virtual int GetVisibleOrder() { return INT_MIN; }
    virtual eng::BannerPosition GetPositionOnScene(const std::string& scene_name);
    // Undefined: hidden while the screen is dark.
    virtual eng::BannerPosition GetPositionOnScreenFade() { return eng::BannerPosition::Undefined; }

    // Clears both overrides, then the scene rules.
    void RefreshForCurrentScene();
    // Shown (Show) or hidden (Hide) for the rest of the current scene.
    void Show();
    void Hide();
    void OverridePositionForCurrentScene(eng::BannerPosition position);
    bool IsVisible() const { return visibleNow; }

protected:
    void OnDestroy() override;
    // "Ads ► " + the type's name + " " + the message, in the SDK's debug mode.
    void Debug(std::string_view message) const;
    // The lifecycle may drive the banner: it is the current one and the Small kind is enabled.
    bool EnabledCheck() const;
    void InnerShow();
    void InnerHide();
    // The active scene holds the ad SDK's own banner component (the rules then leave it alone).
    static bool SceneHasOwnBanner();
};

}  // namespace Quillo::ADS::Core
