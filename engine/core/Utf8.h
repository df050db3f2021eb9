#pragma once
// Text operations by code point over UTF-8: length, substrings and lower case. Some scene, clip and
// food names hold a Cyrillic letter that looks Latin, so cutting or comparing them byte-wise would
// split a character or miss a match. A byte that does not start a valid sequence counts as one
// character of its own and is copied unchanged, so no input is ever rejected or lost.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::Utf8 {

// One character read from a text.
struct Decoded {
    char32_t codePoint = 0;  // the byte's value when `valid` is false
    std::size_t size = 0;    // bytes taken, 1 to 4; 0 only at the end of the text
    bool valid = false;
};

// The character that starts at byte `at` (a stray or truncated byte is one invalid character).
Decoded DecodeAt(std::string_view text, std::size_t at);
// Appends the UTF-8 bytes of a code point (an invalid one, such as a surrogate, as U+FFFD).
void Append(char32_t codePoint, std::string& out);

bool IsValid(std::string_view text);
// Characters in the text.
std::size_t Length(std::string_view text);
// The byte offset after the first `count` characters (the text's size when it has fewer).
std::size_t ByteOffset(std::string_view text, std::size_t count);
// `count` characters from character `start`, clamped to the text; a view into `text`.
std::string_view Substring(std::string_view text, std::size_t start,
                           std::size_t count = std::string_view::npos);
// The first `count` characters.
inline std::string_view Prefix(std::string_view text, std::size_t count) {
    return Substring(text, 0, count);
}

// The simple (one to one) lower case of a code point, independent of the user's locale.
char32_t ToLower(char32_t codePoint);
// Appends the lower-case form; allocates only when `out` must grow.
void AppendLower(std::string_view text, std::string& out);
std::string ToLower(std::string_view text);

}  // namespace eng::Utf8
