/*
 * Supplies the ad SDK's last-page content from the cache or from two chained look-ups: first the
 * account's chosen app id, then that app's store record. Init picks the route, and each completion
 * either starts the next step or falls back to the cache. The defaults are handed over before the
 * look-ups begin, so a failure along the way still leaves content in place. A finished look-up
 * builds the link, stamps the time and rewrites the cache, which is checked again field by field
 * when read.
 */
#include "services/houseads/LastPageAd.h"

#include <utility>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebAddress.h"
#include "framework/core/Utils.h"
#include "services/ads/AdsManager.h"
#include "services/store/AccountInfo.h"
#include "services/store/ApplicationInfoLoader.h"
#include "services/store/ConstSettings.h"
#include "services/store/StorePages.h"
#include "services/store/StoreSettings.h"

namespace Quillo {

namespace {

using AppStore::ApplicationInfo;
namespace Pages = AppStore::StorePages;

const eng::ApplicationFacts& Facts() {
    return eng::Engine::Current().App().facts;
}

// A destination read back from the cache: an https link, or a link on one of the configured store hosts.
bool IsDestination(const std::string& url) {
    // The unsigned parameter matters: where char is signed, a UTF-8 byte such as 0xC3 would be
    // negative and pass for a control character.
    const auto blankOrControl = [](unsigned char c) { return c <= 0x20 || c == 0x7F; };
    if (url.empty() || url.size() > Pages::kMaxUrlLength || std::ranges::any_of(url, blankOrControl))
        return false;
    if (Pages::IsSafeHttpsUrl(url)) return true;
    const AppStore::StoreSettingsData& s = AppStore::StoreSettings::Get();
    // The added slash makes the whole host match: for host "h", "h/x" passes and "h.other/x" does
    // not.
    for (const std::string& host : {s.android_store_host, s.ios_store_host})
        if (url.starts_with(host + "/")) return true;
    return false;
}

}  // namespace

bool LastPageAd::IsAndroid() {
    return Facts().platform == eng::RuntimePlatform::Android;
}

// Without a current ads manager the record is dropped silently; callers get no sign of it.
void LastPageAd::Give(const LastPageAdRecord& record) {
    if (const auto& manager = AdsManager::current()) manager->SetLastPageAdContent(record);
}

LastPageAdRecord LastPageAd::DefaultContent() {
    const AppStore::StoreSettingsData& s = AppStore::StoreSettings::Get();
    return {s.default_headline, s.default_ad_text,
            IsAndroid() ? s.default_android_destination : s.default_ios_destination, s.default_image_url,
            s.default_icon_url};
}

void LastPageAd::Init() {
    // The time is stamped only after a complete look-up, so a failed one doesn't delay the next
    // attempt. With a stamp from yesterday the cache is tried first; with one from five days ago
    // it is tried first only when offline. If the cache can't be used, the look-up goes ahead in
    // either case.
    const bool fresh = !Utils::HasTimePassed(kUpdateTimePref, kCacheDays, true);
    const bool offline = Facts().reachability == eng::NetworkReachability::NotReachable;
    if ((fresh || offline) && TryInitFromCache()) return;
    // Given now because the look-ups report later through callbacks, and the early returns below
    // give nothing else.
    Give(DefaultContent());
    const std::optional<ApplicationInfo> own = ApplicationInfo::GetCurrent();
    if (!own) {
        // Only the phone builds pack a store record: elsewhere the default content stays, said once.
        if (Facts().platform == eng::RuntimePlatform::Android ||
            Facts().platform == eng::RuntimePlatform::IPhonePlayer)
            AdsManager::LogWarning("Last Page Ad init failed: AppStore info of current Application not found");
        else if (!std::exchange(offPlatformTold_, true))
            eng::Log::Info("LastPageAd ► no store on this platform; the house ad keeps its default content");
        return;
    }
    if (own->accountId().empty()) {
        AdsManager::LogWarning("Last Page Ad init failed: Acount ID for current Application not found");
        return;
    }
    AppStore::AccountInfo(Facts().platform, &LastPageAd::OnMostImportantAppLoaded)
        .LoadMostImportantApp(own->accountId());
}

// Ignores the cache's age, which is the caller's concern. False means that nothing was given: the
// file is missing, its text can't be parsed, or it holds no acceptable destination. The content
// set earlier then stays.
bool LastPageAd::TryInitFromCache() {
    try {
        const std::optional<std::string> text = eng::Cache().ReadText(kCacheFile);
        if (!text) return false;
        const LastPageAdRecord record = FromJsonText(*text);
        if (record.destinationURL.empty()) return false;
        Give(record);
        AdsManager::LogDebug("Last Page Ad init from cache");
        return true;
    } catch (const std::exception& e) {
        Utils::LogException(e, "Read Last Page Ad Content from Cache");
        return false;
    }
}

// Second step of the look-up. On failure even an outdated cache is preferred to the defaults that
// Init has given.
void LastPageAd::OnMostImportantAppLoaded(const std::optional<std::string>& appId) {
    if (!appId || appId->empty()) {
        AdsManager::LogWarning("Last Page Ad init failed: Target Application ID not found");
        TryInitFromCache();
        return;
    }
    ApplicationInfo target;
    const eng::RuntimePlatform platform = Facts().platform;
    const std::string language =
        AppStore::ApplicationInfoLoader::GetLanguageISO2(Facts().systemLanguage, platform);
    std::string url;
    // The id goes into the field that identifies an app on this platform; Destination likewise
    // reads bundleId on Android and trackId elsewhere.
    if (IsAndroid()) {
        target.bundleId = *appId;
        url = AppStore::ApplicationInfoLoader::GetAndroidAppInfoURL(*appId, language);
    } else {
        target.trackId = *appId;
        url = AppStore::ApplicationInfoLoader::GetiOSAppInfoURLByiTunesId(*appId, language);
    }
    if (url.empty()) {  // an id not of its store's form never reaches an address
        AdsManager::LogWarning("Last Page Ad init failed: Target Application ID not found");
        TryInitFromCache();
        return;
    }
    auto loader = AppStore::ApplicationInfoLoader::Create(platform, &LastPageAd::OnApplicationInfoLoaded);
    // Filled in before the load starts, so the loader already holds the target's id.
    loader->info = target;
    loader->LoadAppInfo(url);
}

std::string LastPageAd::Destination(const ApplicationInfo& target) {
    const AppStore::StoreSettingsData& s = AppStore::StoreSettings::Get();
    if (IsAndroid()) {
        if (target.bundleId.empty() || !Pages::IsPackageId(target.bundleId)) {
            AdsManager::LogWarning("Last Page Ad init failed: Target Application bundle ID is empty");
            return {};
        }
        // The campaign text is already percent-encoded as the value of "referrer" and ends with
        // "utm_campaign%3D". This app's identifier therefore becomes the campaign name inside that
        // value, telling which app the visit came from.
        return s.android_store_host + "/store/apps/details?id=" + eng::EscapeUrlComponent(target.bundleId) +
               kAndroidCampaign + eng::EscapeUrlComponent(Facts().identifier);
    }
    if (target.trackId.empty() || !Pages::IsDigitsId(target.trackId)) {
        AdsManager::LogWarning("Last Page Ad init failed: Target Application iTunes ID is empty");
        return {};
    }
    const std::string appLink = s.ios_store_host + "/us/app/id" + target.trackId;
    // The dynamic link below needs a bundle id for "ibi"; without a usable one the plain store
    // link is still a valid destination.
    if (target.bundleId.empty() || !Pages::IsPackageId(target.bundleId)) return appLink;
    const std::optional<ApplicationInfo> own = ApplicationInfo::GetCurrent();
    // Without a numeric id of its own the app leaves the campaign name empty; the link is built
    // all the same.
    const std::string ownId = own && Pages::IsDigitsId(own->trackId) ? own->trackId : std::string();
    // The store link is escaped because it is itself a query value here. The track id goes in as
    // it is, having passed the digits check above.
    return ConstSettings::DynamicLinkHost(target.trackId) + "/?link=" + eng::EscapeUrlComponent(appLink) +
           "&ibi=" + eng::EscapeUrlComponent(target.bundleId) + "&isi=" + target.trackId + kiOSCampaign +
           ownId + "&efr=1";
}

// Last step: a missing record or an empty destination turns back to the cache before the stamp or
// the file is touched.
void LastPageAd::OnApplicationInfoLoaded(const std::optional<ApplicationInfo>& record) {
    if (!record) {
        AdsManager::LogWarning("Last Page Ad init failed: Target Application Info not loaded");
        TryInitFromCache();
        return;
    }
    const std::string destination = Destination(*record);
    if (destination.empty()) {
        TryInitFromCache();
        return;
    }
    const LastPageAdRecord defaults = DefaultContent();
    // The reader has checked the page's addresses; a missing one keeps the default picture.
    const LastPageAdRecord content{record->name(), Pages::ShortDescription(record->description), destination,
                                   record->imageURL().empty() ? defaults.imageURL : record->imageURL(),
                                   record->iconURL().empty() ? defaults.iconURL : record->iconURL()};
    // Init needs both this stamp and a readable cache to skip the look-up: with a fresh stamp but
    // no file it runs the look-up again.
    Utils::SetCurrentTimeToPref(kUpdateTimePref);
    try {
        Give(content);
        if (!eng::Cache().WriteText(kCacheFile, ToJsonText(content)))
            AdsManager::LogWarning("Save Last Page Ad Content to cache: the file was not written");
    } catch (const std::exception& e) {
        Utils::LogException(e, "Save Last Page Ad Content to cache");
    }
}

std::string LastPageAd::ToJsonText(const LastPageAdRecord& record) {
    nlohmann::ordered_json j;
    j["headline"] = record.headline;
    j["adText"] = record.adText;
    j["destinationURL"] = record.destinationURL;
    j["imageURL"] = record.imageURL;
    j["iconURL"] = record.iconURL;
    // Throws on text that isn't valid UTF-8; the caller's try block catches that after the content
    // has been given.
    return j.dump();
}

LastPageAdRecord LastPageAd::FromJsonText(std::string_view text) {
    const nlohmann::json j = nlohmann::json::parse(text);  // throws on malformed text: the caller logs it
    if (!j.is_object()) throw std::runtime_error("the cache is not a JSON object");
    // A missing key and a value of another type both read as empty, so "headline": 5 gives ""
    // instead of throwing.
    auto field = [&j](const char* key) {
        const auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The cache is outside input: texts are cleaned and each address is checked again.
    const LastPageAdRecord defaults = DefaultContent();
    LastPageAdRecord r;
    r.headline = Pages::CleanText(field("headline"), Pages::kMaxNameLength);
    r.adText = Pages::CleanText(field("adText"), Pages::kMaxDescriptionLength);
    const std::string destination = field("destinationURL");
    // The destination has no default to fall back on: left empty, it makes TryInitFromCache reject
    // the whole record. A bad picture address only swaps in the default picture.
    r.destinationURL = IsDestination(destination) ? destination : std::string();
    const std::string image = field("imageURL"), icon = field("iconURL");
    r.imageURL = Pages::IsSafeHttpsUrl(image) ? image : defaults.imageURL;
    r.iconURL = Pages::IsSafeHttpsUrl(icon) ? icon : defaults.iconURL;
    return r;
}

}  // namespace Quillo
