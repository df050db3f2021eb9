/*
 * Opens libcurl by name, fills a table with its functions and keeps the outcome for the life of
 * the process. LoadCurl holds its lock during the load, so threads asking together cause one load.
 * Each entry sits behind a unique_ptr, so the returned table keeps its address.
 */
#include "engine/platform/detail/CurlApi.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/platform/detail/SharedLibrary.h"

namespace eng::detail {
namespace {

struct Loaded {
    SharedLibrary library;
    CurlApi api;
    bool usable = false;
    std::string error;
};

Loaded Load(const std::string& soname) {
    Loaded l;
    if (!l.library.Open(soname.c_str(), l.error)) return l;
    bool all = true;
// Bind stands before "&& all" so that it runs for every function, even after one has failed.
#define ENG_CURL_BIND(name) all = l.library.Bind(l.api.name, "curl_" #name, l.error) && all;
    ENG_CURL_FUNCTIONS(ENG_CURL_BIND)
#undef ENG_CURL_BIND
    if (!all) return l;
    if (const CURLcode rc = l.api.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        l.error = soname + " did not initialise (" + l.api.easy_strerror(rc) + ")";
        return l;
    }
    l.usable = true;
    return l;
}

}  // namespace

const CurlApi* LoadCurl(const std::string& soname, std::string& error) {
    // One entry per name (a test may ask for a library that is not there); a failure is remembered too.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Loaded>, std::less<>> loaded;
    std::lock_guard lock(mutex);
    auto it = loaded.find(soname);
    if (it == loaded.end()) it = loaded.emplace(soname, std::make_unique<Loaded>(Load(soname))).first;
    if (!it->second->usable) {
        error = it->second->error;
        return nullptr;
    }
    return &it->second->api;
}

}  // namespace eng::detail
