#pragma once
// Looking for a word in an object's name without copying it, so that a name read in play allocates
// nothing.
#include <algorithm>
#include <cctype>
#include <string_view>

namespace Extensions {

// Whether `text` holds `lowerPart` (already lower case), the text's ASCII letters read in lower case:
// the scenes' names are plain ASCII, and other bytes never match a lower-case letter.
inline bool ContainsLower(std::string_view text, std::string_view lowerPart) {
    return std::search(text.begin(), text.end(), lowerPart.begin(), lowerPart.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != text.end();
}

}  // namespace Extensions
