#pragma once
// The store version check. On Android, at most once a day, the app reads its own public store page,
// takes the version published there and, when it is newer than the running one, shows the update
// prompt at start-up. For 14 days after a newer version was first seen the prompt can be dismissed;
// afterwards its cancel button quits. The only lasting state is three stored keys.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

namespace Quillo {

class CheckVersionModule {
public:
    // Stored keys: the last successful download, the first sighting of a newer version, that version.
    static constexpr const char* dataLastCheckVersionPref = "dateVersLastCheck";
    static constexpr const char* firstRequereUpdatePref = "dateFirstRequereUpdate";
    static constexpr const char* requereVersionUpdateStr = "requereVersionUpdateStr";
    // Sent with the store request, as the store serves this old desktop browser a page with the marker.
    static constexpr const char* userAgent =
        "Mozilla/5.0 (Windows; U; WindowsNT 5.1; en-US; rv1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";
    // The store's public app page for an identifier (percent-encoded and appended), then "&hl=en".
    static inline std::string storeAppPageAddress = "https://play.google.com/store/apps/details?id=";

    // A dotted version of 2 to 4 whole numbers (major, minor, build, revision), compared part by part
    // from the left; a missing part is lower than any present one, so 1.2 < 1.2.0.
    struct Version {
        std::array<long, 4> parts{};
        int count = 0;
        // Digits and single dots only: no signs, blanks, letters or empty parts.
        static std::optional<Version> Parse(std::string_view text);
        friend bool operator<(const Version& a, const Version& b);
    };

    // After the store version was compared: the store version's text. Raised after every comparison.
    static inline eng::Event<const std::string&> OnVersionChecked;

    // Start-up hook: past the start gate, on Android only, queues CheckVersion for the next frame.
    static void StaticAwake();
    // Downloads the store page when online and the last check is a day old (or unreadable);
    // otherwise shows what is stored.
    static void CheckVersion();
    static eng::Co DownloadVersionGooglePlay();
    // Reads the version after the ">Current Version<" marker. False: no version on the page.
    static bool ParsePage(std::string_view page);
    // Stores (or clears) the requirement for a store version, then raises OnVersionChecked.
    static void CompareVersion(const std::string& loadedVersion);
    // A newer version than the running one is stored.
    static bool IsAvailableUpdateApp();
    // The update prompt when an update is available: dismissable for 14 days, then cancel quits.
    static void ShowCheckResult();

    static void ResetForNewRun();
};

}  // namespace Quillo
