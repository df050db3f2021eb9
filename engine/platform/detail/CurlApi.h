#pragma once
// libcurl, loaded when the first web request is made rather than at the program's start: its
// dependency tree (TLS, Kerberos, LDAP, SSH and their own libraries, a few dozen in all) costs start-up
// time and resident memory in every run, and most runs make no request. Worker and main thread use the
// one table; it never changes once loaded.
#include <string>

#include <curl/curl.h>

namespace eng::detail {

// clang-format off
#define ENG_CURL_FUNCTIONS(X)                                                                     \
    X(easy_cleanup) X(easy_getinfo) X(easy_init) X(easy_setopt) X(easy_strerror) X(free)          \
    X(global_init) X(multi_add_handle) X(multi_cleanup) X(multi_info_read) X(multi_init)          \
    X(multi_perform) X(multi_poll) X(multi_remove_handle) X(multi_wakeup) X(slist_append)         \
    X(slist_free_all) X(url) X(url_cleanup) X(url_get) X(url_set)
// clang-format on

struct CurlApi {
#define ENG_CURL_SLOT(name) decltype(&::curl_##name) name = nullptr;
    ENG_CURL_FUNCTIONS(ENG_CURL_SLOT)
#undef ENG_CURL_SLOT
};

// The library of that soname, opened and initialised once per process (any thread). Null when it
// cannot be loaded, lacks a function or fails to initialise; `error` then says why (every call).
const CurlApi* LoadCurl(const std::string& soname, std::string& error);

}  // namespace eng::detail
