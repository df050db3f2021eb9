#pragma once
// A small code-entry window: a PIN field, "Enter" and "Cancel". The right code calls OnSuccess; after
// kMaxWrongCodes wrong codes the gate shuts for kLockout of real (calendar) time, kept in the stored
// settings so that a restart does not open it again.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/devmenu/CanvasConstructor.h"

namespace Quillo {

class AccessGateWindow : public CanvasConstructor {
public:
    using SuccessHandler = std::function<void(const std::string&)>;

    static constexpr int kMaxWrongCodes = 5;
    static constexpr std::chrono::minutes kLockout{10};
    // Stored settings of the lock: wrong codes so far, and the time stamp the lock ends at.
    static constexpr const char* kWrongCodesKey = "HiddenMenuWrongCodes";
    static constexpr const char* kLockedUntilKey = "HiddenMenuLockedUntil";

    // Builds the gate "AccessGate" over a new simple canvas. `password` is the code's hash
    // (AccessCodeHash), which the entered text must match. `sceneOnCancel` is loaded on "Cancel"
    // (none: the gate just closes) and is also what OnSuccess receives.
    AccessGateWindow(std::string password, SuccessHandler OnSuccess, std::string sceneOnCancel,
                     bool destroyWindowOnSuccses);
    // Builds a gate that lives as long as its window object.
    static std::shared_ptr<AccessGateWindow> Open(std::string password, SuccessHandler OnSuccess,
                                                  std::string sceneOnCancel, bool destroyWindowOnSuccses);

    SuccessHandler OnSuccess;
    eng::Ref<eng::InputField> passwordInput;
    std::string targetValue;  // the code's hash
    bool destroyWindowOnSuccses = false;
    std::string returnToSceneOnCancel;

    // Tests the field's text / the given text. True when the gate opened.
    bool CheckValidPassword();
    bool CheckValidPassword(const std::string& text);
    void CancelGate();
    // Destroys the gate's canvas object.
    void DestroyWindow();

    // The time the gate stays shut, or none when it is open to codes.
    static std::optional<std::chrono::seconds> LockTimeLeft();

private:
    void CountWrongCode();
    std::string lastRejected_;  // the same text checked again (submit, then "Enter") counts once
};

}  // namespace Quillo
