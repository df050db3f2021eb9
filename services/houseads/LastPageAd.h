#pragma once
// The last-page house ad: content for the ad SDK built from the first app on this app's developer page,
// that app's store page and a campaign-tagged link to it. The result is cached for 2 days; until a
// look-up succeeds or the cache is read, the SDK shows the default content from the store settings.
// Static members only; main thread (the web completions arrive there).
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/AdSdk.h"
#include "services/store/ApplicationInfo.h"

namespace Quillo {

using LastPageAdRecord = eng::LastPageAdContent;

class LastPageAd {
public:
    static constexpr const char* kCacheFile = "LastPageAdTargetInfo.json";
    static constexpr std::string_view kUpdateTimePref = "LastPageAdTaregetUpdaeTime";
    static constexpr int kCacheDays = 2;
    static constexpr const char* kAndroidCampaign =
        "&referrer=utm_source%3DQuilloTargetAd%26utm_medium%3Dquillo_lastpage%26utm_campaign%3D";
    static constexpr const char* kiOSCampaign =
        "&utm_source=QuilloTargetAd&utm_medium=quillo_lastpage&utm_campaign=";

    static void Init();
    static void ResetForNewRun() { offPlatformTold_ = false; }
    static bool TryInitFromCache();
    static void OnMostImportantAppLoaded(const std::optional<std::string>& appId);
    static void OnApplicationInfoLoaded(const std::optional<AppStore::ApplicationInfo>& record);

    // The content until the look-ups succeed (store settings, per platform).
    static LastPageAdRecord DefaultContent();
    // The destination of a target app's record; empty (and a warning) when the record lacks its id.
    static std::string Destination(const AppStore::ApplicationInfo& target);
    // The record as the cache file's JSON (five keys in order), and back; a field that fails its check
    // reads as the default's.
    static std::string ToJsonText(const LastPageAdRecord& record);
    static LastPageAdRecord FromJsonText(std::string_view text);

private:
    static bool IsAndroid();
    static void Give(const LastPageAdRecord& record);

    static inline bool offPlatformTold_ = false;  // a run without a store said so once
};

}  // namespace Quillo
