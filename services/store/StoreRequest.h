#pragma once
// One GET of a store page with the fixed header, through the engine's https client and its caps.
#include <memory>
#include <string>

namespace eng {
class WebRequest;
}

namespace Quillo::AppStore {

std::shared_ptr<eng::WebRequest> GetStorePage(const std::string& url);

}  // namespace Quillo::AppStore
