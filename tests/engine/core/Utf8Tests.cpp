// Text by character over UTF-8: names with a Cyrillic letter that looks Latin are never cut inside a
// character, and damaged bytes are kept rather than lost.
#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

namespace {

// "SAUСE_KETCHUP" with a Cyrillic С (two bytes) in place of the Latin C.
const std::string kSauce =
    "SAU\xD0\xA1"
    "E_KETCHUP";

TEST(Utf8, LengthAndSubstringCountCharactersNotBytes) {
    struct Case {
        std::string text;
        std::size_t start, count;
        std::size_t length;
        std::string substring;
    };
    const Case cases[] = {
        {kSauce, 0, 4, 13, "SAU\xD0\xA1"},  // the cut falls after the two-byte letter
        {kSauce, 3, 1, 13, "\xD0\xA1"},
        {kSauce, 4, 100, 13, "E_KETCHUP"},  // clamped at the end
        {kSauce, 20, 2, 13, ""},            // past the end
        {"a\xF0\x9F\x8D\x95"
         "b",
         1, 1, 3, "\xF0\x9F\x8D\x95"},  // four bytes, one character
        {"\xE2\x82\xAC"
         "5",
         0, 1, 2, "\xE2\x82\xAC"},
        {"", 0, 3, 0, ""},
        // Damaged input: a stray continuation byte and a truncated lead are one character each.
        {"a\x80"
         "b",
         1, 1, 3, "\x80"},
        {"ab\xD0", 2, 1, 3, "\xD0"},
        {"\xC0\xAF", 0, 1, 2, "\xC0"},  // overlong form: not one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::Utf8::Length(c.text), c.length);
        EXPECT_EQ(eng::Utf8::Substring(c.text, c.start, c.count), c.substring);
    }
    EXPECT_EQ(eng::Utf8::Prefix(kSauce, 3), "SAU");
    EXPECT_EQ(eng::Utf8::ByteOffset(kSauce, 4), 5u);
}

TEST(Utf8, LowerCaseByCharacterWhateverTheScript) {
    const std::pair<std::string, std::string> cases[] = {
        {kSauce,
         "sau\xD1\x81"
         "e_ketchup"},                             // Cyrillic С -> с
        {"\xD0\x81\xD0\xAF", "\xD1\x91\xD1\x8F"},  // Ё Я -> ё я
        {"\xCE\xA3\xCE\xA9", "\xCF\x83\xCF\x89"},  // Greek Σ Ω -> σ ω
        {"\xC3\x84pfel", "\xC3\xA4pfel"},          // Latin-1 Ä -> ä
        {"\xC3\x9F", "\xC3\x9F"},                  // ß has no one-character lower case
        {"Qv-121", "qv-121"},
        {"A\x80Z\xD0", "a\x80z\xD0"},  // damaged bytes are kept
    };
    for (const auto& [text, lower] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(eng::Utf8::ToLower(text), lower);
    }
    // Appends, so a caller can reuse one buffer.
    std::string out = "x:";
    eng::Utf8::AppendLower("AB", out);
    EXPECT_EQ(out, "x:ab");
}

TEST(Utf8, DecodeAndAppendRoundTrip) {
    for (const char32_t c : {U'a', U'\u0421', U'\u20AC', U'\U0001F355'}) {
        std::string bytes;
        eng::Utf8::Append(c, bytes);
        const eng::Utf8::Decoded d = eng::Utf8::DecodeAt(bytes, 0);
        EXPECT_TRUE(d.valid);
        EXPECT_EQ(d.codePoint, c);
        EXPECT_EQ(d.size, bytes.size());
    }
    std::string surrogate;
    eng::Utf8::Append(0xD800, surrogate);
    EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
    EXPECT_TRUE(eng::Utf8::IsValid(kSauce));
    EXPECT_FALSE(eng::Utf8::IsValid("\xED\xA0\x80"));      // an encoded surrogate
    EXPECT_FALSE(eng::Utf8::IsValid("\xF4\x90\x80\x80"));  // past U+10FFFF
}

}  // namespace
