/*
 * Turns a tagged string into a list of styled runs in a single pass without copying any
 * characters. The parser keeps counters for bold and italic and a stack each for colour and size.
 * At each recognised tag it first emits the text before the tag under the style in force, then
 * updates that style. Colour values go through the public colour parser, which accepts hex digits
 * or a fixed table of names. Stripping reuses the same pass and joins the slices, so both agree on
 * what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace eng {
namespace {

enum class Tag { None, Bold, Italic, Color, Size };

// The match is exact and case-sensitive, with no trimming: "<B>" or "<b >" yields None and stays
// in the shown text.
Tag TagNamed(std::string_view name) {
    if (name == "b") return Tag::Bold;
    if (name == "i") return Tag::Italic;
    if (name == "color") return Tag::Color;
    if (name == "size") return Tag::Size;
    return Tag::None;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// The array size must equal the number of entries. Extra entries fail to compile, while missing
// ones would leave elements with an empty name, which an empty value would then match.
const std::array<NamedColor, 22> kNamedColors{{
    {"aqua", Rgb(0, 255, 255)},        {"black", Rgb(0, 0, 0)},      {"blue", Rgb(0, 0, 255)},
    {"brown", Rgb(165, 42, 42)},       {"cyan", Rgb(0, 255, 255)},   {"darkblue", Rgb(0, 0, 160)},
    {"fuchsia", Rgb(255, 0, 255)},     {"green", Rgb(0, 128, 0)},    {"grey", Rgb(128, 128, 128)},
    {"lightblue", Rgb(173, 216, 230)}, {"lime", Rgb(0, 255, 0)},     {"magenta", Rgb(255, 0, 255)},
    {"maroon", Rgb(128, 0, 0)},        {"navy", Rgb(0, 0, 128)},     {"olive", Rgb(128, 128, 0)},
    {"orange", Rgb(255, 165, 0)},      {"purple", Rgb(128, 0, 128)}, {"red", Rgb(255, 0, 0)},
    {"silver", Rgb(192, 192, 192)},    {"teal", Rgb(0, 128, 128)},   {"white", Rgb(255, 255, 255)},
    {"yellow", Rgb(255, 255, 0)},
}};

// Strips one pair of matching quotes. Mismatched quotes, or a single quote character on its own,
// come back unchanged.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Nested styles of one kind; deeper nesting than the stack holds keeps the innermost value it has.
template <class T>
struct StyleStack {
    std::array<T, 16> values{};
    int depth = 0;
    // Depth keeps counting past the 16 stored values so that closing tags still pair up. A 17th
    // push stores nothing, Top stays on values[15], and the first Pop only takes depth from 17 to
    // 16.
    void Push(T v) {
        if (depth < static_cast<int>(values.size())) values[static_cast<std::size_t>(depth)] = v;
        ++depth;
    }
    void Pop() { depth = std::max(0, depth - 1); }
    bool Any() const { return depth > 0; }
    // Needs Any() to be true first: at depth 0 the index would be -1.
    T Top() const {
        return values[static_cast<std::size_t>(std::min(depth, static_cast<int>(values.size())) - 1)];
    }
};

}  // namespace

// Writes `out` only on success, which lets ParseRichText pass in the inherited colour and keep it
// when the value is unreadable. A value starting with '#' is never looked up as a name.
bool ParseRichTextColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        const bool shortForm = hex.size() <= 4;
        const std::size_t channels = shortForm ? hex.size() : hex.size() / 2;
        // Alpha starts at 1, so the 3 and 6 digit forms give an opaque colour.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < channels; ++i) {
            int v = 0;
            if (shortForm) {
                const int d = HexDigit(hex[i]);
                if (d < 0) return false;
                // Multiplying by 17 repeats the digit: F becomes 255 and 8 becomes 136, the same
                // as "88" in the long form.
                v = d * 17;
            } else {
                const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
                if (hi < 0 || lo < 0) return false;
                v = hi * 16 + lo;
            }
            c[i] = static_cast<float>(v) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    for (const NamedColor& n : kNamedColors)
        if (n.name == value) {
            out = n.color;
            return true;
        }
    return false;
}

void ParseRichText(std::string_view text, std::vector<TextRun>& out) {
    out.clear();
    int bold = 0, italic = 0;
    struct ChosenColor {
        Color color;
        bool set = false;  // false: the text's own colour
    };
    StyleStack<ChosenColor> colors;
    StyleStack<float> sizes;
    // Captures the style at the moment of the call, so it has to run before a tag changes the
    // counters or stacks. Empty stretches, as between two adjacent tags, add no run.
    auto flush = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        TextRun& r = out.emplace_back();
        r.text = text.substr(from, to - from);
        r.bold = bold > 0;
        r.italic = italic > 0;
        if (colors.Any() && colors.Top().set) {
            r.colored = true;
            r.color = colors.Top().color;
        }
        r.size = sizes.Any() ? sizes.Top() : 0;
    };
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const std::size_t close = text.find('>', i);
        // With no '>' left, no later tag can be complete either, so the rest is plain text for the
        // final flush.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        const std::size_t eq = tag.find('=');
        const Tag kind = TagNamed(tag.substr(0, eq));
        // Leaves runStart alone and resumes just after this '<', so a real tag further on is still
        // found. In "a < b <i>c" the first candidate is " b <i", which is unknown, and the scan
        // then reaches "<i>".
        if (kind == Tag::None) continue;
        flush(runStart, i);
        runStart = close + 1;
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
        switch (kind) {
            case Tag::Bold:
                bold = closing ? std::max(0, bold - 1) : bold + 1;
                break;
            case Tag::Italic:
                italic = closing ? std::max(0, italic - 1) : italic + 1;
                break;
            case Tag::Color:
                if (closing) {
                    colors.Pop();
                } else {
                    // An unreadable value keeps the colour, so that its closing tag still pairs with it.
                    ChosenColor c = colors.Any() ? colors.Top() : ChosenColor{};
                    if (ParseRichTextColor(value, c.color)) c.set = true;
                    colors.Push(c);
                }
                break;
            case Tag::Size:
                if (closing) {
                    sizes.Pop();
                } else {
                    const std::string_view v = Unquote(value);
                    float size = sizes.Any() ? sizes.Top() : 0;
                    float parsed = 0;
                    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), parsed);
                    // The whole value must be a number above zero: "20px" stops early at 'p' and
                    // is refused. The enclosing size is then pushed again, so the closing tag has
                    // an entry to pop.
                    if (ec == std::errc() && end == v.data() + v.size() && parsed > 0) size = parsed;
                    sizes.Push(size);
                }
                break;
            case Tag::None:
                break;
        }
        // The loop's increment then steps past the '>'.
        i = close;
    }
    flush(runStart, text.size());
}

std::string StripRichText(const std::string& text) {
    std::vector<TextRun> runs;
    ParseRichText(text, runs);
    std::string out;
    out.reserve(text.size());
    for (const TextRun& r : runs) out += r.text;
    return out;
}

}  // namespace eng
