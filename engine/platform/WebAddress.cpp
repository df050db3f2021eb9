/*
 * Decides whether a web address may be fetched and escapes text for use inside one.
 * CheckWebAddress first scans the raw bytes, then cuts scheme, host and port out of the caller's
 * text as views, and hands scheme and host to detail::CheckSchemeAndHost for the final decision.
 * In both, an empty string means accepted and any other text is the reason for refusal. Nothing
 * here keeps state, so the main thread and the web worker can call these functions at the same
 * time.
 */
#include "engine/platform/WebAddress.h"

#include <string>

namespace eng {
namespace {

constexpr std::size_t kMaxUrlLength = 8192;

// Spelled out because the <cctype> tests depend on the locale and are undefined for negative char
// values.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string CheckWebAddress(std::string_view url, bool allowLoopbackHttp) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxUrlLength) return "the address is too long";
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return "the address holds blanks or control characters";
        // Non-ASCII letters belong percent-encoded; raw ones could pass for other hosts.
        if (c >= 0x80) return "the address holds bytes outside ASCII";
        // Some parsers read a backslash as a slash, others as part of the host: refused, so that
        // every reader sees the same host.
        if (c == '\\') return "not a valid address";
    }
    // scheme ":" "//" [userinfo "@"] host [":" port] then "/", "?", "#" or the end. Stricter than the
    // general grammar where readers differ (several "@", a "%" in the host, a zone in an IPv6 address).
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAsciiLetter(url[0])) return "not a valid address";
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return "not a valid address";
        c = LowerAscii(c);
    }
    // Plain http gets past this point even when it is not allowed; CheckSchemeAndHost decides that
    // once the host is known.
    if (scheme != "https" && scheme != "http") return "only https addresses are allowed";
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "not a valid address";
    rest.remove_prefix(2);
    // Cut before the search for "@", so that in host/x@y the "@" stays part of the path. Without a
    // path, find_first_of gives npos and the whole rest is the authority.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        if (authority.find('@') != at) return "not a valid address";
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority, port;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "not a valid address";
        host = authority.substr(0, close + 1);
        // The closing bracket is at index 1 or later, so size() - 2 cannot wrap; "[]" gives an
        // empty range here and is refused below as having no host.
        for (const char c : host.substr(1, host.size() - 2))
            if (!IsHexDigit(c) && c != ':' && c != '.') return "not a valid address";
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') return "not a valid address";
        // "[::1]:8080" gives host "[::1]" and port "8080"; a bare "[::1]" leaves the port empty,
        // which is accepted.
        port = after.empty() ? after : after.substr(1);
    } else if (const std::size_t p = authority.find(':'); p != std::string_view::npos) {
        host = authority.substr(0, p);
        port = authority.substr(p + 1);
    }
    // Five characters at most, then digits only: together they keep std::stoi from throwing, since
    // the largest value it can meet is 99999.
    if (port.size() > 5) return "not a valid address";
    for (const char c : port)
        if (!IsAsciiDigit(c)) return "not a valid address";
    if (!port.empty() && std::stoi(std::string(port)) > 65535) return "not a valid address";
    if (host.empty() || host == "[]") return "the address has no host";
    if (host[0] != '[')
        for (const char c : host)
            if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '-' && c != '.' && c != '_') return "not a valid address";
    return detail::CheckSchemeAndHost(scheme, host, allowLoopbackHttp);
}

namespace detail {

std::string CheckSchemeAndHost(std::string_view scheme, std::string_view host, bool allowLoopbackHttp) {
    std::string h(host);
    for (char& c : h) c = LowerAscii(c);
    if (h.empty()) return "the address has no host";
    if (scheme == "https") return {};
    if (scheme == "http" && allowLoopbackHttp) {
        if (h != "127.0.0.1" && h != "[::1]" && h != "localhost") return "plain http is allowed only to a loopback address";
        return {};
    }
    return "only https addresses are allowed";
}

}  // namespace detail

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
            // A space (0x20) becomes "%20" and "%" itself "%25", so escaping a value twice changes
            // it. The index needs the unsigned byte: a negative char would reach outside the
            // table.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace eng
