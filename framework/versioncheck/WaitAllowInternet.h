#pragma once
// A routine that waits for an allowed network connection, with a message box meanwhile: on carrier
// data (while Wi-Fi only is asked for) a box that offers to drop the Wi-Fi-only choice; without any
// network "Waiting for network connection" with the endless indicator.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/Application.h"
#include "engine/routine/Routine.h"

namespace Quillo {

class WarningPanel;

class WaitAllowInternet : public eng::IRoutine {
public:
    // Carrier data is not an allowed network while set.
    static inline bool isUseWiFiOnly = false;

    // While set and answering false, the routine stops waiting.
    std::function<bool()> IsStillWaitReachable;
    // While set and answering false, no message is shown.
    std::function<bool()> isDisplayDialog;
    bool dialogVisible = false;
    // The network state the message was made for; none matches no state.
    std::optional<eng::NetworkReachability> currentReachability;
    eng::Ref<WarningPanel> panel;  // held as a handle

    WaitAllowInternet(std::function<bool()> IsStillWaitReachable, std::function<bool()> isDisplayDialog);

    // One frame's step: true while it keeps waiting.
    bool MoveNext();
    eng::Wait Step() override { return MoveNext() ? eng::Wait::NextFrame() : eng::Wait::Finished(); }
    // Does nothing.
    void Reset() override {}

    void HideMessage();
    static std::string LangTextWaitNetworcConnection();
    // The box's cancel: carrier data is allowed again.
    static void WarningMessageCancel() { isUseWiFiOnly = false; }

private:
    void ShowMessage(eng::NetworkReachability state);
};

// Obsolete: the older entry points of the same wait.
class NetworkReachabilityHandler {
public:
    static bool isUseWiFiOnly() { return WaitAllowInternet::isUseWiFiOnly; }
    static void SetIsUseWiFiOnly(bool value) { WaitAllowInternet::isUseWiFiOnly = value; }
    static std::string LangTextWaitNetworcConnection() {
        return WaitAllowInternet::LangTextWaitNetworcConnection();
    }
    static std::shared_ptr<WaitAllowInternet> WaitAllowLoading() {
        return std::make_shared<WaitAllowInternet>(nullptr, nullptr);
    }
    static std::shared_ptr<WaitAllowInternet> WaitAllowLoading(std::function<bool()> IsStillWaitReachable,
                                                               std::function<bool()> isDisplayDialog) {
        return std::make_shared<WaitAllowInternet>(std::move(IsStillWaitReachable),
                                                   std::move(isDisplayDialog));
    }
};

}  // namespace Quillo
