#include "engine/platform/WebAddress.h"

#include <algorithm>
#include <cctype>

#include <curl/curl.h>

namespace eng {
namespace {
constexpr std::size_t kMaxUrlLength = 8192;
}

std::string CheckWebAddress(std::string_view url, bool allowLoopbackHttp) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxUrlLength) return "the address is too long";
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return "the address holds blanks or control characters";
        // Non-ASCII letters belong percent-encoded; raw ones could pass for other hosts.
        if (c >= 0x80) return "the address holds bytes outside ASCII";
    }
    CURLU* u = curl_url();
    if (!u) return "out of memory";
    const std::string text(url);
    std::string problem;
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        problem = "not a valid address";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        const std::string s = scheme ? scheme : "";
        std::string h = host ? host : "";
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        curl_free(scheme);
        curl_free(host);
        if (h.empty()) {
            problem = "the address has no host";
        } else if (s == "https") {
            // fine
        } else if (s == "http" && allowLoopbackHttp) {
            if (h != "127.0.0.1" && h != "[::1]" && h != "localhost")
                problem = "plain http is allowed only to a loopback address";
        } else {
            problem = "only https addresses are allowed";
        }
    }
    curl_url_cleanup(u);
    return problem;
}

std::string EscapeUrlComponent(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace eng
