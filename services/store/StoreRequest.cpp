/*
 * Builds a GET whose only header is the User-Agent shared with ApplicationInfoLoader, and returns
 * the engine's request object.
 */
#include "services/store/StoreRequest.h"

#include "engine/platform/PlatformServices.h"
#include "services/store/ApplicationInfoLoader.h"

namespace Quillo::AppStore {

std::shared_ptr<eng::WebRequest> GetStorePage(const std::string& url) {
    return eng::Web().Get(
        eng::WebRequestDef{.url = url, .headers = {{"User-Agent", ApplicationInfoLoader::kUserAgent}}});
}

}  // namespace Quillo::AppStore
