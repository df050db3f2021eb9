/*
 * Decides whether the banner view is on and where it sits. When a fade has cleared,
 * OnScreenBecameFullyVisible weighs the override and the scene rules and ends in InnerShow or
 * InnerHide. InnerShow does not touch the view: it registers with OrderedViewsManager, whose
 * OnVisibilityChanged call switches the view on, whereas InnerHide switches it off directly.
 * shouldVisible holds what is wanted and visibleNow what was carried out. Overrides last until the
 * screen next darkens or the rules are refreshed.
 */
#include "services/ads/BaseBannerLifecycle.h"

#include <typeinfo>

#include "engine/Engine.h"
#include "engine/platform/AdBannerComponent.h"
#include "framework/core/Utils.h"
#include "services/ServicesPlatform.h"
#include "services/ads/AdsManager.h"

namespace Quillo::ADS::Core {

namespace {
constexpr const char* kInitScene = "InitScene";
}

bool BaseBannerLifecycle::Equals(const BaseBannerLifecycle& other) const {
    return typeid(*this) == typeid(other);
}

bool BaseBannerLifecycle::IsVisibleOnScene(const std::string& /*scene_name*/) {
    return true;
}

eng::BannerPosition BaseBannerLifecycle::GetPositionOnScene(const std::string& /*scene_name*/) {
    return eng::BannerPosition::BottomCenter;
}

// The message is built by the caller before this test, so callers that join scene or position
// names check IsDebug themselves first to save the work.
void BaseBannerLifecycle::Debug(std::string_view message) const {
    if (!AdsManager::IsDebug()) return;
    AdsManager::LogDebug(std::string(LifecycleName()) + " " + std::string(message));
}

bool BaseBannerLifecycle::EnabledCheck() const {
    const BaseBannerLifecycle* current = AdsManager::smallBannerLifecycle();
    if (!current) {
        Debug("Show banner failed: Banner Lifecycle not initialized");
        return false;
    }
    // A lifecycle that has been replaced gets false without a log line, so it can no longer drive
    // the banner.
    if (current != this) return false;
    if (!AdsManager::IsAdsEnabled(AdTypeFlags::Small)) {
        Debug("Show banner failed: Banner manager is disabled");
        return false;
    }
    return true;
}

bool BaseBannerLifecycle::SceneHasOwnBanner() {
    return eng::Engine::Current().Scenes().FindComponent<eng::AdBannerComponent>(
               eng::FindScope::ActiveScene) != nullptr;
}

// The early returns leave the banner as it is; InnerHide runs only once the override and the scene
// rules have been weighed.
void BaseBannerLifecycle::OnScreenBecameFullyVisible() {
    if (SceneHasOwnBanner()) {
        Debug("Rules skipped: the scene shows a banner of its own");
        return;
    }
    if (!EnabledCheck()) return;
    if (!Utils::isEditor() && !ServicesPlatform::IsDeviceRun()) {
        Debug("Hidden because current runtime platform not supported!");
        return;
    }
    const std::string name = eng::Engine::Current().Scenes().ActiveSceneInfo().name;
    bool show = false;
    // An override beats the scene rules both ways: 1 shows the banner even in a scene that
    // IsVisibleOnScene refuses, and -1 hides it where the rules would allow it.
    if (overridedVisibleForScene == 1) {
        show = true;
    } else if (overridedVisibleForScene == -1) {
        Debug("Hidden because the behavior is overridden for the current one shown!");
    } else if (name != kInitScene && IsVisibleOnScene(name)) {
        show = true;
    } else if (AdsManager::IsDebug()) {
        Debug("Hidden because Scene " + name + " in black list!");
    }
    if (!show) {
        Debug("Hidden by Scene rulles");
        InnerHide();
        return;
    }
    const eng::BannerPosition position = overridedPositionForScene != eng::BannerPosition::Undefined
                                             ? overridedPositionForScene
                                             : GetPositionOnScene(name);
    if (AdsManager::IsDebug())
        Debug("Visible on Scene " + name + " with position " + eng::BannerPositionName(position));
    // The position is settled before InnerShow, so the banner does not appear in its old place
    // first. Without a view the manager is given the position instead.
    if (const auto& view = AdsManager::bannerView())
        view->SetPosition(position);
    else
        AdsManager::SetBannerPosition(position);
    InnerShow();
}

void BaseBannerLifecycle::OnScreenBeganToGetDark() {
    // An override lasts from the call until the next darkening of the screen.
    overridedVisibleForScene = 0;
    // Both overrides are cleared before the own-banner check, so they end with the scene even
    // where the rules are skipped.
    overridedPositionForScene = eng::BannerPosition::Undefined;
    if (SceneHasOwnBanner()) {
        Debug("Rules skipped: the scene shows a banner of its own");
        return;
    }
    const eng::BannerPosition position = GetPositionOnScreenFade();
    if (position == eng::BannerPosition::Undefined) {
        Debug("Hidden on creen began to get dark");
        InnerHide();
        return;
    }
    const auto& view = AdsManager::bannerView();
    // Reached only when a subclass returns a fade position. The view is switched on directly,
    // without InnerShow, so visibleNow and the place in the stack stay as they were.
    if (view && EnabledCheck()) {
        view->SetPosition(position);
        view->SetActive(true);
    }
}

void BaseBannerLifecycle::OnVisibilityChanged(bool visible) {
    // A banner that is not wanted ignores the stack, and a notice that repeats the present state
    // is dropped.
    if (!shouldVisible || visible == visibleNow) return;
    const auto& view = AdsManager::bannerView();
    if (visible) {
        if (!view) {
            // Nothing is on screen, so the banner does not count as shown: a later show (the set-up's
            // refresh) must still switch the view on.
            Debug("Show banner failed: Internal manager not initialzied");
            return;
        }
        visibleNow = true;
        view->SetActive(true);
        return;
    }
    // shouldVisible stays true, so the banner can return when the stack later reports it visible
    // again.
    visibleNow = false;
    Debug("Hidden because found view with higher order!");
    if (view) view->SetActive(false);
}

// Runs the same path as a cleared fade; with both overrides reset, the scene rules alone decide.
void BaseBannerLifecycle::RefreshForCurrentScene() {
    overridedVisibleForScene = 0;
    overridedPositionForScene = eng::BannerPosition::Undefined;
    Debug("Reset behaviour overrides");
    OnScreenBecameFullyVisible();
}

// Skips the scene rules and leaves the position unchanged. The stored 1 matters if
// OnScreenBecameFullyVisible runs before the next darkening.
void BaseBannerLifecycle::Show() {
    overridedVisibleForScene = 1;
    Debug("Override visibility for current scene: 1");
    InnerShow();
}

void BaseBannerLifecycle::Hide() {
    Debug("Hidden by API");
    overridedVisibleForScene = -1;
    Debug("Override visibility for current scene: -1");
    InnerHide();
}

// Only stores the position: the view moves when OnScreenBecameFullyVisible next runs, and a
// darkening or refresh before that discards it.
void BaseBannerLifecycle::OverridePositionForCurrentScene(eng::BannerPosition position) {
    overridedPositionForScene = position;
    if (AdsManager::IsDebug())
        Debug(std::string("Override position for current scene: ") + eng::BannerPositionName(position));
}

void BaseBannerLifecycle::InnerShow() {
    // Must be set before AddView, because OnVisibilityChanged ignores every notice while it is
    // false. It stays set when the check below fails, so the wish is kept.
    shouldVisible = true;
    if (!EnabledCheck()) {
        Debug("Hidden because internal manager is disabled!");
        return;
    }
    // Not on screen yet: registered afresh, so that the stack tells this view its visibility again.
    if (!visibleNow) OrderedViewsManager::RemoveView(this);
    OrderedViewsManager::AddView(this, GetVisibleOrder());
}

void BaseBannerLifecycle::InnerHide() {
    // Both flags fall before RemoveView, so a visibility notice sent during the removal returns at
    // once.
    visibleNow = false;
    shouldVisible = false;
    OrderedViewsManager::RemoveView(this);
    if (const auto& view = AdsManager::bannerView()) view->SetActive(false);
}

void BaseBannerLifecycle::OnDestroy() {
    ServiceFade::RemoveReceiver(this);
    OrderedViewsManager::RemoveView(this);
}

}  // namespace Quillo::ADS::Core
