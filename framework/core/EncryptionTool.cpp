/*
 * Turns strings and numbers into encrypted text and back; a changed text or a wrong key ends in an
 * exception, not in garbage. Numbers pass through two layers: their four bytes become Base64 text,
 * and that text goes through the string cipher. The only state is the key, set by the constructor
 * and wiped by Dispose, after which both string methods throw.
 */
#include "framework/core/EncryptionTool.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>

#include "framework/core/QuilloSettings.h"

namespace Quillo {

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

// Shifts fix the byte order whatever the machine's own is: 258 (0x0102) gives 02 01 00 00.
std::vector<unsigned char> FourBytes(std::uint32_t bits) {
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

std::uint32_t ReadFourBytes(const std::vector<unsigned char>& b) {
    if (b.size() < 4) throw FormatException("EncryptionTool: fewer than 4 bytes in the decrypted value");
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace

EncryptionTool::EncryptionTool() : EncryptionTool(QuilloSettings::settings().encryption_key) {}

EncryptionTool::EncryptionTool(std::string_view key) {
    // The size counts bytes, so a non-ASCII letter counts as two or more. The message gives only
    // the length, which keeps the key itself out of it.
    if (key.size() != kKeySize)
        throw CryptographicException("EncryptionTool: the key must be 32 characters (is " +
                                     std::to_string(key.size()) + ")");
    key_.assign(key.begin(), key.end());
}

EncryptionTool::~EncryptionTool() {
    Dispose();
}

void EncryptionTool::Dispose() {
    // Clearing a vector leaves its old bytes in memory, so they are overwritten first, with a call
    // that is not optimised away as a plain memset could be. The empty vector then marks the tool
    // as disposed, and a second call, such as the destructor's, changes nothing.
    if (!key_.empty()) OPENSSL_cleanse(key_.data(), key_.size());
    key_.clear();
}

std::string EncryptionTool::ToBase64(const std::vector<unsigned char>& bytes) {
    // Each started group of 3 bytes gives 4 characters: 4 bytes make 4 * ((4 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a zero after them, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::vector<unsigned char> EncryptionTool::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) throw FormatException("EncryptionTool: the Base64 text has a wrong length");
    // Padding may stand only in the last two places, and only '=' may follow it, so "AB=C" is
    // refused.
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum || c == '+' || c == '/') {
            if (padding) throw FormatException("EncryptionTool: Base64 padding in the middle of the text");
        } else if (c == '=' && i + 2 >= text.size()) {
            ++padding;
        } else {
            throw FormatException("EncryptionTool: not a Base64 character in the text");
        }
    }
    std::vector<unsigned char> out(3 * (text.size() / 4));
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) throw FormatException("EncryptionTool: the Base64 text cannot be decoded");
    // EVP_DecodeBlock counts padding as zero bytes: "AQI=" gives 3 bytes, and less 1 for the
    // padding leaves 01 02.
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

std::string EncryptionTool::EncryptString(std::string_view sourceString) const {
    if (key_.empty()) throw CryptographicException("EncryptionTool: disposed");
    // GCM keeps the cipher text as long as the plain text. A 5-byte string needs 12 + 5 + 16 = 33
    // bytes, which become 44 Base64 characters.
    std::vector<unsigned char> out(kNonceSize + sourceString.size() + kTagSize);
    // GCM loses its protection when a nonce repeats under one key, so a failing random source
    // stops the encryption.
    if (RAND_bytes(out.data(), static_cast<int>(kNonceSize)) != 1)
        throw CryptographicException("EncryptionTool: no random nonce");
    CipherContext c;
    int len = 0;
    // The order matters: first the cipher, then the nonce length, then key and nonce. The tag can
    // be read only after the final step.
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key_.data(), out.data()) != 1 ||
        EVP_EncryptUpdate(c.ctx, out.data() + kNonceSize, &len,
                          reinterpret_cast<const unsigned char*>(sourceString.data()),
                          static_cast<int>(sourceString.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, out.data() + kNonceSize + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            out.data() + kNonceSize + sourceString.size()) != 1)
        throw CryptographicException("EncryptionTool: encryption failed");
    return ToBase64(out);
}

std::string EncryptionTool::DecryptString(std::string_view sourceString) const {
    if (key_.empty()) throw CryptographicException("EncryptionTool: disposed");
    std::vector<unsigned char> in = FromBase64(sourceString);
    // Keeps the unsigned subtraction below from wrapping round. Exactly 28 bytes is allowed: an
    // encrypted empty string.
    if (in.size() < kNonceSize + kTagSize)
        throw CryptographicException("EncryptionTool: the cipher text is too short");
    const std::size_t textSize = in.size() - kNonceSize - kTagSize;
    std::string out(textSize, '\0');
    CipherContext c;
    int len = 0;
    // The update step already writes plain text to `out`, but nothing vouches for it until the
    // final step has compared the tag. So the tag is set before that step, and `out` is returned
    // only on success.
    bool ok =
        c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key_.data(), in.data()) == 1 &&
        EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(out.data()), &len, in.data() + kNonceSize,
                          static_cast<int>(textSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                            in.data() + kNonceSize + textSize) == 1;
    unsigned char tail[16];
    ok = ok && EVP_DecryptFinal_ex(c.ctx, tail, &len) == 1;
    if (!ok) throw CryptographicException("EncryptionTool: the cipher text does not authenticate");
    return out;
}

std::string EncryptionTool::EncryptFloat(float value) const {
    std::uint32_t bits = 0;
    // Copies the bit pattern: 1.0f becomes 0x3F800000, where a cast would give 1.
    std::memcpy(&bits, &value, 4);
    return EncryptString(ToBase64(FourBytes(bits)));
}

std::string EncryptionTool::EncryptInt(std::int32_t value) const {
    // The cast keeps the two's complement bits, so -1 travels as FF FF FF FF and DecryptInt gives
    // -1 again.
    return EncryptString(ToBase64(FourBytes(static_cast<std::uint32_t>(value))));
}

float EncryptionTool::DecryptFloat(std::string_view sourceString) const {
    const std::uint32_t bits = ReadFourBytes(FromBase64(DecryptString(sourceString)));
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

std::int32_t EncryptionTool::DecryptInt(std::string_view sourceString) const {
    return static_cast<std::int32_t>(ReadFourBytes(FromBase64(DecryptString(sourceString))));
}

}  // namespace Quillo
