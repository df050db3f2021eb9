// Clips from WAV files and clip lists, one instance per resource path.
#include <gmock/gmock.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioClip;

// Gives each call a new, empty directory. The process id keeps test processes running side by side
// apart, and the counter keeps fixtures within one process apart.
fs::path FreshAssetsDir() {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() /
                   ("quillo-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a directory left by an earlier process may have this very name.
    // Its files would otherwise show up as clips here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

eng::testing::HarnessOptions WithAssets(const fs::path& dir) {
    eng::testing::HarnessOptions options;
    options.assetsDir = dir;
    return options;
}

// Appends the low bytes of v, least significant first, which is the order RIFF uses whatever the
// host's own order is: Put(out, 16, 4) gives 10 00 00 00 in hex. At most 4 bytes may be asked for,
// since shifting a 32-bit value by 32 is undefined.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A 16-bit PCM WAV file whose channels hold constant levels.
std::string Wav(int channels, int rate, int frames, const std::vector<float>& levels) {
    std::string data;
    // Frames are interleaved, so levels needs an entry for each channel. A level of 0.5 is stored
    // as 16384 and -0.25 as -8192. Levels must stay below 1.0, which would become 32768 and not
    // fit in 16 bits.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            Put(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(levels[c] * 32768.0f)), 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    Put(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    Put(out, static_cast<std::uint32_t>(channels * 2), 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

class AudioClipTest : public EngineTest {
protected:
    // Delegates because the base class is constructed before dir_ and needs the path already.
    // Making the directory first lets one path reach both.
    AudioClipTest() : AudioClipTest(FreshAssetsDir()) {}
    explicit AudioClipTest(fs::path dir) : EngineTest(WithAssets(dir)), dir_(std::move(dir)) {}
    // This body runs before the base class destructor, so the files are already gone while the
    // harness shuts down.
    ~AudioClipTest() override { fs::remove_all(dir_); }

    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before a test's next load. Binary mode keeps sample bytes that look like line ends
    // unchanged.
    void Write(const std::string& relative, const std::string& bytes) {
        const fs::path p = dir_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    eng::AudioClipLibrary& clips() { return eng::AudioSystem::Find()->Clips(); }

    fs::path dir_;
};

// Clips are compared by pointer here, because loading a path again, alone or through its folder,
// must give the same instance and not an equal copy.
TEST_F(AudioClipTest, WavFilesAndClipListEntriesLoadOncePerPath) {
    // 2205 frames at 22050 Hz last 0.1 s, far from the 9 s that the list gives for the same name,
    // so the length shows which of the two was used.
    Write("Sounds/NonLanguage/beep.wav", Wav(2, 22050, 2205, {0.5f, -0.25f}));
    Write("Sounds/NonLanguage/ClipList.json",
          R"({"clips": {"knopka": 0.4, "Loop 1 song": {"length": 20, "channels": 2, "frequency": 22050},
                        "beep": 9}})");
    Write("Sounds/MultiLanguage/English/qv-1.wav", Wav(1, 44100, 4410, {0.1f}));

    AudioClip* beep = eng::LoadClip("Sounds/NonLanguage/beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Name(), "beep");  // the real file wins over its placeholder entry
    EXPECT_EQ(beep->Channels(), 2);
    EXPECT_EQ(beep->Frequency(), 22050);
    EXPECT_EQ(beep->Samples(), 2205);
    EXPECT_NEAR(beep->Length(), 0.1f, 1e-6f);
    EXPECT_TRUE(beep->HasData());
    // 0.5 and -0.25 are exact in 16 bits, so the round trip loses nothing and a strict comparison
    // holds.
    EXPECT_FLOAT_EQ(beep->Sample(10, 0), 0.5f);
    EXPECT_FLOAT_EQ(beep->Sample(10, 1), -0.25f);

    AudioClip* knopka = eng::LoadClip("Sounds/NonLanguage/knopka");
    ASSERT_NE(knopka, nullptr);
    EXPECT_EQ(knopka->Name(), "knopka");
    EXPECT_NEAR(knopka->Length(), 0.4f, 1e-6f);
    EXPECT_FALSE(knopka->HasData());
    EXPECT_EQ(knopka->Sample(10, 0), 0.0f);
    AudioClip* song = eng::LoadClip("Sounds/NonLanguage/Loop 1 song");
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->Channels(), 2);
    // Samples are counted per channel: 20 s at 22050 Hz is 441000, not doubled for stereo.
    EXPECT_EQ(song->Samples(), 20 * 22050);

    EXPECT_EQ(eng::LoadClip("Sounds/NonLanguage/knopka"), knopka);
    // Names are expected in byte order, where the capital L comes before b and k. The beep is
    // listed once although both a file and an entry name it.
    EXPECT_THAT(eng::LoadClips("Sounds/NonLanguage/"), testing::ElementsAre(song, beep, knopka));
    EXPECT_THAT(eng::LoadClips("Sounds/NonLanguage"), testing::ElementsAre(song, beep, knopka));
    const auto voices = eng::LoadClips("Sounds/MultiLanguage/English/");
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0]->Name(), "qv-1");
    EXPECT_EQ(voices[0], eng::LoadClip("Sounds/MultiLanguage/English/qv-1"));

    // Misses are quiet: callers report their own.
    EXPECT_EQ(eng::LoadClip("Sounds/NonLanguage/missing"), nullptr);
    // The name exists in another folder, but lookup goes by the whole path.
    EXPECT_EQ(eng::LoadClip("Sounds/Nowhere/knopka"), nullptr);
    EXPECT_EQ(eng::LoadClip("../outside"), nullptr);
    EXPECT_TRUE(eng::LoadClips("Sounds/Nowhere/").empty());
    EXPECT_EQ(h.log().CountOfType(eng::LogType::Error), 0u);
}

TEST_F(AudioClipTest, WavDataIsMixedWithVolumeAndResampled) {
    Write("Sounds/beep.wav", Wav(2, 22050, 22050, {0.5f, -0.25f}));
    h.DefineScene("S", {{"objects", nlohmann::json::array()}});
    h.LoadScene("S");
    auto* s = eng::GameObject::Create("speaker")->AddComponent<eng::AudioSource>();
    s->SetClip(eng::LoadClip("Sounds/beep"));
    s->SetVolume(0.5f);
    s->Play();
    // Two frames of 1/60 s are 1600 output frames at 48 kHz, so the 1024 read below all lie after
    // the start of playback.
    h.Step(2);
    EXPECT_NEAR(s->Time(), 2.0f / 60.0f, 1e-4f);
    std::vector<float> left(1024), right(1024);
    s->GetOutputData(left, 0);
    s->GetOutputData(right, 1);
    // Each channel is its own level times the volume: 0.5 * 0.5 = 0.25 and -0.25 * 0.5 = -0.125.
    // Since the levels are constant, resampling from 22050 Hz must not alter them, and a swap or
    // blend of channels would show.
    for (int i = 0; i < 1024; ++i) {
        ASSERT_NEAR(left[i], 0.25f, 1e-4f) << i;
        ASSERT_NEAR(right[i], -0.125f, 1e-4f) << i;
    }
}

TEST_F(AudioClipTest, BrokenFilesAndEntriesAreLoggedAndSkipped) {
    Write("Sounds/A/noise.wav", "RIFF this is not a wave file at all");
    // Only "ok" is usable. The others fail in three ways: a string for a length, a negative
    // length, and an object without one.
    Write("Sounds/A/ClipList.json", R"({"clips": {"ok": 1.5, "word": "long", "negative": -1, "record": {"channels": 2}}})");
    Write("Sounds/B/ClipList.json", R"({"clips": {"ok": 1.5,)");
    Write("Sounds/C/ClipList.json", R"({"clips": ["ok"]})");
    h.ExpectError("noise.wav is not a readable WAV file");
    h.ExpectError("needs a length in seconds");
    h.ExpectError("is not valid JSON");
    h.ExpectError("needs an object \"clips\"");

    EXPECT_EQ(eng::LoadClip("Sounds/A/noise"), nullptr);
    const auto a = eng::LoadClips("Sounds/A/");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]->Name(), "ok");
    // One message for each of the three bad entries. Both loads above concern this folder, so the
    // count also shows that its list is not reported again.
    EXPECT_EQ(h.log().Count("needs a length in seconds"), 3u);
    EXPECT_EQ(eng::LoadClip("Sounds/B/ok"), nullptr);
    EXPECT_EQ(eng::LoadClip("Sounds/C/ok"), nullptr);

    // Goes straight to the library, so the check on the definition itself is tested without a clip
    // list.
    eng::AudioClipDef bad;
    bad.name = "bad";
    bad.length = 1;
    bad.channels = 0;
    h.ExpectError("clip 'bad' has no usable");
    EXPECT_EQ(clips().Create(bad), nullptr);
}

}  // namespace

namespace {

TEST_F(AudioClipTest, ClipListEntriesMaySynthesizeAShortFadingTone) {
    Write("Sounds/NonLanguage/ClipList.json",
          R"({"clips": {"click": {"length": 0.08, "tone": {"frequency": 1000, "decay": 0.01, "level": 0.5}},
                        "loud": {"length": 0.1, "tone": {"frequency": 1000, "level": 2}},
                        "shrill": {"length": 0.1, "tone": {"frequency": 30000}}}})");
    AudioClip* click = eng::LoadClip("Sounds/NonLanguage/click");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->HasData());
    EXPECT_EQ(click->Samples(), 3528);  // 0.08 s at 44.1 kHz
    float early = 0, late = 0;
    // The first 441 samples are 10 ms, ten periods of the 1000 Hz tone, enough to meet its peaks.
    // The last 441 start at 70 ms, seven times the decay of 0.01 s.
    for (std::int64_t i = 0; i < 441; ++i) early = std::max(early, std::abs(click->Sample(i, 0)));
    for (std::int64_t i = 3087; i < 3528; ++i) late = std::max(late, std::abs(click->Sample(i, 0)));
    EXPECT_GT(early, 0.3f);
    EXPECT_LE(early, 0.5f);
    EXPECT_LT(late, 0.01f) << "it fades out";
    EXPECT_LT(std::abs(click->Sample(0, 0)), 0.01f) << "and rises without a crack";
    // A level of 2 is beyond full scale, and 30000 Hz is above 22050 Hz, the highest frequency a
    // 44.1 kHz clip can hold.
    h.ExpectError("the tone of clip 'loud'");
    h.ExpectError("the tone of clip 'shrill'");
    EXPECT_EQ(eng::LoadClip("Sounds/NonLanguage/loud"), nullptr);
    EXPECT_EQ(eng::LoadClip("Sounds/NonLanguage/shrill"), nullptr);
}

}  // namespace

namespace {

// A WAV file of any encoding: the sample bytes as given, an optional chunk before "fmt " and "data".
std::string RawWav(int tag, int channels, int rate, int bits, const std::string& data, const std::string& extra = {}) {
    std::string out = "RIFF";
    // Counts everything after the first 8 bytes, including the pad byte that follows an odd number
    // of sample bytes. The data chunk's own size leaves that pad out, as RIFF requires.
    Put(out, static_cast<std::uint32_t>(4 + extra.size() + 24 + 8 + data.size() + (data.size() & 1)), 4);
    out += "WAVE";
    out += extra;
    out += "fmt ";
    Put(out, 16, 4);
    Put(out, static_cast<std::uint32_t>(tag), 2);
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    Put(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    Put(out, static_cast<std::uint32_t>(data.size()), 4);
    out += data;
    if (data.size() & 1) out.push_back('\0');
    return out;
}

std::string Repeat(const std::string& frame, int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) out += frame;
    return out;
}

TEST_F(AudioClipTest, WavSamplesAreReadWhenFirstNeededAndKeptInTheFilesFormat) {
    struct Case {
        const char* name;
        int tag, bits;
        std::string frame;       // one mono sample frame as the file stores it
        float level;             // what it reads as
        std::size_t keptBytes;   // per sample as held
    };
    std::string f32(4, '\0');
    const float quarter = -0.25f;
    std::memcpy(f32.data(), &quarter, 4);
    // Unsigned 8-bit samples are centred on 128, so 192 reads as (192 - 128) / 128 = 0.5. The
    // 16-bit value 0x2000 is 8192 / 32768 = 0.25, and the 24-bit 0x400000 is half of full scale.
    // The explicit lengths are needed because a string built from a bare literal would end at its
    // first zero byte.
    const Case cases[] = {
        {"u8", 1, 8, std::string(1, static_cast<char>(192)), 0.5f, 1},
        {"s16", 1, 16, std::string("\x00\x20", 2), 0.25f, 2},
        {"f32", 3, 32, f32, -0.25f, 4},
        {"s24", 1, 24, std::string("\x00\x00\x40", 3), 0.5f, 2},  // converted to 16 bits when read
        {"s16-late-format", 1, 16, std::string("\x00\x20", 2), 0.25f, 2},
    };
    // The chunk states 3 bytes and the closing zero is padding outside that count. A reader that
    // forgets the padding looks for the next chunk one byte early.
    const std::string list = std::string("LIST") + std::string("\x03\x00\x00\x00", 4) + "abc" + '\0';
    // Tags and notes long enough that the format chunk starts past the first bytes read of a header.
    const std::string longList = std::string("LIST") + std::string("\xE9\x03\x00\x00", 4) + std::string(1001, 'x') + '\0';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 4410 frames at 44.1 kHz (0.1 s); an odd-sized chunk before the format one is skipped.
        const std::string& extra = std::string_view(c.name).ends_with("-late-format") ? longList : list;
        // With the long chunk, 12 + 8 + 1002 bytes come first, so the format chunk starts at byte
        // 1022 instead of 24.
        Write(std::string("Sounds/") + c.name + ".wav", RawWav(c.tag, 1, 44100, c.bits, Repeat(c.frame, 4410), extra));
        AudioClip* clip = eng::LoadClip(std::string("Sounds/") + c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Samples(), 4410);
        EXPECT_NEAR(clip->Length(), 0.1f, 1e-6f);
        EXPECT_FALSE(clip->Decoded()) << "the length comes from the header";

        // Playing headless mixes nothing, so nothing is read either, and the clip still ends on time.
        auto* s = eng::GameObject::Create(c.name)->AddComponent<eng::AudioSource>();
        s->SetClip(clip);
        s->Play();
        h.Step(3);
        EXPECT_FALSE(clip->Decoded());
        EXPECT_TRUE(s->IsPlaying());
        // Six frames come to exactly 0.1 s, which rounding could tip either way, so the end is
        // checked after the seventh.
        h.Step(4);
        EXPECT_FALSE(s->IsPlaying()) << "0.1 s is over after 7 frames of 1/60 s";

        // Asking for a sample is what makes the clip read its file, so this must come after the
        // checks that nothing was decoded.
        EXPECT_NEAR(clip->Sample(100, 0), c.level, 1e-3f);
        EXPECT_TRUE(clip->Decoded());
        // The 24-bit case holds 8820 bytes, not the 13230 in its file.
        EXPECT_EQ(clip->DataBytes(), 4410 * c.keptBytes);
    }
    EXPECT_EQ(h.log().CountOfType(eng::LogType::Error), 0u);
}

TEST_F(AudioClipTest, AWavFileGoneBeforeItsSamplesAreReadLeavesASilentClipOfItsLength) {
    Write("Sounds/gone.wav", Wav(1, 22050, 2205, {0.5f}));
    AudioClip* clip = eng::LoadClip("Sounds/gone");
    ASSERT_NE(clip, nullptr);
    // The file must go after the load, which needs its header, and before anything asks for
    // samples.
    fs::remove(dir_ / "Sounds/gone.wav");
    h.ExpectError("could not be read; the clip stays silent");
    EXPECT_FALSE(clip->HasData());
    EXPECT_EQ(clip->Sample(10, 0), 0.0f);
    EXPECT_NEAR(clip->Length(), 0.1f, 1e-6f);
    // Both HasData and Sample need the data, yet there is one message, so a failed read is not
    // reported again on later calls.
    EXPECT_EQ(h.log().Count("could not be read"), 1u) << "said once";
}

}  // namespace
