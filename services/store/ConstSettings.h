#pragma once
// The store links of this app and its version number.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Application.h"

namespace Quillo {

class ConstSettings {
public:
    // This app's store id: on iOS the track id of this app's store record (empty without one); on every
    // other platform the app's identifier.
    static std::string GetApplicationAlias();
    static std::string GetApplicationAlias(eng::RuntimePlatform platform);
    // The plain store link; empty (and an error line) for an alias shorter than 2 characters or not of
    // the platform's id form.
    static std::string GetMarketURL(const std::string& alias);
    // The store link with campaign tags (the values percent-encoded).
    static std::string GetUTMLink(const std::string& app_alias, const std::string& utm_source,
                                  const std::string& utm_medium,
                                  const std::optional<std::string>& utm_campaign,
                                  const std::string& bundleName);
    // The maker's dynamic-link host formed with an all-digit store id (the caller checks the id).
    static std::string DynamicLinkHost(const std::string& id);
    // This app's tagged store link: what the rating prompt, the hidden menu and the update box open.
    static std::string GetApplicationMarketURL();
    // The version's decimal digits as one number; 1 when there are none or they do not fit.
    static std::uint32_t GetVersionNumber();
    static std::uint32_t GetVersionNumber(const std::optional<std::string>& version);
};

}  // namespace Quillo
