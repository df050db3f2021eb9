// The access code's stored hash: the key derivation, the stored form, and the shipped record.
#include <gmock/gmock.h>

#include <string>

#include "framework/core/QuilloSettings.h"
#include "framework/devmenu/AccessCodeHash.h"
#include "tests/framework/FrameworkTest.h"

using Quillo::AccessCodeHash;

namespace {

// Few iterations: these tests check the form and the comparison, not the work factor.
constexpr int kFast = 1000;

// Checks the access code hash from its derivation to its use in the settings. A fixed salt gives a
// text that can be compared whole, while Make draws its own salt, so its result is tested through
// Matches. The text has four parts divided by dollar signs: scheme, iterations, salt in hex and
// key in hex. The malformed cases bend these parts in turn, and the fixture tests then read the
// hash through the settings record. Bytes lends the characters of a text as a salt without copying
// them, so the text must outlive the span.
std::span<const unsigned char> Bytes(std::string_view s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST(AccessCodeHash, DerivesTheStandardKeyAndMatchesOnlyItsOwnCode) {
    // PBKDF2-HMAC-SHA256, 32 bytes, as any other implementation derives it.
    EXPECT_EQ(AccessCodeHash::MakeWithSalt("Password", Bytes("NaClNaCl"), 4096),
              "pbkdf2-sha256$4096$4e61436c4e61436c$"
              "1c940379ce976702b8c42b2902859c05e6af1184af235e9c6c6f1ec061ebbf58");

    const std::string hash = AccessCodeHash::Make("7392", kFast);
    EXPECT_TRUE(AccessCodeHash::IsHash(hash));
    EXPECT_TRUE(AccessCodeHash::Matches("7392", hash));
    // Near misses: a changed, an added and a missing digit, then a space and a newline, which
    // shows that the input is not trimmed.
    for (const char* wrong : {"", "7393", "73920", "739", " 7392", "7392\n"})
        EXPECT_FALSE(AccessCodeHash::Matches(wrong, hash)) << wrong;
    // A fresh salt each time: the same code never gives the same text.
    const std::string again = AccessCodeHash::Make("7392", kFast);
    EXPECT_NE(again, hash);
    EXPECT_TRUE(AccessCodeHash::Matches("7392", again));
    // The scheme with its dollar sign takes 14 characters and "600000$" takes 7. The salt after
    // these 21 changes with each call, so the comparison stops there.
    EXPECT_EQ(AccessCodeHash::Make("7392").substr(0, 21), "pbkdf2-sha256$600000$");
}

TEST(AccessCodeHash, AMalformedHashMatchesNothing) {
    const std::string good = AccessCodeHash::MakeWithSalt("7392", Bytes("12345678"), 1);
    // The key is what follows the last dollar sign; the cases below are put together from it.
    const std::string key = good.substr(good.rfind('$') + 1);
    // The eight salt bytes "12345678" in hex, as they stand in the good hash.
    const std::string salt = "3132333435363738";
    const std::string cases[] = {
        "",
        "7392",  // the code itself
        "pbkdf2-sha256$1$" + salt,
        "pbkdf2-sha256$1$" + salt + "$" + key + "$",
        "pbkdf2-sha1$1$" + salt + "$" + key,
        "pbkdf2-sha256$0$" + salt + "$" + key,
        "pbkdf2-sha256$-1$" + salt + "$" + key,
        "pbkdf2-sha256$01$" + salt + "$" + key,
        "pbkdf2-sha256$$" + salt + "$" + key,
        "pbkdf2-sha256$1x$" + salt + "$" + key,
        "pbkdf2-sha256$10000001$" + salt + "$" + key,  // would freeze the gate
        "pbkdf2-sha256$99999999999999999999$" + salt + "$" + key,
        "pbkdf2-sha256$1$31323334$" + key,  // salt too short
        "pbkdf2-sha256$1$" + salt + "$" + key.substr(2),
        "pbkdf2-sha256$1$" + salt + "$" + key + "00",
        "pbkdf2-sha256$1$" + salt + "$" + key.substr(1) + "G",
        "pbkdf2-sha256$1$" + salt + "$" + key.substr(1) + "A",  // one spelling: lower case
    };
    // The unaltered hash is accepted, so the refusals below come from the alterations. Cutting one
    // character and adding "G" or "A" keeps the length right and leaves the character itself as
    // the fault.
    ASSERT_TRUE(AccessCodeHash::Matches("7392", good));
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(AccessCodeHash::IsHash(c));
        EXPECT_FALSE(AccessCodeHash::Matches("7392", c));
    }
    // Refused input gives an empty text, which is itself no hash, so it can never match a code.
    EXPECT_EQ(AccessCodeHash::Make("7392", 0), "");
    EXPECT_EQ(AccessCodeHash::MakeWithSalt("7392", Bytes("short"), 1), "");
}

class RecordCodeTest : public FrameworkTest {};

TEST_F(RecordCodeTest, TheShippedRecordAndTheDefaultHoldTheHashOfTheDefaultCode) {
    const std::string shipped = Quillo::QuilloSettings::settings().hidden_menu_access_code;
    EXPECT_TRUE(AccessCodeHash::IsHash(shipped)) << shipped;
    EXPECT_TRUE(AccessCodeHash::Matches("7392", shipped));
    EXPECT_FALSE(AccessCodeHash::Matches("7393", shipped));
    const std::string record = h.engine().Assets().LoadText("ProjectSettings").value_or("");
    // Searched with its quotes, so the same four digits inside the hash's hex would not count.
    EXPECT_EQ(record.find("\"7392\""), std::string::npos) << "the code itself is not shipped";
    EXPECT_TRUE(AccessCodeHash::Matches("7392", Quillo::QuilloSettingsData{}.hidden_menu_access_code));
}

TEST_F(RecordCodeTest, ACodeWrittenPlainInTheRecordIsRefusedForTheDefault) {
    h.ExpectError("ProjectSettings.json: field 'hidden_menu_access_code' must be the code's hash");
    h.engine().Assets().Override("ProjectSettings", R"({"hidden_menu_access_code": "1234"})");
    // Drops settings that may already have been read, so the overridden record is the one used.
    Quillo::QuilloSettings::ResetForNewRun();
    const std::string code = Quillo::QuilloSettings::settings().hidden_menu_access_code;
    EXPECT_FALSE(AccessCodeHash::Matches("1234", code));
    // The plain code is not hashed on the fly: it opens nothing, and the default code stays in
    // force.
    EXPECT_TRUE(AccessCodeHash::Matches("7392", code));
}

}  // namespace
