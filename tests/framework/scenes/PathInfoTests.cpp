// Asset paths: language resources under a shared, own or local root, and bundle paths per platform and
// version.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "framework/core/QuilloSettings.h"
#include "framework/scenes/PathInfo.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using L = Languages::Language;

namespace {

class PathInfoTest : public FrameworkTest {
protected:
    // With an empty assets folder the project settings can come from the override below alone.
    PathInfoTest() : FrameworkTest({.assetsDir = EmptyAssetsDir()}) {}
    // The shared root ends in the folder "b/"; English is stored locally only when asked.
    void Settings(bool englishLocal) {
        // Each arm of the condition closes both the list and the object, so the text is valid JSON
        // either way. Init has to follow the override, because it is what makes the new settings
        // take effect.
        h.engine().Assets().Override(
            "ProjectSettings",
            std::string(R"({"global_bundle_storage_path": "https://cdn.example.org/a/b/",)") +
                R"("localized_local_storage": )" + (englishLocal ? R"(["English"]})" : "[]}"));
        QuilloSettings::Init();
    }
};

}  // namespace

TEST_F(PathInfoTest, ResourcePathsFollowTheRootAndLocallyStoredLanguagesTakeTheRootsLastFolder) {
    // One lookup: the path and language, whether English is listed as stored locally, the two
    // flags passed to PathResource, and the resulting path.
    struct Case {
        PathInfo path;
        L lang;
        bool englishLocal, allowLocal, forceLocal;
        const char* expected;
    };
    // This is built before any settings are applied, yet its results follow each case's settings.
    // The prefix "main" is thus turned into the shared root at the time of the call.
    const PathInfo shared("main", "/Text.json");
    // The parts are joined with no separator added or removed. A local path keeps the root's last
    // folder: "b/" plus "english" plus "/Text.json". Language None adds nothing, so the root's
    // slash meets the name's slash and the result has two. Forcing local works for Russian
    // although it is not listed and allowLocal is false.
    const Case cases[] = {
        {shared, L::English, false, true, false, "https://cdn.example.org/a/b/english/Text.json"},
        {shared, L::English, true, true, false, "b/english/Text.json"},
        {shared, L::English, true, false, false, "https://cdn.example.org/a/b/english/Text.json"},
        {shared, L::Russian, false, false, true, "b/russian/Text.json"},
        {shared, L::None, true, true, false, "https://cdn.example.org/a/b//Text.json"},
        {PathInfo("", "Only"), L::None, false, false, false, "Only"},
        {PathInfo("", "Only"), L::English, true, true, true, "englishOnly"},
        {PathInfo("LanguageText/Text", ""), L::English, false, true, false, "LanguageText/Textenglish"},
        // A root without two slashes has no last folder to cut out: it stays as it is.
        {PathInfo("texts/", "x"), L::Czech, false, false, true, "texts/czechx"},
    };
    for (const Case& c : cases) {
        // The settings are applied again for each case, since englishLocal changes from row to
        // row.
        Settings(c.englishLocal);
        EXPECT_EQ(c.path.PathResource(c.lang, c.allowLocal, c.forceLocal), c.expected)
            << c.path.prefix << " | " << static_cast<int>(c.lang) << " local " << c.englishLocal;
    }
}

TEST_F(PathInfoTest, RootsOfLocallyStoredLanguagesAreNoneAndOnlyHttpsRootsAreRemote) {
    Settings(true);
    const PathInfo shared("main", "x");
    // No root at all marks a locally stored language. With the local store not allowed, the same
    // language gets the shared root again.
    EXPECT_FALSE(shared.GetRoot(L::English, true).has_value());
    EXPECT_TRUE(shared.IsLocal(L::English, true));
    EXPECT_EQ(shared.GetRoot(L::English, false), "https://cdn.example.org/a/b/");
    EXPECT_TRUE(shared.IsHttps(L::English, false));
    EXPECT_TRUE(shared.IsHttps(L::None, true));  // None is never stored locally
    EXPECT_FALSE(PathInfo("http://cdn.example.org/", "x").IsHttps(L::None, false));
    EXPECT_FALSE(PathInfo("https:/cdn/", "x").IsHttps(L::None, false));
    // An empty prefix means local, even where local storage of the language is not allowed.
    EXPECT_TRUE(PathInfo("", "x").IsLocal(L::None, false));
}

TEST_F(PathInfoTest, BundlePathsPutPlatformAndVersionUnderARootButNoVersionUnderTheLocalFolder) {
    Settings(false);
    const std::string android = PathInfo::GetPlatformFolderName(eng::RuntimePlatform::Android);
    EXPECT_EQ(android, "AndroidBundles");
    // The version "7" is passed in but left out, because the path lies under the local folder.
    // Under a root, as in the next check, it stands between the platform and the language.
    EXPECT_EQ(PathInfo("", "/pack").Path(L::English, "/data", android, "7", false, true),
              "/data/AndroidBundles/english/pack");
    EXPECT_EQ(PathInfo("main", "/pack").Path(L::English, "/data", android, "7", false, true),
              "https://cdn.example.org/a/b/AndroidBundles/7/english/pack");
    // Empty platform and version parts leave no empty folders behind. The double slash comes from
    // the root's end and the name's start.
    EXPECT_EQ(PathInfo("main", "/pack").Path(L::None, "/data", "", "", false, true),
              "https://cdn.example.org/a/b//pack");
    // With no local folder, platform or language, nothing but the name remains, and the version is
    // dropped as for other local paths.
    EXPECT_EQ(PathInfo("", "pack").Path(L::None, "", "", "7", false, true), "pack");
    // The short form: the packed content folder, this platform (Linux here) and no version folder.
    EXPECT_EQ(PathInfo("", "/pack").Path(L::English),
              h.engine().Assets().Root().generic_string() + "/LinuxPlayerBundles/english/pack");
    EXPECT_EQ(PathInfo("main", "pack").ToString(), "https://cdn.example.org/a/b/pack");
    EXPECT_EQ(PathInfo("", "pack").ToString(), "pack");
}

TEST_F(PathInfoTest, PlatformFoldersUniquenessAndEquality) {
    using P = eng::RuntimePlatform;
    const std::pair<P, const char*> folders[] = {{P::OSXPlayer, "StandaloneOSXBundles"},
                                                 {P::WindowsPlayer, "StandaloneWindowsBundles"},
                                                 {P::IPhonePlayer, "iOSBundles"},
                                                 {P::Android, "AndroidBundles"},
                                                 {P::LinuxPlayer, "LinuxPlayerBundles"}};
    for (const auto& [platform, folder] : folders)
        EXPECT_EQ(PathInfo::GetPlatformFolderName(platform), folder);

    // The flag is stored through the prefix: unique gives an empty one, not unique gives "main".
    // SetUnique(false) therefore makes this path equal to one built with "main".
    PathInfo p("x", true);
    EXPECT_EQ(p.prefix, "");
    EXPECT_TRUE(p.IsUnique());
    p.SetUnique(false);
    EXPECT_EQ(p, PathInfo("main", "x"));
    EXPECT_FALSE(p.IsUnique());
    EXPECT_EQ(PathInfo("x", false), PathInfo("main", "x"));
    EXPECT_NE(PathInfo("a", "b"), PathInfo("a", "c"));
    // The set needs a hash that agrees with equality. The repeated ("a", "b") collapses into one,
    // while ("b", "a") stays apart because the order of the parts counts: two entries.
    const std::unordered_set<PathInfo> set{PathInfo("a", "b"), PathInfo("a", "b"), PathInfo("b", "a")};
    EXPECT_EQ(set.size(), 2u);
}

TEST_F(PathInfoTest, ClearingOtherCachedVersionsKeepsOnlyTheGivenOneOfThatBundle) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder, and the removal
    // clears what an earlier process with the same id may have left.
    const fs::path cache = fs::temp_directory_path() / ("quillo-bundle-cache-" + std::to_string(::getpid()));
    fs::remove_all(cache);
    h.engine().App().facts.temporaryCacheDirectory = cache;
    // Each half is written as 16 hex digits with leading zeros, so 0x1 becomes 0000000000000001.
    // The version folders carry this text as their name.
    const Hash128 keep{0x0123456789abcdefULL, 0x1ULL};
    EXPECT_EQ(keep.ToString(), "0123456789abcdef0000000000000001");
    // Builds the layout the cache is expected to have: a folder per bundle, a folder per version
    // hash inside it, and the data in that.
    auto version = [&](const std::string& bundle, const std::string& hash) {
        fs::create_directories(cache / bundle / hash);
        std::ofstream(cache / bundle / hash / "data") << "x";
    };
    version("scenes", keep.ToString());
    version("scenes", "ffffffffffffffffffffffffffffffff");
    // A loose file beside the version folders is not the version to keep, so it has to go too.
    std::ofstream(cache / "scenes" / "stray") << "y";
    version("sounds", "ffffffffffffffffffffffffffffffff");  // another bundle: untouched

    // Only the last component names the bundle.
    PathInfo::ClearOtherCachedVersions("https://cdn.example.org/AndroidBundles/7/scenes", keep);
    EXPECT_TRUE(fs::exists(cache / "scenes" / keep.ToString() / "data"));
    EXPECT_FALSE(fs::exists(cache / "scenes" / "ffffffffffffffffffffffffffffffff"));
    EXPECT_FALSE(fs::exists(cache / "scenes" / "stray"));
    EXPECT_TRUE(fs::exists(cache / "sounds" / "ffffffffffffffffffffffffffffffff"));

    // A name that is no file never reaches outside its folder; an unknown bundle is no error.
    for (const char* bad : {"", "a/..", "a/.", "trailing/"}) PathInfo::ClearOtherCachedVersions(bad, keep);
    // Joined to the cache folder, "" and "." would mean the cache itself and ".." its parent, and
    // the other bundles would be deleted as old versions. The surviving sounds folder shows that
    // such names are turned away.
    EXPECT_TRUE(fs::exists(cache / "sounds" / "ffffffffffffffffffffffffffffffff"));
    EXPECT_TRUE(h.log().Contains("PathInfo: no bundle file in \"a/..\""));
    PathInfo::ClearOtherCachedVersions("missing", keep);
    fs::remove_all(cache);
}
