#pragma once
// Web addresses that come from settings and downloads: the rules for fetching one, and percent-
// encoding of a value put into one.
#include <string>
#include <string_view>

namespace eng {

// Why the address may not be fetched; empty when it may. Allowed: https to any host, and, only when
// `allowLoopbackHttp` is set (tests), plain http to 127.0.0.1, ::1 or localhost. An address with
// blanks, control characters, backslashes or bytes outside ASCII, without a host, with more than one
// "@", a host of other characters than letters, digits, "-", "." and "_" (or an IPv6 address in
// brackets), a port that is not a number up to 65535, or longer than 8,192 bytes is refused.
std::string CheckWebAddress(std::string_view url, bool allowLoopbackHttp = false);

namespace detail {
// The rule on an address already taken apart: https to any host; plain http to a loopback host only
// when `allowLoopbackHttp` is set. Empty when it may be fetched. The web worker applies it to libcurl's
// own reading of each address as well, so that an address passes only when both readings agree.
std::string CheckSchemeAndHost(std::string_view scheme, std::string_view host, bool allowLoopbackHttp);
}  // namespace detail

// Every byte outside A-Z a-z 0-9 - . _ ~ percent-encoded (for a query value or a path segment).
std::string EscapeUrlComponent(std::string_view value);

}  // namespace eng
