#pragma once
// The readers of the store pages' outside bytes: the developer pages, the Android app page and the iOS
// lookup reply. Values are found by fixed text markers inside fixed byte windows; every value found is
// checked against a strict form (ids, account paths, https addresses, bounded plain texts) and dropped
// when it does not fit. Pure functions, so they can be fuzzed without a network.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/store/ApplicationInfo.h"

namespace Quillo::AppStore::StorePages {

// Caps of the values taken from a page.
constexpr std::size_t kMaxIdLength = 255;
constexpr std::size_t kMaxNameLength = 200;
constexpr std::size_t kMaxUrlLength = 2048;
constexpr std::size_t kMaxDescriptionLength = 4000;

// The bytes [from, size - fromEnd) decoded as UTF-8 (invalid sequences replaced); none when the page is
// too short for that window.
std::optional<std::string> Window(const std::uint8_t* data, std::size_t size, std::size_t from,
                                  std::size_t fromEnd);

// Developer pages: the first app listed, or none.
std::optional<std::string> ParseAndroidAccountPage(const std::uint8_t* data, std::size_t size);
// `appLinkPrefix`: the iOS store's web address followed by "/us/app/".
std::optional<std::string> ParseiOSAccountPage(const std::uint8_t* data, std::size_t size,
                                               std::string_view appLinkPrefix);

// The decoded part of an Android app page that the fields are read from (pages over 350,000 bytes are
// cut to [220,000, size - 30,000)).
std::string AndroidAppPageText(const std::uint8_t* data, std::size_t size);
// Fills `info` from that text; false (nothing changed) when the icon marker is missing. The name keeps
// its character references; the caller removes them.
bool ParseAndroidAppPageText(std::string_view text, ApplicationInfo& info);

// The first record of a lookup reply; none when the body is not such JSON, and `emptyList` set when
// the list is there but empty.
std::optional<ApplicationInfo> ParseiOSLookup(std::string_view body, bool* emptyList = nullptr);

// A text longer than 100 characters becomes its first 95 followed by "..." (characters, not bytes).
std::string ShortDescription(std::string text);

// The strict forms.
bool IsPackageId(std::string_view id);  // com.maker.game
bool IsDigitsId(std::string_view id);   // 1234567890
bool IsAccountPath(std::string_view path);
bool IsSafeHttpsUrl(std::string_view url);
// Control characters removed and the text cut to `maxBytes` at a character boundary.
std::string CleanText(std::string_view text, std::size_t maxBytes);

}  // namespace Quillo::AppStore::StorePages
