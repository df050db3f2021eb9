/*
 * Polls reachability through a repeating call that lives from OnEnable to OnDisable; its handle
 * also tells OnPointerDown whether the component is at work.
 */
#include "framework/versioncheck/NoInternetPlug.h"

#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/QuilloSettings.h"

namespace Quillo {

namespace {
bool Online() {
    return eng::Engine::Current().App().facts.reachability != eng::NetworkReachability::NotReachable;
}
}  // namespace

void NoInternetPlug::OnEnable() {
    // Returning here leaves action empty, so presses are ignored too.
    if (forAssetBundlesOnly && !QuilloSettings::AllowedAssetBundles()) return;
    // Sets the plug at once instead of waiting for the first repeat.
    Refresh();
    action = DelayedCallHandler::InvokeRepeating(this, eng::Bind(this, &NoInternetPlug::Refresh), 1.0f);
}

void NoInternetPlug::OnDisable() {
    if (action) CoroutineHandler::Stop(action);
    // Cleared so that a press after disabling does nothing.
    action = {};
}

void NoInternetPlug::Refresh() {
    if (eng::GameObject* p = plug.Get()) p->SetActive(!Online());
}

void NoInternetPlug::OnPointerDown(eng::PointerEventData& /*eventData*/) {
    if (!action || Online()) return;
    if (eng::EventSystem* events = eng::EventSystem::Current()) events->SetSelectedGameObject(&gameObject());
}

}  // namespace Quillo
