#include "engine/core/Utf8.h"

#include <locale.h>
#include <wctype.h>

namespace eng::Utf8 {
namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The C library's Unicode case table, read through its built-in "C.UTF-8" locale so that the
// user's own locale never changes a name. Made once; none where the C library has no such locale.
locale_t CaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// Used only without that locale: the letters of the scripts the game's names and texts use.
char32_t LowerFromTable(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;     // Latin-1
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Cyrillic Ѐ..Џ
    return c;
}

}  // namespace

Decoded DecodeAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return {};
    const auto b0 = static_cast<unsigned char>(text[at]);
    const Decoded stray{b0, 1, false};
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t size;
    char32_t c;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        size = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        size = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        size = 4;
        c = b0 & 0x07;
    } else {
        return stray;  // a continuation byte, an overlong lead (C0, C1) or a lead past U+10FFFF
    }
    if (text.size() - at < size) return stray;
    for (std::size_t i = 1; i < size; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(b)) return stray;
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not characters.
    if ((size == 3 && c < 0x800) || (size == 4 && c < 0x10000) || c > 0x10FFFF ||
        (c >= 0xD800 && c <= 0xDFFF))
        return stray;
    return {c, size, true};
}

void Append(char32_t c, std::string& out) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = DecodeAt(text, i);
        if (!d.valid) return false;
        i += d.size;
    }
    return true;
}

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) i += DecodeAt(text, i).size;
    return count;
}

std::size_t ByteOffset(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) i += DecodeAt(text, i).size;
    return i;
}

std::string_view Substring(std::string_view text, std::size_t start, std::size_t count) {
    const std::size_t from = ByteOffset(text, start);
    const std::string_view rest = text.substr(from);
    return rest.substr(0, ByteOffset(rest, count));
}

char32_t ToLower(char32_t c) {
    if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
    if (const locale_t locale = CaseLocale())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
    return LowerFromTable(c);
}

void AppendLower(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = DecodeAt(text, i);
        if (d.valid)
            Append(ToLower(d.codePoint), out);
        else
            out.push_back(text[i]);
        i += d.size;
    }
}

std::string ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendLower(text, out);
    return out;
}

}  // namespace eng::Utf8
