#pragma once
// The hidden developer menu's trigger: a tap target (a UI element or an object with a collider) that,
// tapped more than 5 times within 8 s of game time, leaves the current scene for an empty scene
// "HiddenMenu" and asks for the access code. The menu window, its access gate and the debug overlay are
// declared in HiddenWindow.h and TestHelper.h.
#include <string>

#include "engine/core/Event.h"
#include "framework/devmenu/AccessGateWindow.h"
#include "framework/widgets/PointerClickBase.h"

namespace eng {
class RectTransform;
class Registry;
}  // namespace eng

namespace Quillo {

class HiddenInformation : public PointerClickBase {
public:
    class AccessWindow;
    class HiddenWindow;
    class TestHelper;

    // Taps that open the gate: more than this many in a run (more than 3 inside a development editor).
    static constexpr int kClicksToOpen = 5;
    static constexpr int kClicksToOpenInEditor = 3;
    // Seconds of game time after the first tap of a run until the count starts again.
    static constexpr float kClickRunSeconds = 8;
    // The background of the menu scene's camera (RGBA 0..255).
    static constexpr eng::Color32 kCameraColor{140, 57, 57, 255};

    // Raised with the column of control lines while the menu window is built; every handler counts
    // as one line of 70 units.
    static inline eng::Event<eng::RectTransform&> onCreateGUI;
    // Set when the menu window opens.
    static inline bool isOpened = false;
    // The access code's hash: the settings record's `hidden_menu_access_code`.
    static std::string passValue();

    bool active = true;  // taps are ignored while false
    int clicksInRow = 0;

    void Click(eng::PointerEventData& eventData) override;
    void OnMouseDown() override;
    // Counts one tap (a UI click and a collider press alike).
    void CountClick();
    void ClearCountClicks();

    // Leaves the current scene for "HiddenMenu" (directly, without the scene loader) and opens the
    // access gate. While the gate is shut after too many wrong codes, this only logs.
    static void ShowAccessWindow();
    // Opens the menu window on a new simple canvas; "Close" loads `backToSceneName`.
    static void ShowWindow(const std::string& backToSceneName);

    static void ResetForNewRun();
};

// The menu's component types, by the names scene data uses.
void RegisterHiddenMenuTypes(eng::Registry& registry);
// Per run: the framework's own menu extension and the stores that cache stored settings.
void InstallHiddenMenu();

// The menu's gate.
class HiddenInformation::AccessWindow : public AccessGateWindow {
public:
    using AccessGateWindow::AccessGateWindow;
};

}  // namespace Quillo
