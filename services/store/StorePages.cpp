/*
 * Cuts app ids and store records out of store pages and lookup replies, and holds the field rules
 * that those values must pass. The page readers search for fixed text markers, usually inside a
 * byte window of the page, and do not parse the HTML. The lookup reader parses JSON and passes the
 * first result to ApplicationInfo::FromJson, which is defined here as well. A value that breaks
 * its rule is dropped, and the readers answer none or false when the item they depend on is
 * absent.
 */
#include "services/store/StorePages.h"

#include <cctype>

#include "engine/platform/HttpBody.h"

namespace Quillo::AppStore::StorePages {

namespace {

constexpr std::string_view kAndroidDetailsMarker = "<a href=\"/store/apps/details?id=";
constexpr std::string_view kiOSTargetMarker = "&quot;targetId&quot;:&quot;";
constexpr std::string_view kiOSTargetEnd = "&quot;";

constexpr std::string_view kIconMarker = "<img src=\"";
constexpr std::string_view kNameMarker = "itemprop=\"name\">";
constexpr std::string_view kAccountMarker = "href=\"/store/apps/dev";
constexpr std::string_view kAccountPrefix = "store/apps/dev";
constexpr std::string_view kScreenshotMarker = "data-screenshot-item-index=";
constexpr std::string_view kSrcsetMarker = "srcset=\"";
constexpr std::string_view kDescriptionMarker = "<meta itemprop=\"description\" ";
constexpr std::string_view kContentMarker = "content=\"";
constexpr std::string_view kVersionMarker = ">Current Version<";

constexpr std::size_t kMaxVersionLength = 64;

// A marker counts only past the window's first byte, as the pages are read.
std::optional<std::size_t> FindAbove0(std::string_view text, std::string_view marker, std::size_t from = 0) {
    const std::size_t at = text.find(marker, from);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    return at;
}

// The result is a view into `text` and lives no longer than it. A missing end mark gives none,
// while an end mark right at `from` gives an empty value.
std::optional<std::string_view> Until(std::string_view text, std::size_t from, std::string_view end) {
    const std::size_t stop = text.find(end, from);
    if (stop == std::string_view::npos) return std::nullopt;
    return text.substr(from, stop - from);
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts code points by skipping continuation bytes: "é" is the two bytes C3 A9 and counts as one.
std::size_t CountChars(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if (!IsUtf8Continuation(c)) ++n;
    return n;
}

}  // namespace

namespace {

std::string TextField(const nlohmann::json& doc, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return {};
    // Only whole numbers are turned into text. A fraction, boolean, list or object goes on to
    // get<std::string>, which throws; null counts as a missing key.
    if (it->is_number_unsigned() || it->is_number_integer()) return it->dump();
    return it->get<std::string>();
}

}  // namespace

std::optional<std::string> Window(const std::uint8_t* data, std::size_t size, std::size_t from,
                                  std::size_t fromEnd) {
    // A page of 250,000 bytes with margins of 190,000 and 20,000 leaves a window of 40,000 bytes;
    // one shorter than both margins together gives none. The cuts may fall inside a multi-byte
    // character, so the decoding has to be lenient.
    if (size < from + fromEnd) return std::nullopt;
    return eng::DecodeUtf8Lenient(data + from, size - from - fromEnd);
}

std::optional<std::string> ParseAndroidAccountPage(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::string> text = Window(data, size, 190'000, 20'000);
    if (!text) return std::nullopt;
    const auto at = FindAbove0(*text, kAndroidDetailsMarker);
    if (!at) return std::nullopt;
    const auto id = Until(*text, *at + kAndroidDetailsMarker.size(), "\"");
    if (!id || !IsPackageId(*id)) return std::nullopt;
    return std::string(*id);
}

std::optional<std::string> ParseiOSAccountPage(const std::uint8_t* data, std::size_t size,
                                               std::string_view appLinkPrefix) {
    const std::optional<std::string> text = Window(data, size, 15'000, 85'000);
    if (!text || appLinkPrefix.empty()) return std::nullopt;
    const auto at = FindAbove0(*text, appLinkPrefix);
    if (!at) return std::nullopt;
    // The search starts behind the first app link, so a target id that stands earlier in the page
    // is not taken for that app.
    const auto marker = FindAbove0(*text, kiOSTargetMarker, *at + appLinkPrefix.size());
    if (!marker) return std::nullopt;
    const auto id = Until(*text, *marker + kiOSTargetMarker.size(), kiOSTargetEnd);
    if (!id || !IsDigitsId(*id)) return std::nullopt;
    return std::string(*id);
}

std::string AndroidAppPageText(const std::uint8_t* data, std::size_t size) {
    // Above 350,000 bytes the two margins, 250,000 together, always fit, so Window has a value
    // here. Smaller pages are read whole.
    if (size > 350'000) return *Window(data, size, 220'000, 30'000);
    return eng::DecodeUtf8Lenient(data, size);
}

// Only the icon marker is required. `p` moves forward as fields are found, so the fields are
// expected in the order icon, name, account, screenshot, description, version. A field that is not
// found leaves `p` and its old value in `info` alone, and the next search starts from the same
// place.
bool ParseAndroidAppPageText(std::string_view text, ApplicationInfo& info) {
    const auto icon = FindAbove0(text, kIconMarker);
    if (!icon) return false;
    std::size_t p = *icon + kIconMarker.size();

    if (const auto url = Until(text, p, "\""); url && IsSafeHttpsUrl(*url)) info.artworkUrl100 = *url;

    if (const auto name = FindAbove0(text, kNameMarker, p)) {
        // The name sits inside one more tag, so the search skips to that tag's '>': in
        // `itemprop="name"><span>Title</span>` the value starts after `<span>` and ends at the
        // next '<', giving "Title".
        const std::size_t gt = text.find('>', *name + kNameMarker.size());
        if (gt != std::string_view::npos && gt > 0) {
            if (const auto value = Until(text, gt + 1, "<")) {
                info.trackName = CleanText(*value, kMaxNameLength);
                p = gt + 1;
            }
        }
    }

    if (const auto account = FindAbove0(text, kAccountMarker, p)) {
        const std::size_t end = *account + kAccountMarker.size();
        if (const auto rest = Until(text, end, "\"")) {
            // The marker ends in the middle of a word, so its start is put back: a rest of
            // "eloper?id=77" becomes "store/apps/developer?id=77". The leading slash is left out,
            // as IsAccountPath requires.
            const std::string path = std::string(kAccountPrefix) + std::string(*rest);
            if (IsAccountPath(path)) info.artistId = path;
            p = end;
        }
    }

    if (const auto shot = FindAbove0(text, kScreenshotMarker, p)) {
        if (const auto srcset = FindAbove0(text, kSrcsetMarker, *shot + kScreenshotMarker.size())) {
            const std::size_t from = *srcset + kSrcsetMarker.size();
            // A srcset entry may carry a size after its address, so the address ends at the first
            // space or quote, whichever comes first.
            const std::size_t stop = text.find_first_of(" \"", from);
            if (stop != std::string_view::npos) {
                const std::string_view url = text.substr(from, stop - from);
                if (IsSafeHttpsUrl(url)) info.imageURL(std::string(url));
                p = from;
            }
        }
    }

    if (const auto meta = FindAbove0(text, kDescriptionMarker, p)) {
        if (const auto content = FindAbove0(text, kContentMarker, *meta + kDescriptionMarker.size())) {
            const std::size_t from = *content + kContentMarker.size();
            if (const auto value = Until(text, from, "\">")) {
                // Cleaning comes first, so that removed control characters do not count toward the
                // length limit of the short form.
                info.description = ShortDescription(CleanText(*value, kMaxDescriptionLength));
                p = from;
            }
        }
    }

    if (const auto version = FindAbove0(text, kVersionMarker, p)) {
        const std::size_t dot = text.find('.', *version + kVersionMarker.size());
        if (dot != std::string_view::npos && dot > 0) {
            // The whole run of digits before the dot, so that "10.2" stays "10.2".
            std::size_t from = dot;
            while (from > 0 && std::isdigit(static_cast<unsigned char>(text[from - 1]))) --from;
            // With no digit before the dot, the value starts one character earlier: "v.2" stays
            // "v.2".
            if (from == dot) from = dot - 1;
            if (const auto value = Until(text, from, "<"))
                info.version = CleanText(*value, kMaxVersionLength);
        }
    }
    return true;
}

std::optional<ApplicationInfo> ParseiOSLookup(std::string_view body, bool* emptyList) {
    if (emptyList) *emptyList = false;
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and so leaves by the next line.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto results = doc.find("results");
    if (results == doc.end() || !results->is_array()) return std::nullopt;
    if (results->empty()) {
        if (emptyList) *emptyList = true;
        return std::nullopt;
    }
    if (!results->front().is_object()) return std::nullopt;
    // FromJson throws when a field has the wrong kind; here that makes the whole reply unusable
    // instead of reaching the caller as an exception.
    try {
        return ApplicationInfo::FromJson(results->front());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::string ShortDescription(std::string text) {
    // Up to 100 characters pass unchanged. The loop stops at the first byte of the 96th character,
    // so a text of 101 characters becomes 95 plus "...", 98 in all, and no character is split.
    if (CountChars(text) <= 100) return text;
    std::size_t bytes = 0;
    for (std::size_t chars = 0; bytes < text.size(); ++bytes) {
        if (!IsUtf8Continuation(text[bytes]) && chars++ == 95) break;
    }
    text.resize(bytes);
    return text + "...";
}

// Requires a leading letter and at least one dot, with no two dots in a row and none at the end:
// "com.game" passes, while "game", "com..game" and "com.game." are refused.
bool IsPackageId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength || !std::isalpha(static_cast<unsigned char>(id[0])))
        return false;
    bool dotted = false;
    char previous = 0;
    for (char c : id) {
        if (c == '.') {
            if (previous == '.') return false;
            dotted = true;
        } else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
        previous = c;
    }
    return dotted && previous != '.';
}

bool IsDigitsId(std::string_view id) {
    if (id.empty() || id.size() > 20) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool IsAccountPath(std::string_view path) {
    if (path.size() > kMaxIdLength || path.substr(0, kAccountPrefix.size()) != kAccountPrefix) return false;
    // A ".." segment (or its escaped form) would climb out of the developer pages on the store's host.
    for (std::size_t start = 0; start <= path.size();) {
        // Without a further separator the segment runs to the end of the path; `start` then
        // becomes size + 1 and ends the loop.
        const std::size_t end = std::min(path.find_first_of("/?&", start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        int dots = 0;
        bool other = false;
        for (std::size_t i = 0; i < segment.size() && !other; ++i) {
            if (segment[i] == '.') {
                ++dots;
            } else if (segment.substr(i, 3) == "%2e" || segment.substr(i, 3) == "%2E") {
                ++dots;
                // Together with the loop's own step this skips the three characters of an escaped
                // dot. The segment "%2E." thus counts two dots and nothing else, and is refused.
                i += 2;
            } else {
                other = true;
            }
        }
        if (!other && dots == 2) return false;
        start = end + 1;
    }
    for (char c : path)
        if (!std::isalnum(static_cast<unsigned char>(c)) &&
            std::string_view("/?=&_.~%+-").find(c) == std::string_view::npos)
            return false;
    return true;
}

bool IsSafeHttpsUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // The scheme alone is refused too, which guarantees that the host character read below exists.
    if (url.size() <= kScheme.size() || url.size() > kMaxUrlLength ||
        url.substr(0, kScheme.size()) != kScheme)
        return false;
    for (char c : url) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // be judged by the wrong end of the range.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\') return false;
    }
    const char host = url[kScheme.size()];
    return std::isalnum(static_cast<unsigned char>(host));
}

std::string CleanText(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes));
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;
        out.push_back(c);
    }
    if (out.size() > maxBytes) {
        // Moves the cut back to the start of a character. "aé" is the bytes 61 C3 A9; with a limit
        // of 2 the cut would fall on A9, so it steps back to C3 and leaves "a".
        std::size_t cut = maxBytes;
        while (cut > 0 && IsUtf8Continuation(out[cut])) --cut;
        out.resize(cut);
    }
    return out;
}

}  // namespace Quillo::AppStore::StorePages

namespace Quillo::AppStore {

// Kept beside the page readers: the lookup reply and the cache file are outside input too, and the
// fuzz target of the readers needs no engine.
ApplicationInfo ApplicationInfo::FromJson(const nlohmann::json& doc) {
    using namespace StorePages;
    ApplicationInfo info;
    if (!doc.is_object())
        throw nlohmann::json::type_error::create(302, "ApplicationInfo is not an object", &doc);
    // A text that breaks its rule leaves the field empty and the rest of the record is still read;
    // only a wrong JSON kind throws.
    if (std::string url = TextField(doc, "artworkUrl100"); IsSafeHttpsUrl(url))
        info.artworkUrl100 = std::move(url);
    if (const auto shots = doc.find("ipadScreenshotUrls"); shots != doc.end() && !shots->is_null()) {
        // The conversion throws if the value is not a list of strings, whereas a string that fails
        // the address rule is just skipped.
        for (const auto& shot : shots->get<std::vector<std::string>>())
            if (IsSafeHttpsUrl(shot)) info.ipadScreenshotUrls.push_back(shot);
    }
    info.trackName = CleanText(TextField(doc, "trackName"), kMaxNameLength);
    info.description = CleanText(TextField(doc, "description"), kMaxDescriptionLength);
    if (std::string id = TextField(doc, "trackId"); IsDigitsId(id)) info.trackId = std::move(id);
    // Two forms are accepted because the lookup reply sends a number, while the Android page
    // reader stores a developer page path.
    if (std::string id = TextField(doc, "artistId"); IsDigitsId(id) || IsAccountPath(id))
        info.artistId = std::move(id);
    info.version = CleanText(TextField(doc, "version"), 64);
    if (std::string id = TextField(doc, "bundleId"); IsPackageId(id)) info.bundleId = std::move(id);
    return info;
}

nlohmann::ordered_json ApplicationInfo::ToJson() const {
    // The ordered type keeps the keys in the order written here. They match the keys FromJson
    // reads, and empty fields are written as empty values, which it reads back as empty.
    nlohmann::ordered_json doc;
    doc["artworkUrl100"] = artworkUrl100;
    doc["ipadScreenshotUrls"] = ipadScreenshotUrls;
    doc["trackName"] = trackName;
    doc["description"] = description;
    doc["trackId"] = trackId;
    doc["artistId"] = artistId;
    doc["version"] = version;
    doc["bundleId"] = bundleId;
    return doc;
}

}  // namespace Quillo::AppStore
