#pragma once
// The hidden menu's access code is shipped only as a salted hash, so that reading the packed settings
// record does not give it away: PBKDF2-HMAC-SHA256 (OpenSSL), written as
// "pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>". tools/access_code_hash makes one.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Quillo {

class AccessCodeHash {
public:
    // The work factor of new hashes (the figure OWASP gives for PBKDF2-HMAC-SHA256); a check costs
    // a fraction of a second, so guessing through the gate stays slow.
    static constexpr int kIterations = 600'000;
    // A hash asking for more is refused: checking it would freeze the gate.
    static constexpr int kMaxIterations = 10'000'000;
    static constexpr std::size_t kSaltBytes = 16;
    static constexpr std::size_t kMinSaltBytes = 8;
    static constexpr std::size_t kMaxSaltBytes = 64;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::string_view kScheme = "pbkdf2-sha256";

    // The hash text of `code` with a fresh random salt; empty when the random source or the key
    // derivation fails, or `iterations` is outside 1..kMaxIterations.
    static std::string Make(std::string_view code, int iterations = kIterations);
    // The same with a given salt (kMinSaltBytes..kMaxSaltBytes), for reproducible hashes.
    static std::string MakeWithSalt(std::string_view code, std::span<const unsigned char> salt,
                                    int iterations);
    // True when `text` has the form above within its limits.
    static bool IsHash(std::string_view text);
    // True when `code` derives the key in `hash`, compared in constant time; false for a malformed hash.
    static bool Matches(std::string_view code, std::string_view hash);
};

}  // namespace Quillo
