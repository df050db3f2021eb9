// Fuzz target: the handling of a web reply's outside bytes: header and status lines, the body cap
// over arbitrary chunking, the lenient UTF-8 decoding of the body, and the address rules that a
// redirect's Location must pass.
// Properties: the decoded text is valid UTF-8 (decoding it again changes nothing), parsed headers are
// safe to send back, the capped body never passes its cap and keeps a prefix of the input, an
// accepted address is https (or plain http only under the loopback switch), and percent-encoding
// leaves only unreserved characters and escapes.
// fuzz-sources: engine/platform/HttpBody.cpp engine/platform/WebAddress.cpp engine/core/Utf8.cpp
// fuzz-libraries: curl
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/platform/HttpBody.h"
#include "engine/platform/WebAddress.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);

    // Header and status lines: every line of the input, as curl hands them over (with their CR LF).
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        end = end == std::string_view::npos ? all.size() : end + 1;
        const std::string_view line = all.substr(start, end - start);
        if (auto header = eng::ParseHttpHeaderLine(line)) {
            Check(eng::IsSafeRequestHeader(header->name, header->value));
            Check(eng::HeaderNameEquals(header->name, header->name));
        }
        if (auto status = eng::ParseHttpStatusLine(line)) {
            Check(status->code >= 100 && status->code <= 999);
            Check(status->reason.find('\n') == std::string::npos && status->reason.find('\r') == std::string::npos);
        }
        start = end;
    }

    // The body in chunks whose sizes come from the input; the cap from the first two bytes.
    if (size >= 2) {
        const std::size_t cap = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % 4096;
        eng::HttpBody body(cap);
        std::size_t offset = 2;
        bool refused = false;
        while (offset < size) {
            const std::size_t chunk = std::min<std::size_t>(1 + data[offset] % 64, size - offset);
            const bool kept = body.Append(data + offset, chunk);
            if (!kept) refused = true;
            Check(!(refused && kept));
            offset += chunk;
        }
        Check(body.Size() <= cap);
        Check(body.Oversize() == refused);
        Check(body.Size() == 0 || std::memcmp(body.Bytes().data(), data + 2, body.Size()) == 0);
    }

    // The whole input as an address, e.g. a Location header's value.
    auto lowerPrefix = [&](std::string_view prefix) {
        if (all.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(all[i])) != prefix[i]) return false;
        return true;
    };
    if (eng::CheckWebAddress(all, false).empty()) Check(lowerPrefix("https:"));
    if (eng::CheckWebAddress(all, true).empty()) Check(lowerPrefix("https:") || lowerPrefix("http:"));
    const std::string escaped = eng::EscapeUrlComponent(all);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '%') {
            Check(i + 2 < escaped.size() && std::isxdigit(static_cast<unsigned char>(escaped[i + 1])) &&
                  std::isxdigit(static_cast<unsigned char>(escaped[i + 2])));
        } else {
            Check(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~');
        }
    }

    const std::string text = eng::DecodeUtf8Lenient(data, size);
    const std::string again =
        eng::DecodeUtf8Lenient(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // A leading byte-order mark in the output (from an input "\xEF\xBB\xBF\xEF\xBB\xBF") is dropped by
    // the second pass; apart from that the text must be stable.
    const bool bomAgain = text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    Check(bomAgain ? again == text.substr(3) : again == text);
    return 0;
}
