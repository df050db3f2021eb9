/*
 * Finds this app's own store record and keeps it in a static for later calls. The cache file is
 * tried first, then the resource packed for the platform, and text from either goes through the
 * same JSON reader. Bad text is logged and counts as no record.
 */
#include "services/store/ApplicationInfo.h"

#include "engine/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "framework/core/Utils.h"

namespace Quillo::AppStore {

std::optional<ApplicationInfo> ApplicationInfo::current;

namespace {

std::optional<ApplicationInfo> Parse(const std::string& text, const char* tag) {
    try {
        return ApplicationInfo::FromJson(nlohmann::json::parse(text));
    } catch (...) {
        Utils::LogCurrentException(tag);
        return std::nullopt;
    }
}

}  // namespace

std::optional<ApplicationInfo> ApplicationInfo::GetCurrentFromResources(eng::RuntimePlatform platform) {
    // Platforms other than Android and iOS have no packed record and get none.
    const char* name = platform == eng::RuntimePlatform::Android        ? "AndroidAppStoreInfo"
                       : platform == eng::RuntimePlatform::IPhonePlayer ? "iOSAppStoreInfo"
                                                                        : nullptr;
    if (!name) return std::nullopt;
    const std::optional<std::string> text = eng::Engine::Current().Assets().LoadText(name);
    if (!text || text->empty()) return std::nullopt;
    return Parse(*text, "Read AppStore Info from Resources");
}

std::optional<ApplicationInfo> ApplicationInfo::GetCurrent() {
    if (current) return current;
    if (eng::Cache().Exists(kCacheFile)) {
        if (const std::optional<std::string> text = eng::Cache().ReadText(kCacheFile))
            current = Parse(*text, "Read AppStore Info from Cache");
    }
    // Reached also when the cache file exists but cannot be read or parsed, so a damaged cache
    // falls back to the packed record.
    if (!current) current = GetCurrentFromResources(eng::Engine::Current().App().facts.platform);
    return current;
}

}  // namespace Quillo::AppStore
