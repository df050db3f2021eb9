// Clip names compare ignoring case character by character, whatever the script.
#include <gtest/gtest.h>

#include "framework/localization/LocalizationStorage.h"

namespace {

TEST(ClipNameCase, LowersEveryScriptAndCutsNoCharacter) {
    using Quillo::Localization::LowerCase;
    EXPECT_EQ(LowerCase("SAU\xD0\xA1"
                        "E_KETCHUP"),
              "sau\xD1\x81"
              "e_ketchup");  // a Cyrillic С
    EXPECT_EQ(LowerCase("\xC5\x81\xC3\xB3"
                        "d\xC5\xBA"),
              "\xC5\x82\xC3\xB3"
              "d\xC5\xBA");  // Łódź
    EXPECT_EQ(LowerCase("Qv-121"), "qv-121");
    EXPECT_EQ(LowerCase("A\xD0"), "a\xD0") << "a cut-off byte stays as it is";
}

}  // namespace
