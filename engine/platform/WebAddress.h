#pragma once
// Web addresses that come from settings and downloads: the rules for fetching one, and percent-
// encoding of a value put into one.
#include <string>
#include <string_view>

namespace eng {

// Why the address may not be fetched; empty when it may. Allowed: https to any host, and, only when
// `allowLoopbackHttp` is set (tests), plain http to 127.0.0.1, ::1 or localhost. An address with
// blanks, control characters or bytes outside ASCII, without a host, or longer than 8,192 bytes is refused.
std::string CheckWebAddress(std::string_view url, bool allowLoopbackHttp = false);

// Every byte outside A-Z a-z 0-9 - . _ ~ percent-encoded (for a query value or a path segment).
std::string EscapeUrlComponent(std::string_view value);

}  // namespace eng
