// The placeholder sounds: the synthesizer's recipes, the WAV files it writes, and the files the build made
// from the sound tables for every clip the clip lists name.
#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Speech.h"
#include "Synth.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/resources/Resources.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sounds::RecipeError;
using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string, not an error. Two missing files would
// therefore compare equal, which is why the tests check the size before they compare contents.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process id separates test processes that run at once, and the counter separates calls within
// one process. The caller removes the folder when it is done.
fs::path FreshDir() {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() /
                   ("quillo-sounds-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The largest distance from zero on either side, and 0 for an empty list.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

TEST(SoundSynthTest, NotesNameTheirPitch) {
    EXPECT_DOUBLE_EQ(sounds::NoteFrequency("A4"), 440.0);
    // Equal temperament, counted from A4: C4 is 9 semitones below, so 440 * 2^(-9/12) = 261.626.
    // Likewise C#5 is 4 above and Eb3 is 18 below, and A0 is four octaves down, 440 / 16 = 27.5.
    EXPECT_NEAR(sounds::NoteFrequency("C4"), 261.626, 1e-3);
    EXPECT_NEAR(sounds::NoteFrequency("C#5"), 554.365, 1e-3);
    EXPECT_NEAR(sounds::NoteFrequency("Eb3"), 155.563, 1e-3);
    EXPECT_NEAR(sounds::NoteFrequency("A0"), 27.5, 1e-9);
    // The whole text must be a note: an unknown or lower-case letter, a missing octave, an octave
    // too high, a second sharp, a trailing space and an empty text are all refused.
    for (const char* bad : {"H4", "C", "C#", "A9", "c4", "C##4", "C4 ", ""})
        EXPECT_THROW(sounds::NoteFrequency(bad), RecipeError) << bad;
}

TEST(SoundSynthTest, AnEffectHasItsLengthAndPeakAndIsTheSameEveryTime) {
    const json recipe = json::parse(R"({"length": 0.5, "peak": 0.6, "layers": [
        {"wave": "sine", "freq": [400, 800], "length": 0.2, "decay": 0.05},
        {"wave": "pink", "start": 0.1, "lowpass": 2000, "repeat": {"count": 3, "every": 0.1, "jitter": 0.02}}]})");
    const auto a = sounds::RenderEffect("clip", recipe);
    // Half a second is kRate / 2 samples. The peak of the finished mix is the one the recipe asks
    // for, however its layers add up.
    EXPECT_EQ(a.size(), static_cast<std::size_t>(sounds::kRate / 2));
    EXPECT_NEAR(Peak(a), 0.6f, 1e-6);
    EXPECT_EQ(a, sounds::RenderEffect("clip", recipe));
    // Noise is seeded by the clip's name: another clip of the same recipe is another noise.
    EXPECT_NE(a, sounds::RenderEffect("other clip", recipe));
    // The layer starts at its start.
    const auto late = sounds::RenderEffect("late", json::parse(R"({"length": 0.3, "layers": [
        {"wave": "square", "freq": 300, "start": 0.2}]})"));
    // kRate / 5 samples are 0.2 s, the start of the only layer. Before it the samples must be
    // exactly zero, and after it the square wave is heard.
    EXPECT_EQ(Peak({late.begin(), late.begin() + sounds::kRate / 5}), 0.0f);
    EXPECT_GT(Peak({late.begin() + sounds::kRate / 5, late.end()}), 0.5f);
}

TEST(SoundSynthTest, ALoopingEffectEndsWhereItStarts) {
    // Attack and release are 0, so no fade brings the ends to zero and hides a jump between them.
    // Low-passed brown noise moves slowly, so its largest step inside is a strict measure for the
    // seam.
    const json recipe = json::parse(
        R"({"length": 1, "layers": [{"wave": "brown", "lowpass": 300, "attack": 0, "release": 0}]})");
    // The run without looping is the control: it shows that this noise really has a wide gap
    // between its ends, so the looping run does not pass by chance. The clip's name seeds the
    // noise, so the outcome is the same on each run.
    for (const bool loop : {true, false}) {
        json r = recipe;
        r["loop"] = loop;
        const auto s = sounds::RenderEffect("sea", r);
        float step = 0;
        for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
        const float seam = std::abs(s.front() - s.back());
        if (loop)
            EXPECT_LE(seam, step)
                << "the jump from the end back to the start is no bigger than any step inside";
        else
            EXPECT_GT(seam, 3 * step) << "without looping the ends of a noise do not meet";
    }
}

TEST(SoundSynthTest, BadRecipesNameTheClip) {
    // Each recipe has its own fault, such as a missing length, no layers, a misspelt wave, a
    // negative or textual frequency, an unknown key, a start after the end, a repeat of zero times
    // or a length that is too long.
    const char* bad[] = {
        R"({"layers": [{"wave": "sine"}]})",
        R"({"length": 1, "layers": []})",
        R"({"length": 1, "layers": [{"wave": "sqare"}]})",
        R"({"length": 1, "layers": [{"freq": -5}]})",
        R"({"length": 1, "layers": [{"freq": "high"}]})",
        R"({"length": 1, "layers": [{"tremolo": 3}]})",
        R"({"length": 1, "layers": [{"start": 2}]})",
        R"({"length": 1, "layers": [{"repeat": {"count": 0}}]})",
        R"({"length": 100, "layers": [{}]})",
    };
    for (const char* recipe : bad) {
        try {
            sounds::RenderEffect("Zvyk morya", json::parse(recipe));
            // Reached only when the recipe was accepted. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted " << recipe;
        } catch (const RecipeError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Zvyk morya")) << recipe;
        }
    }
}

TEST(SoundSynthTest, ASongLastsItsBeatsRepeatsShortPartsAndWrapsItsTail) {
    // Eight beats at 120: 4 s. The bell's last note rings past the end and is heard at the start,
    // where the song itself begins with a rest.
    const json song = json::parse(R"({"tempo": 120, "parts": [
        {"instrument": "bell", "notes": "-/7 C5"},
        {"drums": "k...", "step": 1, "gain": 0.5}]})");
    // No length is given, so it comes from the parts: a rest of 7 beats and a note of one make 8,
    // and at 120 beats a minute 8 * 60 / 120 = 4 s.
    const auto s = sounds::RenderSong("Loop 1 song", song);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(4 * sounds::kRate));
    EXPECT_EQ(s, sounds::RenderSong("Loop 1 song", song));
    EXPECT_NEAR(Peak(s), 0.7f, 1e-6);
    // The four-beat drum part plays twice: a kick at beat 0 and at beat 4.
    const auto window = [&](double from, double to) {
        // Takes seconds and turns them into sample positions, then gives the peak of that stretch.
        return Peak({s.begin() + static_cast<long>(from * sounds::kRate),
                     s.begin() + static_cast<long>(to * sounds::kRate)});
    };
    // A beat lasts 0.5 s, so the second kick, at beat 4, falls at 2.0 s. The stretch just before
    // it must be at least four times quieter, which shows a new hit and not a sound that was still
    // ringing.
    EXPECT_GT(window(2.0, 2.1), 0.05f);
    EXPECT_LT(window(1.7, 1.95), window(2.0, 2.1) / 4) << "quiet between the kicks";
    // Between the kicks at the start (beat 0 and the bell's tail), the bell still rings.
    const auto bellOnly = sounds::RenderSong("bell", json::parse(R"({"tempo": 120, "beats": 8, "parts": [
        {"instrument": "bell", "notes": "-/7 C5"}]})"));
    EXPECT_GT(Peak({bellOnly.begin(), bellOnly.begin() + sounds::kRate / 2}), 0.05f);
}

TEST(SoundSynthTest, BadSongsNameTheClip) {
    // The faults are a missing tempo, no parts, an unknown note, a length of zero or one that is
    // no number, an unknown instrument, drums that are not a text and a part with no notes.
    const char* bad[] = {
        R"({"parts": [{"notes": "C4"}]})",
        R"({"tempo": 120, "parts": []})",
        R"({"tempo": 120, "parts": [{"notes": "C4 X4"}]})",
        R"({"tempo": 120, "parts": [{"notes": "C4/0"}]})",
        R"({"tempo": 120, "parts": [{"notes": "C4/x"}]})",
        R"({"tempo": 120, "parts": [{"notes": "C4", "instrument": "kazoo"}]})",
        R"({"tempo": 120, "parts": [{"drums": 5}]})",
        R"({"tempo": 120, "parts": [{"notes": ""}]})",
    };
    for (const char* song : bad) {
        try {
            sounds::RenderSong("Loop 3 song", json::parse(song));
            ADD_FAILURE() << "accepted " << song;
        } catch (const RecipeError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Loop 3 song")) << song;
        }
    }
}

TEST(SoundSynthTest, WrittenWavFilesLoadInTheGameSampleForSample) {
    std::vector<float> samples;
    for (int i = 0; i < 1000; ++i) samples.push_back(std::sin(i * 0.05f) * 0.9f);
    samples.back() = -1.5f;  // clipped, not wrapped
    const fs::path dir = FreshDir();
    fs::create_directories(dir / "Sounds");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // library loads it.
    std::ofstream(dir / "Sounds/tone.wav", std::ios::binary) << sounds::WavBytes(samples, sounds::kRate);

    eng::Resources res(dir);
    eng::AudioClipLibrary clips(res);
    eng::AudioClip* clip = clips.Load("Sounds/tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frequency(), sounds::kRate);
    EXPECT_EQ(clip->Channels(), 1);
    ASSERT_EQ(clip->Samples(), 1000);
    // 1 / 16000 is about two steps of a 16-bit sample, which leaves room for rounding on the way
    // out and back. The last sample is left out because it was clipped from -1.5 to -1 and no
    // longer equals its source.
    for (int i = 0; i < 999; ++i) ASSERT_NEAR(clip->Sample(i, 0), samples[i], 1.0 / 16000) << i;
    EXPECT_NEAR(clip->Sample(999, 0), -1.0f, 1e-4);
    // And the generator reads its own files back the same way.
    const auto back = sounds::ReadWav(ReadBytes(dir / "Sounds/tone.wav"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rate, sounds::kRate);
    EXPECT_NEAR(back->samples[10], samples[10], 1.0 / 16000);
    fs::remove_all(dir);
}

TEST(SoundSynthTest, SpeechIsReadBackAndTrimmedOfItsSilence) {
    std::string wav = sounds::WavBytes(std::vector<float>(8, 0.25f), 16000);
    // Byte 22 of the WAV header is the low byte of the channel count, so the same 8 samples are
    // now read as pairs.
    wav[22] = 2;  // two channels: four frames
    auto pcm = sounds::ReadWav(wav);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples.size(), 4u);
    std::string eightBit = wav;
    // Byte 34 is the low byte of the bits per sample. The reader refuses 8-bit sound, and also a
    // header with no chunks after it, by returning nothing.
    eightBit[34] = 8;
    EXPECT_FALSE(sounds::ReadWav(eightBit));
    EXPECT_FALSE(sounds::ReadWav("RIFF0000WAVE"));

    // One second of silence, a sound, one second of silence: a short margin stays on either side.
    std::vector<float> s(2 * 10000 + 500, 0.0f);
    for (int i = 0; i < 500; ++i) s[10000 + i] = 0.5f;
    const auto trimmed = sounds::TrimSilence(s, 10000);
    // At 10000 samples a second, 200 samples (0.02 s) stay before the sound and 1000 (0.1 s) after
    // it. The sound itself therefore starts at index 200.
    EXPECT_EQ(trimmed.size(), 200u + 500u + 1000u);
    EXPECT_EQ(trimmed[200], 0.5f);
    // Samples this quiet count as silence, so nothing remains, not even the margins.
    EXPECT_TRUE(sounds::TrimSilence(std::vector<float>(100, 0.001f), 10000).empty());
}

// The generator as the build runs it.
int RunGenerator(const std::string& args, const fs::path& log) {
    // The log path is put in single quotes for the shell, while args must come with its own
    // quotes. Only the error output goes to the log.
    const std::string command = std::string("'") + SOUND_GEN + "' " + args + " 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code itself. A generator ended by a signal gives
    // -1, which cannot be mistaken for the 0 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The path comes back in single quotes, ready to be put into the generator's arguments.
std::string Tables(const char* table) {
    return std::string("'") + SOUND_TABLES_DIR + "/" + table + "'";
}

TEST(SoundGeneratorTest, TwoRunsMakeTheSameFilesAsTheBuild) {
    const fs::path a = FreshDir(), b = FreshDir();
    // Two separate processes write to two folders, so anything that changes from run to run, such
    // as a seed taken from the clock, would show as a difference. One clip is enough and keeps the
    // test short.
    for (const fs::path& out : {a, b}) {
        ASSERT_EQ(
            RunGenerator("synth " + Tables("effects.json") + " '" + out.string() + "' --only 'Zvyk morya'",
                         out / "log"),
            0);
        // The voice line can be compared only when the build had espeak-ng. The effect is checked
        // either way.
        if (GAME_HAVE_ESPEAK) {
            ASSERT_EQ(RunGenerator("voices " + Tables("voices.json") + " Russian '" + out.string() +
                                       "' --only qv-12 --espeak '" + ESPEAK_NG + "'",
                                   out / "log"),
                      0);
        }
    }
    const std::string sea = ReadBytes(a / "Zvyk morya.wav");
    ASSERT_GT(sea.size(), 1000u);
    EXPECT_EQ(sea, ReadBytes(b / "Zvyk morya.wav"));
    // Compares with the file from the build, so the generated assets must have been made from the
    // current tables and generator before this test runs.
    EXPECT_EQ(sea, ReadBytes(fs::path(GAME_GENERATED_ASSETS_DIR) / "Sounds/NonLanguage/Zvyk morya.wav"));
    if (GAME_HAVE_ESPEAK) {
        const std::string line = ReadBytes(a / "qv-12.wav");
        ASSERT_GT(line.size(), 1000u);
        EXPECT_EQ(line, ReadBytes(b / "qv-12.wav"));
        EXPECT_EQ(line,
                  ReadBytes(fs::path(GAME_GENERATED_ASSETS_DIR) / "Sounds/MultiLanguage/Russian/qv-12.wav"));
    }
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(SoundGeneratorTest, WithoutEspeakTheVoiceLinesStaySilentPlaceholders) {
    const fs::path out = FreshDir();
    // A path that does not exist stands for a machine without espeak-ng. The generator must still
    // end with 0 so that a build can go on, say so on its error output and write no file for the
    // line.
    EXPECT_EQ(RunGenerator("voices " + Tables("voices.json") + " English '" + out.string() +
                               "' --espeak /nonexistent/espeak-ng",
                           out / "log"),
              0);
    EXPECT_THAT(ReadBytes(out / "log"), HasSubstr("espeak-ng was not found"));
    EXPECT_FALSE(fs::exists(out / "qv-1.wav"));
    fs::remove_all(out);
}

// The names are the keys of the clips object, and the lengths beside them are not used. A list
// that cannot be read makes parse throw, which fails the calling test.
std::vector<std::string> ListedClips(const std::string& folder) {
    std::ifstream in(fs::path(GAME_ASSETS_DIR) / folder / "ClipList.json");
    const json list = json::parse(in);
    std::vector<std::string> names;
    for (const auto& [name, length] : list["clips"].items()) names.push_back(name);
    return names;
}

TEST(GeneratedSoundsTest, EveryListedClipHasASoundThatTheGamePlaysAtItsOwnLength) {
    eng::Resources res(GAME_ASSETS_DIR);
    // The generated folder is laid over the assets, so the library finds a clip in either one
    // under the same resource path.
    res.AddOverlay(GAME_GENERATED_ASSETS_DIR);
    eng::AudioClipLibrary clips(res);
    std::vector<std::string> folders{"Sounds/NonLanguage"};
    if (GAME_HAVE_ESPEAK)
        folders.insert(folders.end(), {"Sounds/MultiLanguage/English", "Sounds/MultiLanguage/Russian"});
    for (const std::string& folder : folders) {
        const auto names = ListedClips(folder);
        ASSERT_FALSE(names.empty()) << folder;
        for (const std::string& name : names) {
            SCOPED_TRACE(folder + "/" + name);
            // Looks in the generated folder itself, because loading through the library alone
            // would not show which of the two folders the sound came from.
            EXPECT_TRUE(fs::is_regular_file(fs::path(GAME_GENERATED_ASSETS_DIR) / folder / (name + ".wav")));
            eng::AudioClip* clip = clips.Load(folder + "/" + name);
            ASSERT_NE(clip, nullptr);
            EXPECT_TRUE(clip->HasData());
            EXPECT_EQ(clip->Frequency(), sounds::kRate);
            EXPECT_EQ(clip->Channels(), 1);
            // Wide bounds that catch a clip that is nearly empty or runs on far too long, without
            // tying the test to the length of a single clip.
            EXPECT_GT(clip->Length(), 0.05f);
            EXPECT_LT(clip->Length(), 25.0f);
        }
    }
    // The skip leaves the test here, after the effects have been checked. What follows needs real
    // voice lines.
    if (!GAME_HAVE_ESPEAK) GTEST_SKIP() << "espeak-ng is missing: the voice lines are silent placeholders";
    // Each language speaks its own words. Two languages' files differ by their voices alone, so the
    // build's Russian line is set against the Russian voice speaking the English words.
    const fs::path voices = fs::path(GAME_GENERATED_ASSETS_DIR) / "Sounds/MultiLanguage";
    EXPECT_NE(ReadBytes(voices / "English/qv-1.wav"), ReadBytes(voices / "Russian/qv-1.wav"));
    std::ifstream in(fs::path(SOUND_TABLES_DIR) / "voices.json");
    json swapped = json::parse(in);
    json& line = swapped["lines"]["qv-1"];
    // Gives the Russian entry the English words, so a run for Russian speaks them with the Russian
    // voice.
    line["Russian"] = line["English"];
    const fs::path out = FreshDir();
    {
        // The inner block closes the table before the generator, a separate process, opens it.
        // Without that, part of the text could still be in the stream's buffer.
        std::ofstream table(out / "voices.json");
        table << swapped.dump();
    }
    ASSERT_EQ(RunGenerator("voices '" + (out / "voices.json").string() + "' Russian '" + out.string() +
                               "' --only qv-1 --espeak '" + ESPEAK_NG + "'",
                           out / "log"),
              0);
    const std::string englishWords = ReadBytes(out / "qv-1.wav");
    // An empty or tiny file would differ from the build's line and let the next check pass without
    // any speech having been made.
    ASSERT_GT(englishWords.size(), 1000u);
    EXPECT_NE(ReadBytes(voices / "Russian/qv-1.wav"), englishWords) << "the Russian line speaks the English words";
    fs::remove_all(out);
}

}  // namespace
