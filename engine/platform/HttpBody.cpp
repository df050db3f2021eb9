/*
 * Collects a reply body within a size cap and turns raw header lines, status lines and body bytes
 * into checked values. Both line parsers drop the line end first, then test the pieces with the
 * small character helpers, and answer none instead of throwing. The header parser and the request
 * header check share the same token and control character tests, so what is accepted on receipt
 * and on sending follows one rule. The text decoder stands apart and reads bytes straight from the
 * caller's memory.
 */
#include "engine/platform/HttpBody.h"

#include <cstring>

#include "engine/core/Utf8.h"

namespace eng {
namespace {

bool IsTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9') return true;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    // strchr also finds the terminating NUL of the list, so a zero byte would count as a token
    // character without the second test.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != 0;
}

bool IsToken(std::string_view s) {
    if (s.empty()) return false;
    for (const char ch : s)
        if (!IsTokenChar(static_cast<unsigned char>(ch))) return false;
    return true;
}

bool HasControl(std::string_view s) {
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass, so non-ASCII text in a value is kept as it came.
        if ((c < 0x20 && c != '\t') || c == 0x7f) return true;
    }
    return false;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view DropLineEnd(std::string_view line) {
    // At most one LF and then one CR go; a further one stays in the line, where HasControl can
    // find it.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

bool HttpBody::Append(const void* data, std::size_t size) {
    if (oversize_) return false;
    // The held size never exceeds the cap, so this subtraction cannot wrap, whereas adding a huge
    // `size` could. With a cap of 10 and 7 bytes held, a chunk of 4 is refused whole; the flag
    // then refuses even a later chunk of 1.
    if (size > cap_ - bytes_.size()) {
        oversize_ = true;
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return true;
}

void HttpBody::Clear() {
    bytes_.clear();
    oversize_ = false;
}

std::optional<HttpHeader> ParseHttpHeaderLine(std::string_view line) {
    line = DropLineEnd(line);
    // The first colon splits the line, so "Host: a:80" keeps "a:80" as its value. The name is not
    // trimmed: "Host : a" fails because a blank is no token character.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (!IsToken(name) || HasControl(value)) return std::nullopt;
    return HttpHeader{std::string(name), std::string(value)};
}

std::optional<HttpStatusLine> ParseHttpStatusLine(std::string_view line) {
    line = DropLineEnd(line);
    if (line.substr(0, 5) != "HTTP/") return std::nullopt;
    const std::size_t sp = line.find(' ');
    // Ensures three characters follow the blank, so the digit loop stays inside the line. "HTTP/2
    // 200" has its blank at 6 and passes with exactly 10 characters.
    if (sp == std::string_view::npos || line.size() < sp + 4) return std::nullopt;
    int code = 0;
    for (std::size_t i = sp + 1; i < sp + 4; ++i) {
        const char c = line[i];
        if (c < '0' || c > '9') return std::nullopt;
        code = code * 10 + (c - '0');
    }
    // A fourth digit is refused here: "HTTP/2 2000" gives none, not 200.
    if (line.size() > sp + 4 && line[sp + 4] != ' ') return std::nullopt;
    if (code < 100) return std::nullopt;
    HttpStatusLine status;
    status.code = code;
    if (line.size() > sp + 5) {
        const std::string_view reason = TrimBlanks(line.substr(sp + 5));
        // A reason with control characters is left empty, while the code still counts.
        if (!HasControl(reason)) status.reason = std::string(reason);
    }
    return status;
}

bool IsSafeRequestHeader(std::string_view name, std::string_view value) {
    return IsToken(name) && !HasControl(value);
}

bool HeaderNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Only letters are folded; setting the bit on every byte would make '[' equal to '{'.
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x | 0x20);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y | 0x20);
        if (x != y) return false;
    }
    return true;
}

std::string DecodeUtf8Lenient(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(size);
    std::size_t i = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) i = 3;
    while (i < size) {
        const std::uint8_t b = data[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0, min = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            Utf8::Append(kReplacement, out);  // a stray continuation byte or 0xF8..0xFF
            ++i;
            continue;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC. The loop
        // stops at the first byte that does not fit, so E2 82 41 gives one replacement and the 'A'
        // is still read.
        std::size_t k = 1;
        for (; k < len && i + k < size && (data[i + k] & 0xC0) == 0x80; ++k)
            cp = (cp << 6) | (data[i + k] & 0x3F);
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Truncated or not a valid scalar: one replacement for the bytes taken, resume after them.
            Utf8::Append(kReplacement, out);
            i += k;
            continue;
        }
        Utf8::Append(cp, out);
        i += len;
    }
    return out;
}

}  // namespace eng
