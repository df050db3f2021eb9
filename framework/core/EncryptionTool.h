#pragma once
// A string cipher: AES-256-GCM with a random 12-byte nonce per message, stored before the cipher text
// and its 16-byte tag, all as Base64 text. The key (32 ASCII characters) is a project setting.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quillo {

// Malformed Base64 text.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A cipher failure: a missing key, a text that is too short, or a cipher text that does not
// authenticate (changed, or made with another key).
class CryptographicException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EncryptionTool {
public:
    // The key of the project settings (`encryption_key`).
    EncryptionTool();
    // A key of exactly 32 bytes; anything else throws CryptographicException.
    explicit EncryptionTool(std::string_view key);
    ~EncryptionTool();
    EncryptionTool(const EncryptionTool&) = delete;
    EncryptionTool& operator=(const EncryptionTool&) = delete;

    std::string EncryptString(std::string_view sourceString) const;
    std::string DecryptString(std::string_view sourceString) const;
    // The value's 4 little-endian bytes as Base64 text, then encrypted.
    std::string EncryptFloat(float value) const;
    std::string EncryptInt(std::int32_t value) const;
    float DecryptFloat(std::string_view sourceString) const;
    std::int32_t DecryptInt(std::string_view sourceString) const;
    // Forgets the key; later calls throw.
    void Dispose();

    static std::string ToBase64(const std::vector<unsigned char>& bytes);
    static std::vector<unsigned char> FromBase64(std::string_view text);

private:
    std::vector<unsigned char> key_;
};

}  // namespace Quillo
