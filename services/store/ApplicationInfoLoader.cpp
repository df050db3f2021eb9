/*
 * Builds the address of an app's store page or lookup reply, requests it and turns the answer into
 * an ApplicationInfo. Callers make a loader with Create, pass an address to LoadAppInfo and get
 * one callback from Completed, which picks the parser by platform. Any failure arrives there as
 * none. The last parsed record stays in `info`, where the next Android parse starts from it.
 */
#include "services/store/ApplicationInfoLoader.h"

#include <map>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/WebRequest.h"
#include "framework/core/Utils.h"
#include "services/store/StorePages.h"
#include "services/store/StoreRequest.h"
#include "services/store/StoreSettings.h"

namespace Quillo::AppStore {

std::shared_ptr<ApplicationInfoLoader> ApplicationInfoLoader::Create(eng::RuntimePlatform platform,
                                                                     OnLoaded onLoaded) {
    // The constructor is private, which std::make_shared could not reach, hence the plain `new`.
    // Shared ownership is required because LoadAppInfo calls shared_from_this.
    return std::shared_ptr<ApplicationInfoLoader>(new ApplicationInfoLoader(platform, std::move(onLoaded)));
}

std::string ApplicationInfoLoader::GetAndroidAppInfoURL(const std::string& appId,
                                                        const std::string& language) {
    if (!StorePages::IsPackageId(appId)) return {};
    return StoreSettings::Get().android_store_host +
           "/store/apps/details?id=" + eng::EscapeUrlComponent(appId) +
           "&hl=" + eng::EscapeUrlComponent(language);
}

std::string ApplicationInfoLoader::GetiOSAppInfoURLByiTunesId(const std::string& trackId,
                                                              const std::string& language) {
    if (!StorePages::IsDigitsId(trackId)) return {};
    return StoreSettings::Get().ios_lookup_host + "/" + eng::EscapeUrlComponent(language) +
           "/lookup?id=" + trackId;
}

std::string ApplicationInfoLoader::GetLanguageISO2(const std::string& language,
                                                   eng::RuntimePlatform platform) {
    // Each pair holds the language code for Android, then the country code for iOS. "Japanese"
    // gives "ja" on Android and "jp" elsewhere; a name not in the table gives "en" or "us".
    static const std::map<std::string, std::pair<const char*, const char*>, std::less<>> codes = {
        {"Arabic", {"ar", "bh"}},    {"Chinese", {"zh", "hk"}},  {"Czech", {"cs", "cz"}},
        {"Danish", {"da", "dk"}},    {"Dutch", {"nl", "nl"}},    {"Finnish", {"fi", "fi"}},
        {"French", {"fr", "fr"}},    {"German", {"de", "de"}},   {"Greek", {"el", "gr"}},
        {"Italian", {"it", "it"}},   {"Japanese", {"ja", "jp"}}, {"Korean", {"ko", "kr"}},
        {"Norwegian", {"no", "no"}}, {"Polish", {"pl", "pl"}},   {"Portuguese", {"pt", "pt"}},
        {"Romanian", {"ro", "ro"}},  {"Russian", {"ru", "ru"}},  {"Spanish", {"es", "es"}},
        {"Swedish", {"sv", "se"}},   {"Thai", {"th", "th"}},     {"Turkish", {"tr", "tr"}}};
    const bool android = platform == eng::RuntimePlatform::Android;
    const auto it = codes.find(language);
    if (it == codes.end()) return android ? "en" : "us";
    return android ? it->second.first : it->second.second;
}

std::shared_ptr<eng::WebRequest> ApplicationInfoLoader::LoadAppInfo(const std::string& url) {
    operation = GetStorePage(url);
    // The delegate holds the loader and the loader holds the request, a cycle that keeps both
    // alive until Completed resets `operation`.
    auto self = shared_from_this();
    operation->completed =
        eng::Delegate<eng::WebRequest&>([self](eng::WebRequest& op) { self->Completed(op); });
    return operation;
}

void ApplicationInfoLoader::Completed(eng::WebRequest& op) {
    // Taking the callback out first means it can fire only once, and that whatever it captured is
    // released when this call ends.
    OnLoaded loaded = std::move(onLoaded);
    onLoaded = nullptr;
    operation.reset();
    std::optional<ApplicationInfo> result;
    if (op.IsNetworkError() || op.IsHttpError()) {
        eng::Log::Warning("Load Application Page error:" + op.Error());
    } else if (op.Bytes().empty()) {
        // Reported as a failed load, so that the caller can fall back to what it had.
        eng::Log::Error("Application info loaded empty data");
    } else {
        result = platform == eng::RuntimePlatform::Android ? ParseAndroidPage(op.Bytes())
                                                           : ParseiOSPage(op.Bytes());
        // A failed parse clears the stored record too, while a network error or an empty body
        // leaves it as it was.
        info = result;
    }
    if (loaded) loaded(result);
}

std::optional<ApplicationInfo> ApplicationInfoLoader::ParseAndroidPage(
    const std::vector<std::uint8_t>& bytes) {
    const std::string text = StorePages::AndroidAppPageText(bytes.data(), bytes.size());
    // Starting from the stored record lets fields that this page does not supply keep their
    // earlier values.
    ApplicationInfo record = info ? *info : ApplicationInfo{};
    if (!StorePages::ParseAndroidAppPageText(text, record)) {
        eng::Log::Warning("Parse wrong Applciation page");
        const auto& facts = eng::Engine::Current().App().facts;
        // The decoded text is kept for study, cut to its first 262,144 bytes.
        if (facts.isDevelopment)
            eng::Cache().WriteText(kDumpFile, std::string_view(text).substr(0, kDumpCapBytes));
        info.reset();
        return std::nullopt;
    }
    // Entities are decoded only after the name was cut out of the markup; an encoded "&lt;"
    // decoded earlier would have ended the name at its "<".
    record.trackName = Utils::UnencodeHtml(std::move(record.trackName));
    return record;
}

std::optional<ApplicationInfo> ApplicationInfoLoader::ParseiOSPage(const std::vector<std::uint8_t>& bytes) {
    bool empty = false;
    const std::string body(bytes.begin(), bytes.end());
    std::optional<ApplicationInfo> result = StorePages::ParseiOSLookup(body, &empty);
    // A valid reply that lists no app gets its own log line; other unusable replies return none
    // without one here.
    if (empty) eng::Log::Error("AppiOSLookup is empty");
    return result;
}

}  // namespace Quillo::AppStore
