/*
 * Counts quick taps on a target and, once a run is long enough, swaps the current scene for a bare
 * one that asks for an access code. UI clicks and collider presses both end in CountClick, which
 * calls ShowAccessWindow; the gate receives ShowWindow as its callback, and that opens the menu
 * with the name of the scene to return to. The set-up functions at the end register the types, one
 * menu extension and two store reloads.
 */
#include "framework/devmenu/HiddenInformation.h"

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/Utils.h"
#include "framework/devmenu/HiddenMenuExtension.h"
#include "framework/devmenu/HiddenWindow.h"
#include "framework/devmenu/StoreReloads.h"
#include "framework/devmenu/TestHelper.h"
#include "framework/localization/Languages.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/core/AdsInterop.h"

namespace Quillo {

std::string HiddenInformation::passValue() {
    return QuilloSettings::settings().hidden_menu_access_code;
}

void HiddenInformation::Click(eng::PointerEventData&) {
    CountClick();
}

void HiddenInformation::OnMouseDown() {
    CountClick();
}

// The first tap of a run starts the timer and later taps do not extend it. The limit must be
// exceeded, not just reached: with 5, taps one to five return early and the sixth opens the gate.
void HiddenInformation::CountClick() {
    if (!active) return;
    // Game time, so that a paused game does not end the run.
    if (clicksInRow == 0) Invoke("ClearCountClicks", kClickRunSeconds);
    ++clicksInRow;
    const int needed = Utils::isEditor() ? kClicksToOpenInEditor : kClicksToOpen;
    if (clicksInRow <= needed) return;
    // Drops the pending ClearCountClicks, which would otherwise fire during a later run and cut
    // its count short.
    CancelInvoke();
    clicksInRow = 0;
    ShowAccessWindow();
}

void HiddenInformation::ClearCountClicks() {
    clicksInRow = 0;
}

void HiddenInformation::ShowAccessWindow() {
    if (const auto left = AccessGateWindow::LockTimeLeft()) {
        eng::Log::Warning("HiddenInformation: the access gate is shut for another " +
                          std::to_string(left->count()) + " s after too many wrong codes");
        return;
    }
    eng::SceneManager& scenes = eng::Engine::Current().Scenes();
    // Read before the new scene becomes active; afterwards the active scene would be "HiddenMenu"
    // and the way back would be lost.
    const std::string left = scenes.ActiveSceneInfo().name;
    eng::Scene* menu = scenes.CreateScene("HiddenMenu");
    // The current scene is still active and loaded here, so a failed creation leaves the player
    // where they were.
    if (!menu) return;  // logged
    scenes.SetActiveScene(menu);
    if (!left.empty()) scenes.UnloadSceneAsync(left);

    // Parentless objects now join the menu scene.
    eng::GameObject* cameraObject = eng::GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<eng::AudioListener>();
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = kCameraColor.ToColor();

    // The window is never opened without the code, not even where a development editor is reported.
    auto gate = std::make_shared<AccessWindow>(passValue(), &HiddenInformation::ShowWindow, left, true);
    // The local pointer ends with this function, so the gate's lifetime is tied to its object
    // instead.
    CanvasConstructor::KeepWithObject(gate);
}

void HiddenInformation::ShowWindow(const std::string& backToSceneName) {
    HiddenWindow::Open(backToSceneName);
}

void HiddenInformation::ResetForNewRun() {
    onCreateGUI.Clear();
    isOpened = false;
    TestHelper::onAudioShouldFollowTimeScale.Clear();
}

void RegisterHiddenMenuTypes(eng::Registry& registry) {
    registry.Add<HiddenInformation>("HiddenInformation", {.fullName = "Quillo.HiddenInformation"})
        .Base<PointerClickBase>()
        .Field("active", &HiddenInformation::active)
        .Field("clicksInRow", &HiddenInformation::clicksInRow)
        .Method("ClearCountClicks", &HiddenInformation::ClearCountClicks);
    registry.Add<HiddenInformation::TestHelper>("HiddenInformation.TestHelper",
                                                {.fullName = "Quillo.HiddenInformation.TestHelper"});
}

void InstallHiddenMenu() {
    // The two names form the key, so running this set-up again replaces the entry instead of
    // adding a second one.
    HiddenMenuExtensions::Declare({HiddenMenuExtension::Utility, 0}, "Quillo.QuilloSettings",
                                  "AddUnlockProgressToHiddenMenu",
                                  ControlsExtension(&QuilloSettings::AddUnlockProgressToHiddenMenu));
    StoreReloads::Register("AdsInterop", &ADS::Core::AdsInterop::ReloadStored);
    // The language as a first launch would choose it (once the localization has started).
    StoreReloads::Register("Languages", [] {
        if (LocalizationManager::storage()) Languages::SetLanguage(Languages::DetectLanguage(true));
    });
}

}  // namespace Quillo
