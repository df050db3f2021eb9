#pragma once
// Reads a developer-account page of the app store and finds the first app listed there.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Application.h"

namespace eng {
class WebRequest;
}

namespace Quillo::AppStore {

class AccountInfo {
public:
    using Result = std::function<void(const std::optional<std::string>& appId)>;

    AccountInfo(eng::RuntimePlatform platform, Result result);

    // GET of the developer page (Android when the platform is Android, else iOS); its completion
    // parses the page and calls `result` once. An account id that is not of the strict form is refused
    // at once (a warning and `result`(none) at the next completion point, no request).
    std::shared_ptr<eng::WebRequest> LoadMostImportantApp(const std::string& accountId);

    // The page's address for the account; empty when the id is not of its strict form.
    std::string DeveloperPageUrl(const std::string& accountId) const;

    Result result;
    eng::RuntimePlatform platform;
};

}  // namespace Quillo::AppStore
