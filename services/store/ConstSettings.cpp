/*
 * Builds the store links of this app and its version number from the running application's facts
 * and the store settings. The alias leads to the plain market link, and GetUTMLink adds campaign
 * tags in the form each platform expects. An empty result means that no link can be made, and it
 * passes up through these steps unchanged.
 */
#include "services/store/ConstSettings.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"
#include "framework/core/QuilloSettings.h"
#include "services/store/ApplicationInfo.h"
#include "services/store/StorePages.h"
#include "services/store/StoreSettings.h"

namespace Quillo {

namespace {

const eng::ApplicationFacts& Facts() {
    return eng::Engine::Current().App().facts;
}

}  // namespace

std::string ConstSettings::DynamicLinkHost(const std::string& id) {
    std::string host = AppStore::StoreSettings::Get().dynamic_link_host;
    // Only the first "{id}" is replaced, and a host setting without one is returned as it stands.
    if (const std::size_t at = host.find("{id}"); at != std::string::npos) host.replace(at, 4, id);
    return host;
}

std::string ConstSettings::GetApplicationAlias() {
    return GetApplicationAlias(Facts().platform);
}

std::string ConstSettings::GetApplicationAlias(eng::RuntimePlatform platform) {
    if (platform != eng::RuntimePlatform::IPhonePlayer) return Facts().identifier;
    const std::optional<AppStore::ApplicationInfo> info = AppStore::ApplicationInfo::GetCurrent();
    // The record must carry this app's own bundle id, otherwise a record of another app would send
    // players to the wrong store page.
    if (info && info->bundleId == Facts().identifier && !info->trackId.empty()) return info->trackId;
    return {};
}

std::string ConstSettings::GetMarketURL(const std::string& alias) {
    if (alias.size() < 2) {
        eng::Log::Error("ConstSettings: GetMarketURL( app_alias ) is empty");
        return {};
    }
    const eng::RuntimePlatform platform = Facts().platform;
    // Desktop players have no store link. Platforms that are neither desktop players nor iOS go on
    // to the Android form below.
    if (platform == eng::RuntimePlatform::OSXPlayer || platform == eng::RuntimePlatform::WindowsPlayer)
        return {};
    const AppStore::StoreSettingsData& s = AppStore::StoreSettings::Get();
    if (platform == eng::RuntimePlatform::IPhonePlayer) {
        if (!AppStore::StorePages::IsDigitsId(alias)) return {};
        return s.ios_store_host + "/us/app/id" + alias;
    }
    return s.android_app_link + "?id=" + eng::EscapeUrlComponent(alias);
}

std::string ConstSettings::GetUTMLink(const std::string& app_alias, const std::string& utm_source,
                                      const std::string& utm_medium,
                                      const std::optional<std::string>& utm_campaign,
                                      const std::string& bundleName) {
    const std::string market = GetMarketURL(app_alias);
    // Without a source the link stays untagged, even if a medium or campaign was given.
    if (market.empty() || utm_source.empty()) return market;
    const eng::RuntimePlatform platform = Facts().platform;
    const std::string campaign = utm_campaign.value_or(std::string());
    if (platform == eng::RuntimePlatform::IPhonePlayer) {
        const std::string appLink =
            AppStore::StoreSettings::Get().ios_store_host + "/app/apple-store/id" + app_alias;
        // The whole store address travels as the value of `link`, so it is escaped; its own ':'
        // and '/' would otherwise mix with the outer address.
        std::string link = DynamicLinkHost(app_alias) + "/?link=" + eng::EscapeUrlComponent(appLink);
        if (!bundleName.empty()) link += "&ibi=" + eng::EscapeUrlComponent(bundleName) + "&isi=" + app_alias;
        link += "&utm_source=" + eng::EscapeUrlComponent(utm_source);
        if (!utm_medium.empty()) link += "&utm_medium=" + eng::EscapeUrlComponent(utm_medium);
        if (!campaign.empty()) link += "&utm_campaign=" + eng::EscapeUrlComponent(campaign);
        return link + "&efr=1";
    }
    if (platform == eng::RuntimePlatform::Android) {
        // The tags must reach the store as one `referrer` value, so the '=' and '&' between them
        // are written as %3D and %26. Source "OpenSelf" with medium "mail" adds
        // "&referrer=utm_source%3DOpenSelf%26utm_medium%3Dmail".
        std::string link = market + "&referrer=utm_source%3D" + eng::EscapeUrlComponent(utm_source);
        if (!utm_medium.empty()) link += "%26utm_medium%3D" + eng::EscapeUrlComponent(utm_medium);
        if (!campaign.empty()) link += "%26utm_campaign%3D" + eng::EscapeUrlComponent(campaign);
        return link;
    }
    return market;
}

std::string ConstSettings::GetApplicationMarketURL() {
    // On iOS without a matching store record the alias is empty, so this logs an error and returns
    // empty text.
    return GetUTMLink(GetApplicationAlias(), "OpenSelf", "quillo_referral", std::nullopt, Facts().identifier);
}

std::uint32_t ConstSettings::GetVersionNumber() {
    return GetVersionNumber(Facts().version);
}

std::uint32_t ConstSettings::GetVersionNumber(const std::optional<std::string>& version) {
    if (!version || version->empty()) return 1;
    return VersionNumberOf(*version);
}

}  // namespace Quillo
