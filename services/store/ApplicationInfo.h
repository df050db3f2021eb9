#pragma once
// The store record of one app, read from JSON with the key names of the iOS store's lookup reply, and
// this app's own record (from the cache folder, else from the packed resource of the platform).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"

namespace Quillo::AppStore {

class ApplicationInfo {
public:
    std::string artworkUrl100;
    std::vector<std::string> ipadScreenshotUrls;
    std::string trackName;
    std::string description;
    std::string trackId;
    std::string artistId;
    std::string version;
    std::string bundleId;

    const std::string& iconURL() const { return artworkUrl100; }
    void iconURL(std::string url) { artworkUrl100 = std::move(url); }
    // The first screenshot (empty when there is none); a write replaces the list by the one value.
    std::string imageURL() const {
        return ipadScreenshotUrls.empty() ? std::string() : ipadScreenshotUrls.front();
    }
    void imageURL(std::string url) { ipadScreenshotUrls = {std::move(url)}; }
    const std::string& name() const { return trackName; }
    void name(std::string text) { trackName = std::move(text); }
    const std::string& accountId() const { return artistId; }

    // Reads the keys an object sets; a missing key keeps its empty default, a number is taken as its
    // decimal text (the lookup reply sends ids as numbers). Throws nlohmann::json::exception on a value
    // of the wrong kind. Every value is checked as outside input (StorePages' field rules).
    static ApplicationInfo FromJson(const nlohmann::json& doc);
    nlohmann::ordered_json ToJson() const;

    // This app's record: the one found by an earlier call; else "AppStoreInfo.json" in the temporary-
    // cache folder; else the packed resource of the platform. After none the next call tries again.
    static std::optional<ApplicationInfo> GetCurrent();
    static std::optional<ApplicationInfo> GetCurrentFromResources(eng::RuntimePlatform platform);

    static constexpr const char* kCacheFile = "AppStoreInfo.json";
    static void ResetForNewRun() { current.reset(); }

    static std::optional<ApplicationInfo> current;
};

}  // namespace Quillo::AppStore
