#pragma once
// The parts of a web reply that come from outside and must be bounded: the body bytes (with a size
// cap), the header lines and the body's text. Pure functions and a buffer, so they can be fuzzed
// without a network.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Body bytes collected up to a cap. Once a chunk would pass the cap nothing more is kept and the
// body counts as oversize (the transfer is then aborted by the caller).
class HttpBody {
public:
    explicit HttpBody(std::size_t capBytes = 4u << 20) : cap_(capBytes) {}

    // False when the chunk would take the body past the cap (the chunk is not kept).
    bool Append(const void* data, std::size_t size);
    void Clear();

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Cap() const { return cap_; }
    bool Oversize() const { return oversize_; }

private:
    std::size_t cap_;
    std::vector<std::uint8_t> bytes_;
    bool oversize_ = false;
};

struct HttpHeader {
    std::string name;   // as sent; compare ignoring ASCII case
    std::string value;  // surrounding blanks removed
};

struct HttpStatusLine {
    int code = 0;
    std::string reason;  // may be empty (HTTP/2 sends none)
};

// One received header line ("Name: value", with or without its CR LF). None for a status line, an
// empty line, a line without a colon, a name that is not a token, or a value with control characters.
std::optional<HttpHeader> ParseHttpHeaderLine(std::string_view line);
// "HTTP/1.1 404 Not Found" and "HTTP/2 200"; none for anything else.
std::optional<HttpStatusLine> ParseHttpStatusLine(std::string_view line);
// A header we send must not be able to smuggle another line: a token name and a value without
// CR, LF or other control characters (tab allowed).
bool IsSafeRequestHeader(std::string_view name, std::string_view value);
// The body as UTF-8 text: a leading byte-order mark is dropped, every invalid or truncated sequence
// (overlong forms, surrogates, code points above U+10FFFF) becomes U+FFFD, NUL bytes are kept.
std::string DecodeUtf8Lenient(const std::uint8_t* data, std::size_t size);
inline std::string DecodeUtf8Lenient(const std::vector<std::uint8_t>& bytes) {
    return DecodeUtf8Lenient(bytes.data(), bytes.size());
}
// ASCII case-insensitive comparison of header names.
bool HeaderNameEquals(std::string_view a, std::string_view b);

}  // namespace eng
