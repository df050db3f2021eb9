// Resource lookup with an overlay folder: generated files are found before the packed ones.
#include <gmock/gmock.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/resources/Resources.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Each test works in a directory of its own, with the root and the overlay as sibling folders that
// exist before the test body runs and go away with the fixture.
class ResourcesOverlayTest : public ::testing::Test {
protected:
    ResourcesOverlayTest() {
        // The counter keeps fixtures within one process apart, and the process id keeps test
        // processes running side by side apart.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("quillo-resources-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids come round again, so leftovers under the same name are cleared first.
        fs::remove_all(dir_);
        fs::create_directories(root());
        fs::create_directories(overlay());
    }
    ~ResourcesOverlayTest() override { fs::remove_all(dir_); }

    fs::path root() const { return dir_ / "assets"; }
    fs::path overlay() const { return dir_ / "generated"; }
    static void Write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        // Binary mode keeps the WAV bytes unchanged, and the temporary stream closes at the end of
        // the statement, so the file is complete on return.
        std::ofstream(p, std::ios::binary) << bytes;
    }

    fs::path dir_;
};

TEST_F(ResourcesOverlayTest, OverlayFilesWinAndEverythingElseFallsBackToTheRoot) {
    Write(root() / "Sounds/a.txt", "root a");
    Write(root() / "Sounds/b.json", R"({"from": "root"})");
    Write(overlay() / "Sounds/a.txt", "overlay a");
    Write(overlay() / "Sounds/c.wav", "c");
    eng::Resources res(root());
    EXPECT_EQ(res.LoadText("Sounds/a"), "root a") << "no overlay yet";
    res.AddOverlay(overlay());

    EXPECT_EQ(res.LoadText("Sounds/a"), "overlay a");
    EXPECT_EQ(res.Locate("Sounds/a", {".txt"}), overlay() / "Sounds/a.txt");
    ASSERT_NE(res.LoadJson("Sounds/b"), nullptr);
    EXPECT_EQ((*res.LoadJson("Sounds/b"))["from"], "root");
    EXPECT_EQ(res.Locate("Sounds/c", {".wav"}), overlay() / "Sounds/c.wav");
    EXPECT_TRUE(res.Exists("Sounds/c.wav"));
    EXPECT_FALSE(res.Exists("Sounds/d.wav"));
    // A folder's listing is the union of both, each name once.
    EXPECT_THAT(res.ListFolder("Sounds"), ElementsAre("Sounds/a", "Sounds/b", "Sounds/c"));
    // Paths stay inside every search folder.
    Write(dir_ / "outside.txt", "outside");
    // The file does exist at assets/../outside.txt, so the empty result comes from refusing the
    // path, not from a missing file.
    EXPECT_EQ(res.LoadText("../outside"), std::nullopt);
}

TEST_F(ResourcesOverlayTest, AMissingOverlayFolderChangesNothing) {
    Write(root() / "Sounds/a.txt", "root a");
    eng::Resources res(root());
    res.AddOverlay(dir_ / "never-made");
    EXPECT_EQ(res.LoadText("Sounds/a"), "root a");
    EXPECT_THAT(res.ListFolder("Sounds"), ElementsAre("Sounds/a"));
}

// Appends the low bytes of v, least significant first, as RIFF fields need: 0x1000 in 2 bytes
// becomes 00 10.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Mono 16-bit PCM, as the build generates the placeholder sounds.
std::string MonoWav(int rate, int frames) {
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, so 11025
    // frames give 36 + 22050 = 22086.
    Put(out, static_cast<std::uint32_t>(36 + 2 * frames), 4);
    out += "WAVEfmt ";
    for (std::uint32_t v : {16u, 1u | (1u << 16)}) Put(out, v, 4);  // size 16; PCM, one channel
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * 2), 4);
    Put(out, 2u | (16u << 16), 4);  // block of 2 bytes, 16 bits
    out += "data";
    Put(out, static_cast<std::uint32_t>(2 * frames), 4);
    for (int i = 0; i < frames; ++i) Put(out, 0x1000, 2);
    return out;
}

TEST_F(ResourcesOverlayTest, AGeneratedWavInTheOverlayBeatsTheClipListOfTheRoot) {
    Write(root() / "Sounds/NonLanguage/ClipList.json", R"({"clips": {"knopka": 0.3, "moneta": 0.4}})");
    // 11025 frames at 22050 per second last 0.5 s, unlike the 0.3 in the list, so the length tells
    // which source won.
    Write(overlay() / "Sounds/NonLanguage/knopka.wav", MonoWav(22050, 11025));
    eng::Resources res(root());
    res.AddOverlay(overlay());
    eng::AudioClipLibrary clips(res);

    eng::AudioClip* knopka = clips.Load("Sounds/NonLanguage/knopka");
    ASSERT_NE(knopka, nullptr);
    EXPECT_TRUE(knopka->HasData());
    EXPECT_FLOAT_EQ(knopka->Length(), 0.5f) << "the file's length, not the list's";
    EXPECT_EQ(knopka->Frequency(), 22050);
    // Samples read back as fractions of full scale: 4096 / 32768 = 0.125.
    EXPECT_NEAR(knopka->Sample(100, 0), 0x1000 / 32768.0, 1e-6);
    eng::AudioClip* moneta = clips.Load("Sounds/NonLanguage/moneta");
    ASSERT_NE(moneta, nullptr);
    EXPECT_FALSE(moneta->HasData()) << "no generated file: the silent placeholder of the list";
    // knopka is both in the list and in the overlay, yet it counts once beside moneta.
    EXPECT_EQ(clips.LoadFolder("Sounds/NonLanguage").size(), 2u);
}

}  // namespace
