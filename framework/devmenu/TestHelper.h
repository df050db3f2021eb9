#pragma once
// The developer menu's debug overlay, drawn in immediate mode on the service host: a draggable main
// button, the scene, ad and time facts with the frame rate, a time-scale slider, and a count of the
// errors logged since it was switched on, which opens a full-screen log of them.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/SafeEvent.h"
#include "framework/devmenu/HiddenInformation.h"

namespace Quillo {

class HiddenInformation::TestHelper : public eng::Component {
public:
    // The error log keeps the newest entries only.
    static constexpr std::size_t kMaxErrorEntries = 500;
    // Characters per line the log's wrap estimate assumes.
    static constexpr int kWrapWidth = 55;

    // Raised at the first change of the time-scale slider, so that the audio library makes every
    // audio group follow the time scale.
    static inline SafeEvent<> onAudioShouldFollowTimeScale;

    // Screen pixels of the immediate-mode UI: origin top left, y downwards.
    eng::Rect mainBtnRect{};
    eng::Rect systemInfoRect{};
    eng::Rect errorContentRect{};
    // The event system switched off while the error log is open; held as a handle.
    eng::Ref<eng::EventSystem> eventSystem;
    int btnFontSize = 0;  // both styles: half the button height, set on first drawing
    int labelFontSize = 0;
    int errorsCount = 0;     // errors logged since the overlay was enabled
    int additionalLine = 0;  // extra wrapped lines the kept entries need
    int interShownCount = 0;
    int lastFPS = 0;
    double nextUpdateTime = 0;  // unscaled seconds
    bool open = true;
    bool openErrorsLog = false;
    bool drag = false;
    bool firstChange = false;
    std::string totalSystemInfo;
    std::string errorContent;
    eng::Vector2 scrollPosition{};
    eng::Vector2 startTouch{};

    struct ErrorEntry {
        std::string text;      // "-- message\n", up to three " > stack line\n", then "\n"
        int wrappedLines = 0;  // what the entry adds to additionalLine
    };
    // The newest kMaxErrorEntries entries, oldest first.
    const std::deque<ErrorEntry>& ErrorsList() const { return errorsList_; }

    void HandleLog(const std::string& condition, const std::string& stackTrace, eng::LogType type);
    void AdsInterop_OnFullscreenAdVisibilityChanged(bool visible);
    // Fills errorContent, switches the event system off (taps no longer reach the game), opens the log.
    void OpenErrorsLog();
    // Switches the event system on again.
    void CloseErrorsLog();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;  // dragging and the once-a-second facts
    void OnGUI() override;

private:
    void RebuildSystemInfo();
    float LabelLineHeight() const;

    std::deque<ErrorEntry> errorsList_;
    eng::Log::SubscriptionId logSubscription_ = 0;
    bool subscribed_ = false;
    // Reused every frame, so that drawing allocates nothing once warm.
    std::string fpsText_;
    std::string scaleText_;
    std::string errorsText_;
};

}  // namespace Quillo
