/*
 * Runs the engine's cache folder against real files on disk and checks each answer twice, through
 * the cache's own calls and through std::filesystem. The fixture tests share the engine and the
 * global cache object; names given to the cache are relative to its root, which is the
 * application's temporary cache directory. A missing or refused file comes back as an empty
 * optional, so the tests use value_or("?") to tell it from a file with no text. The last test
 * builds its own engines, because it checks where the folder is placed and what happens to it when
 * the engine ends.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/PlatformServices.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

class CacheFolderTest : public EngineTest {
protected:
    // The base class is built first, so the engine and its cache exist when this reference is
    // bound.
    eng::CacheFolder& cache = eng::Cache();
};

TEST_F(CacheFolderTest, WritesReadsReplacesAndDeletesWholeFiles) {
    const fs::path root = h.engine().App().facts.temporaryCacheDirectory;
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(cache.Root(), root);

    EXPECT_FALSE(cache.Exists("CachedText/english1.0.0.t"));
    EXPECT_FALSE(cache.ReadText("CachedText/english1.0.0.t"));  // missing: no error line
    // CachedText does not exist yet, so the write has to create the parent folder too.
    ASSERT_TRUE(cache.WriteText("CachedText/english1.0.0.t", "{\"a\": \"\xD0\x9C\"}"));
    EXPECT_TRUE(cache.Exists("CachedText/english1.0.0.t"));
    EXPECT_EQ(cache.ReadText("CachedText/english1.0.0.t").value_or("?"), "{\"a\": \"\xD0\x9C\"}");

    // Shorter than the first text, so any bytes left over from the old file would show up in the
    // next read.
    ASSERT_TRUE(cache.WriteText("CachedText/english1.0.0.t", "short"));
    EXPECT_EQ(cache.ReadText("CachedText/english1.0.0.t").value_or("?"), "short");
    // Only the file itself is left: no temporary file beside it.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(root / "CachedText")) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "english1.0.0.t");
    }
    EXPECT_EQ(entries, 1);

    ASSERT_TRUE(cache.WriteText("empty.json", ""));
    EXPECT_EQ(cache.ReadText("empty.json").value_or("?"), "");

    EXPECT_TRUE(cache.Delete("CachedText/english1.0.0.t"));
    EXPECT_FALSE(cache.Exists("CachedText/english1.0.0.t"));
    EXPECT_TRUE(cache.Delete("CachedText/english1.0.0.t"));  // already gone
    EXPECT_TRUE(cache.CreateFolder("a/b"));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
}

TEST_F(CacheFolderTest, RefusesNamesThatLeaveTheFolder) {
    const fs::path root = cache.Root();
    const char* bad[] = {"",          "/etc/passwd", "../escape.txt", "a/../../escape.txt", "a/./b", "a//b",
                         "folder/",   "..",          ".",             "a\\..\\b",           "new\nline"};
    for (const char* name : bad) {
        EXPECT_FALSE(eng::CacheFolder::IsSafeName(name)) << name;
        h.ExpectError("Cache: refused the file name");
        EXPECT_FALSE(cache.WriteText(name, "x")) << name;
        EXPECT_FALSE(cache.ReadText(name)) << name;
    }
    // Both "../escape.txt" and "a/../../escape.txt" would land here, beside the root.
    EXPECT_FALSE(fs::exists(root.parent_path() / "escape.txt"));
    // Dots are refused only as a whole path segment: "..hidden" and "a..b" are ordinary names.
    for (const char* good : {"AppStoreInfo.json", "CachedText/x.t", "..hidden", "a..b", "Кэш/текст.t"})
        EXPECT_TRUE(eng::CacheFolder::IsSafeName(good)) << good;
}

TEST_F(CacheFolderTest, FailuresAreLoggedAndLeaveTheOldState) {
    ASSERT_TRUE(cache.CreateFolder("taken"));
    h.ExpectError("Cache: cannot replace");
    EXPECT_FALSE(cache.WriteText("taken", "x"));  // a folder stands in the way
    EXPECT_TRUE(fs::is_directory(cache.Root() / "taken"));
    EXPECT_FALSE(fs::exists(cache.Root() / "taken.tmp"));

    h.ExpectError("is not a file");
    EXPECT_FALSE(cache.ReadText("taken"));

    ASSERT_TRUE(cache.WriteText("big.data", std::string(100, 'x')));
    // The limit is inclusive: 100 bytes fail against 99 and pass against 100.
    h.ExpectError("is larger than 99 bytes");
    EXPECT_FALSE(cache.ReadText("big.data", 99));
    EXPECT_TRUE(cache.ReadText("big.data", 100));
}

TEST(CacheFolderPlace, UnderTheDataFolderOrATemporaryOneRemovedWithTheEngine) {
    const fs::path data = fs::temp_directory_path() / ("quillo-data-test-" + std::to_string(::getpid()));
    {
        eng::testing::Harness h({.facts = {.dataDirectory = data}});
        EXPECT_EQ(h.engine().App().facts.temporaryCacheDirectory, data / "cache");
    }
    // Declared outside the scope so that the path is still known after the harness has gone.
    fs::path own;
    {
        eng::testing::Harness h;
        own = h.engine().App().facts.temporaryCacheDirectory;
        ASSERT_TRUE(eng::Cache().WriteText("x.txt", "x"));
        EXPECT_TRUE(fs::exists(own / "x.txt"));
    }
    EXPECT_FALSE(fs::exists(own));
}

}  // namespace
