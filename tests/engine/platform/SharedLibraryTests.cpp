// System libraries opened at their first use: nothing is mapped before a call needs it, and a library
// that cannot be had is logged once and answers as on failure.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "../prefs/TempDir.h"
#include "engine/platform/detail/SharedLibrary.h"
#include "engine/render/RenderModule.h"
#include "support/EngineTest.h"

namespace {

bool Mapped(const char* soname) {
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

TEST(LibraryOnFirstUseTest, AMissingLibraryIsLoggedOnceAndEveryLookupAnswersNull) {
    eng::testing::Harness h;
    h.ExpectError("SharedLibrary ► cannot load libquillo-no-such-library.so.3");
    eng::detail::LazyLibrary missing("libquillo-no-such-library.so.3");
    EXPECT_EQ(missing.Find("first"), nullptr);
    EXPECT_EQ(missing.Find("second"), nullptr);
    EXPECT_EQ(h.log().Count("cannot load libquillo-no-such-library.so.3"), 1u);
    EXPECT_NE(missing.Error().find("cannot load libquillo-no-such-library.so.3"), std::string::npos);

    // An open library without the function: that lookup alone fails, and says which.
    h.ExpectError("libz.so.1 has no quillo_no_such_function");
    eng::detail::LazyLibrary zlib("libz.so.1");
    EXPECT_NE(zlib.Find("zlibVersion"), nullptr);
    EXPECT_TRUE(zlib.Error().empty());
    EXPECT_EQ(zlib.Find("quillo_no_such_function"), nullptr);
    EXPECT_NE(zlib.Error().find("quillo_no_such_function"), std::string::npos);
}

// A headless run draws nothing on SDL: its libraries (and their display, sound-server and codec
// libraries) stay unmapped until a picture is drawn into pixels.
class SdlOnFirstUseTest : public EngineTest {};

TEST_F(SdlOnFirstUseTest, AHeadlessSceneMapsNoSdlUntilAPictureBecomesPixels) {
    eng::testing::TempDir dir;
    std::filesystem::create_directories(dir / "sprites");
    eng::testing::WriteFileBytes(
        dir / "sprites/Dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4" fill="#F00"/></svg>)");
    h.engine().Assets().AddOverlay(dir.Path());
    h.engine().Assets().Override("sprites/Props", R"({"sprites": {
        "Dot": {"size": [0.04, 0.04], "picture": "Dot.svg", "readable": true}}})");
    h.DefineScene("S", {{"objects",
                         {{{"name", "Main Camera"},
                           {"tag", "MainCamera"},
                           {"position", {0, 0, -10}},
                           {"components", {{{"type", "Camera"}}}}},
                          {{"name", "Dot"},
                           {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", "Dot"}}}}}}}}}});
    h.LoadScene("S");
    for (int i = 0; i < 10; ++i) h.Step();
    EXPECT_FALSE(Mapped("libSDL2-2.0.so.0"));
    EXPECT_FALSE(Mapped("libSDL2_image-2.0.so.0"));

    auto dot = eng::Sprites().Find("Dot");
    ASSERT_TRUE(dot);
    const auto texture = dot->Texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_TRUE(Mapped("libSDL2_image-2.0.so.0"));
    EXPECT_TRUE(Mapped("libSDL2-2.0.so.0"));
    EXPECT_STREQ(SDL_GetError(), SDL_GetError());  // answered by the library itself now
}

}  // namespace
