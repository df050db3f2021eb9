#pragma once
// The UI texts' rich-text subset: <b>, <i>, <color=...> and <size=...> with their closing tags. Other
// text, unknown tags included, is shown as typed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// A stretch of text with one style. `text` is a slice of the parsed string (valid while it is).
struct TextRun {
    std::string_view text;
    bool bold = false, italic = false;
    bool colored = false;  // a <color> tag chose `color`; otherwise the text's own colour applies
    Color color = Color::White();
    float size = 0;  // font units from a <size> tag; 0: the text's own size
};

// Appends the runs of `text` to `out` (cleared first). A closing tag ends the innermost open tag of its
// kind; one with nothing open is dropped, as is a tag whose value cannot be read (the style stays).
// Reuses `out`'s storage: parsing a text again allocates nothing.
void ParseRichText(std::string_view text, std::vector<TextRun>& out);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "orange", ...), optionally quoted.
bool ParseRichTextColor(std::string_view value, Color& out);

// Removes the supported tags; the rest stays.
std::string StripRichText(const std::string& text);

}  // namespace eng
