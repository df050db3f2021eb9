/*
 * Turns an access code into one text that carries all that is needed to check it later, and checks
 * typed codes against such a text. Making a hash draws a salt, derives the key and joins the parts
 * with '$'. Checking takes the text apart, derives a key from the typed code with the stored salt
 * and count, and compares the two keys. Both the form test and the check read the text through the
 * same strict parser, so they accept the same texts.
 */
#include "framework/devmenu/AccessCodeHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace Quillo {
namespace {

struct Parsed {
    int iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> key;
};

std::string Hex(std::span<const unsigned char> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

// Lower-case hex only, so that one key has one spelling.
std::optional<std::vector<unsigned char>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        int v = 0;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            return std::nullopt;
        // The second digit of a pair shifts the first into the high half: "a7" makes 0x0a, then
        // 0xa7.
        out[i / 2] = static_cast<unsigned char>(out[i / 2] << 4 | v);
    }
    return out;
}

bool Derive(std::string_view code, std::span<const unsigned char> salt, int iterations,
            std::array<unsigned char, AccessCodeHash::kKeyBytes>& key) {
    return PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(),
                             static_cast<int>(key.size()), key.data()) == 1;
}

std::optional<Parsed> Parse(std::string_view text) {
    std::string_view parts[4];
    for (int i = 0; i < 4; ++i) {
        const auto end = text.find('$');
        // The first three parts must be followed by a '$' and the fourth must not, so the two
        // sides are equal just when the form is broken. In "a$b$c" the part at i = 2 finds no '$',
        // both sides are true and the text is refused.
        if ((i < 3) == (end == std::string_view::npos)) return std::nullopt;  // exactly four parts
        parts[i] = text.substr(0, end);
        if (i < 3) text.remove_prefix(end + 1);
    }
    if (parts[0] != AccessCodeHash::kScheme) return std::nullopt;
    Parsed p;
    const std::string_view count = parts[1];
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), p.iterations);
    // from_chars stops at the first character that is no digit, so it must have reached the end of
    // the part. An empty part already fails on ec, before front() is read. A leading zero is
    // refused so that one count has one spelling.
    if (ec != std::errc() || end != count.data() + count.size() || count.front() == '0' || p.iterations < 1 ||
        p.iterations > AccessCodeHash::kMaxIterations)
        return std::nullopt;
    auto salt = FromHex(parts[2]);
    auto key = FromHex(parts[3]);
    if (!salt || salt->size() < AccessCodeHash::kMinSaltBytes ||
        salt->size() > AccessCodeHash::kMaxSaltBytes || !key || key->size() != AccessCodeHash::kKeyBytes)
        return std::nullopt;
    p.salt = std::move(*salt);
    p.key = std::move(*key);
    return p;
}

}  // namespace

std::string AccessCodeHash::MakeWithSalt(std::string_view code, std::span<const unsigned char> salt,
                                         int iterations) {
    if (iterations < 1 || iterations > kMaxIterations || salt.size() < kMinSaltBytes ||
        salt.size() > kMaxSaltBytes)
        return {};
    std::array<unsigned char, kKeyBytes> key{};
    if (!Derive(code, salt, iterations, key)) return {};
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Hex(salt) + "$" + Hex(key);
}

std::string AccessCodeHash::Make(std::string_view code, int iterations) {
    std::array<unsigned char, kSaltBytes> salt{};
    // RAND_bytes returns 1 on success. Going on after a failure would hash with a predictable
    // salt.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return {};
    return MakeWithSalt(code, salt, iterations);
}

bool AccessCodeHash::IsHash(std::string_view text) {
    return Parse(text).has_value();
}

bool AccessCodeHash::Matches(std::string_view code, std::string_view hash) {
    const std::optional<Parsed> p = Parse(hash);
    if (!p) return false;
    std::array<unsigned char, kKeyBytes> key{};
    // The count comes from the stored text, not from kIterations, so raising that constant leaves
    // existing hashes usable. Parse has fixed the stored key at kKeyBytes, which keeps the
    // comparison below inside both buffers.
    if (!Derive(code, p->salt, p->iterations, key)) return false;
    // Constant time: how long the comparison takes tells nothing about how much of the key matched.
    return CRYPTO_memcmp(key.data(), p->key.data(), key.size()) == 0;
}

}  // namespace Quillo
