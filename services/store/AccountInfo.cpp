/*
 * Turns a developer account id into a store page address, requests that page and hands the first
 * app id found there to the callback. The platform given at construction picks both the address
 * form and the parser. A failed request, a refused id and a page without a usable app id all reach
 * the callback as none.
 */
#include "services/store/AccountInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/WebRequest.h"
#include "services/store/StorePages.h"
#include "services/store/StoreRequest.h"
#include "services/store/StoreSettings.h"

namespace Quillo::AppStore {

AccountInfo::AccountInfo(eng::RuntimePlatform p, Result r) : result(std::move(r)), platform(p) {}

std::string AccountInfo::DeveloperPageUrl(const std::string& accountId) const {
    const StoreSettingsData& s = StoreSettings::Get();
    if (platform == eng::RuntimePlatform::Android)
        return StorePages::IsAccountPath(accountId) ? s.android_store_root + accountId + "&hl=en"
                                                    : std::string();
    return StorePages::IsDigitsId(accountId) ? s.ios_store_host + "/us/developer/id" + accountId
                                             : std::string();
}

std::shared_ptr<eng::WebRequest> AccountInfo::LoadMostImportantApp(const std::string& accountId) {
    const std::string url = DeveloperPageUrl(accountId);
    // The completion captures this copy and not `this`, so the AccountInfo may be gone before the
    // reply arrives.
    Result done = result;
    if (url.empty()) {
        eng::Log::Warning("Load Account page error:account id refused");
        // The callback runs inside this call, before the null return, so callers must handle both
        // a null request and an early answer.
        if (done) done(std::nullopt);
        return nullptr;
    }
    const bool android = platform == eng::RuntimePlatform::Android;
    const std::string appLinkPrefix = StoreSettings::Get().ios_store_host + "/us/app/";
    std::shared_ptr<eng::WebRequest> request = GetStorePage(url);
    request->completed = eng::Delegate<eng::WebRequest&>([done, android, appLinkPrefix](eng::WebRequest& op) {
        std::optional<std::string> appId;
        if (op.IsNetworkError() || op.IsHttpError()) {
            eng::Log::Warning("Load Account page error:" + op.Error());
        } else {
            const auto& bytes = op.Bytes();
            appId = android ? StorePages::ParseAndroidAccountPage(bytes.data(), bytes.size())
                            : StorePages::ParseiOSAccountPage(bytes.data(), bytes.size(), appLinkPrefix);
        }
        if (done) done(appId);
    });
    return request;
}

}  // namespace Quillo::AppStore
