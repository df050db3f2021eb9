#pragma once
// The hidden developer menu's window: facts about the build and the device, the fixed controls ("Rate
// app", "Test Helper", "Clear data", "Close") and what the game's layers declare as menu extensions. It
// is built over six frames by a routine on the persistent routine host, under a "Loading" overlay.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "framework/devmenu/CanvasConstructor.h"
#include "framework/devmenu/HiddenInformation.h"
#include "framework/devmenu/HiddenMenuExtension.h"

namespace Quillo {

class HiddenInformation::HiddenWindow : public CanvasConstructor {
public:
    static constexpr float rightScrollOffset = 25;         // width of the scrollbar strip
    static constexpr float singleControllLineHeight = 70;  // height of one control line
    static constexpr const char* kFrameworkVersion = "7.6.0";

    // One gathered extension.
    struct Extension {
        HiddenMenuExtension type = HiddenMenuExtension::BuildInfo;
        int priority = 0;
        ExtensionMethod method;
        std::string className;
        std::string functionName;

        // Logs "Hidden menu attach <kind> extension failed. Target: <class>.<function>" with the
        // failure as its cause.
        void LogAttachFailed(const std::exception_ptr& failure) const;
    };

    // Builds on a new simple canvas / on the given canvas, and begins the build routine. The window
    // lives as long as its window object.
    static std::shared_ptr<HiddenWindow> Open(std::string backToSceneName);
    static std::shared_ptr<HiddenWindow> Open(std::string backToSceneName, eng::RectTransform* canvasRect);

    HiddenWindow(std::string backToSceneName, eng::RectTransform* canvasRect);

    std::string backToSceneName;
    float safeAreaTopOffset = 0;  // canvas units
    eng::Ref<eng::RectTransform> mainContentTran;
    eng::Ref<eng::RectTransform> loadProgressRect;  // none once the build is over
    eng::Ref<eng::ScrollRect> mainScrollRect;
    std::vector<Extension> extensions;  // highest priority first

    // Gathers the declared extensions, highest priority first (equal priorities in declaration order).
    void FindExtensions();
    // Calls the extensions of one kind in list order; one that fails is logged and skipped. Returns
    // how many ran without failure. A GUIBlock extension moves `height` on only when it succeeds.
    int AttachExtensions(HiddenMenuExtension type, std::string& text);
    int AttachExtensions(HiddenMenuExtension type, eng::RectTransform& target);
    int AttachExtensions(HiddenMenuExtension type, eng::RectTransform& content, float& height);
    int AttachExtensions(HiddenMenuExtension type);

    // Button actions. "Rate app" opens the store link the store layer installs
    // (WarningPanel::applicationMarketUrl); without one it only logs a warning.
    void OpenRateAppURL();
    void ToggleTestHelper(ChangeToggle& toggle, bool isOn);
    // Asks for confirmation; "Delete" then deletes every stored setting and reloads the stores.
    void ClearData();
    void CloseWindow();

    // Build parts; each takes the height it starts at and returns the height it took (the blocks:
    // the height below them).
    float AddProjectInfo(float h);
    float AddControlLines(float h);
    float AddControlBlocks(float h);

private:
    static eng::Co BuildSteps(std::weak_ptr<HiddenWindow> window);
    void BuildMainContainer();
    void SetProgress(float rightAnchor);
    void SetContentHeight(float h);
    // Calls one extension; false (logged) when it failed or does not fit its kind.
    static bool Call(const Extension& e, const std::function<void(const Extension&)>& call);
};

}  // namespace Quillo
