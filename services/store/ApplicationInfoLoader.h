#pragma once
// Reads the store record of an app: the Android store's app page, or the iOS store's lookup reply.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "services/store/ApplicationInfo.h"

namespace eng {
class WebRequest;
}

namespace Quillo::AppStore {

class ApplicationInfoLoader : public std::enable_shared_from_this<ApplicationInfoLoader> {
public:
    using OnLoaded = std::function<void(const std::optional<ApplicationInfo>&)>;

    // The fixed header of every store request.
    static constexpr const char* kUserAgent =
        "Mozilla/5.0 (Windows; U; WindowsNT 5.1; en-US; rv1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";
    // Written when an app page cannot be parsed, in the temporary-cache folder, development runs only.
    static constexpr const char* kDumpFile = "LastPageAdContent.data";
    static constexpr std::size_t kDumpCapBytes = 256u << 10;

    // Made shared: the running request keeps the loader alive until it completes.
    static std::shared_ptr<ApplicationInfoLoader> Create(eng::RuntimePlatform platform, OnLoaded onLoaded);

    std::shared_ptr<eng::WebRequest> LoadAppInfo(const std::string& url);

    // Empty text when the id is not of its strict form.
    static std::string GetAndroidAppInfoURL(const std::string& appId, const std::string& language);
    static std::string GetiOSAppInfoURLByiTunesId(const std::string& trackId, const std::string& language);
    // The store's code of a system language (by its English name), per platform.
    static std::string GetLanguageISO2(const std::string& language, eng::RuntimePlatform platform);

    std::optional<ApplicationInfo> ParseAndroidPage(const std::vector<std::uint8_t>& bytes);
    static std::optional<ApplicationInfo> ParseiOSPage(const std::vector<std::uint8_t>& bytes);

    OnLoaded onLoaded;
    std::shared_ptr<eng::WebRequest> operation;
    eng::RuntimePlatform platform;
    std::optional<ApplicationInfo> info;

private:
    ApplicationInfoLoader(eng::RuntimePlatform p, OnLoaded loaded)
        : onLoaded(std::move(loaded)), platform(p) {}
    void Completed(eng::WebRequest& request);
};

}  // namespace Quillo::AppStore
