/*
 * Checks the pure functions that take an HTTP reply apart and vet a request's headers, without any
 * network. The body buffer is the one object with state, a byte count and an oversize flag that
 * stays set until Clear; the rest are plain calls from text to result. The parsers answer
 * malformed input with an empty result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/HttpBody.h"

namespace {

using eng::DecodeUtf8Lenient;

// The length is passed along, so a zero byte inside the text does not end it.
std::string Decode(const std::string& bytes) {
    return DecodeUtf8Lenient(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

const std::string kRep = "\xEF\xBF\xBD";  // U+FFFD

TEST(HttpBody, CapRefusesTheChunkThatWouldPassItAndEverythingAfter) {
    eng::HttpBody body(10);
    EXPECT_TRUE(body.Append("12345", 5));
    EXPECT_TRUE(body.Append("67890", 5));  // exactly at the cap
    EXPECT_FALSE(body.Oversize());
    // 10 + 1 passes the cap of 10, so the chunk is dropped whole and the size stays at 10.
    EXPECT_FALSE(body.Append("x", 1));
    EXPECT_TRUE(body.Oversize());
    EXPECT_FALSE(body.Append("", 0));  // stays refused
    EXPECT_EQ(body.Size(), 10u);
    // Clear has to reset the count as well as the flag: with the old 10 bytes still counted, "abc"
    // would be refused.
    body.Clear();
    EXPECT_FALSE(body.Oversize());
    EXPECT_TRUE(body.Append("abc", 3));
}

TEST(HttpBody, DecodesUtf8LenientlyWithoutLosingTheValidParts) {
    struct Case {
        std::string in, out;
    };
    // A broken sequence becomes one mark however many of its bytes were present: C0 AF gives one,
    // while FF FE gives two, since neither byte can start a sequence. In E2 82 z the lead byte
    // promises three bytes, but the z is kept as text.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xEF\xBB\xBFwith bom", "with bom"},
        {"caf\xC3\xA9 \xD0\x9C", "caf\xC3\xA9 \xD0\x9C"},          // Latin and Cyrillic kept
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // 4-byte sequence
        {"a\x80z", "a" + kRep + "z"},                              // stray continuation byte
        {"a\xC3", "a" + kRep},                                     // cut at the end (window edge)
        {"\xE2\x82z", kRep + "z"},                                 // cut in the middle
        {"\xC0\xAF", kRep},                                        // overlong '/'
        {"\xED\xA0\x80", kRep},                                    // surrogate
        {"\xF4\x90\x80\x80", kRep},                                // above U+10FFFF
        {"\xFF\xFE", kRep + kRep},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.in), c.out) << c.in;
}

TEST(HttpBody, HeaderLinesAreParsedOrRefused) {
    auto h = eng::ParseHttpHeaderLine("Content-Type:  text/html; charset=utf-8 \r\n");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->name, "Content-Type");
    EXPECT_EQ(h->value, "text/html; charset=utf-8");
    // An empty value is allowed; an empty name, as in ": no name" below, is not.
    EXPECT_TRUE(eng::ParseHttpHeaderLine("X-Empty:"));
    for (const char* bad : {"HTTP/1.1 200 OK\r\n", "\r\n", "no colon here", ": no name", "Bad Name: v",
                            "X-Bell: a\x07z"})
        EXPECT_FALSE(eng::ParseHttpHeaderLine(bad)) << bad;
    EXPECT_TRUE(eng::HeaderNameEquals("user-agent", "User-Agent"));
    EXPECT_FALSE(eng::HeaderNameEquals("User-Agent", "User-Agent2"));
}

TEST(HttpBody, StatusLines) {
    auto s = eng::ParseHttpStatusLine("HTTP/1.1 404 Not Found\r\n");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->code, 404);
    EXPECT_EQ(s->reason, "Not Found");
    s = eng::ParseHttpStatusLine("HTTP/2 200\r\n");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->code, 200);
    EXPECT_EQ(s->reason, "");
    // The code must be exactly three digits and at least 100, so "20", "2000" and "099" all fail.
    for (const char* bad : {"HTTP/1.1 2x0 OK", "HTTP/1.1 20", "HTTP/1.1 2000", "Server: x", "HTTP/1.1 099 Low"})
        EXPECT_FALSE(eng::ParseHttpStatusLine(bad)) << bad;
}

TEST(HttpBody, RequestHeadersCannotSmuggleLines) {
    EXPECT_TRUE(eng::IsSafeRequestHeader("User-Agent", "Mozilla/5.0 (Windows; U; WindowsNT 5.1; en-US)"));
    // A line break would end this header and start a second one of the caller's choosing.
    EXPECT_FALSE(eng::IsSafeRequestHeader("User-Agent", "x\r\nHost: elsewhere"));
    EXPECT_FALSE(eng::IsSafeRequestHeader("X-A\nB", "v"));
    EXPECT_FALSE(eng::IsSafeRequestHeader("", "v"));
}

}  // namespace
