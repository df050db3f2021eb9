// The general tools: the string cipher, the scratch table, the cyclic random list, the weighted pick,
// the screenshot tool and the alias components of older scenes.
#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"

#include "framework/core/BufferManager.h"
#include "framework/core/EncryptionTool.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/RandomList.h"
#include "framework/core/ScreenShootTaker.h"
#include "framework/core/WeightedRandom.h"
#include "framework/dialogs/CanvasBlocker.h"
#include "framework/dialogs/DialoguePanel.h"
#include "framework/dialogs/PausePanel.h"
#include "framework/dialogs/QuitMenu.h"
#include "framework/localization/SlidingPanel.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {
// Checks tools that are mostly independent of each other, so the plain tests build what they need
// and start a harness only where the engine or its settings take part. The cipher tests seal and
// open text with this key and tell two kinds of refusal apart: text that is not Base64, and data
// or keys that do not fit. The list and weight tests compare draws with the order or the shares
// they should follow. The screenshot tests share a fixture that fixes the clock and the folder,
// press keys, step frames and then read the folder.
constexpr const char* kKey = "0123456789abcdef0123456789ABCDEF";
}

TEST(EncryptionToolTest, RoundTripsTextIntsAndFloats) {
    const EncryptionTool tool(kKey);
    // Covers the empty text, multi-byte UTF-8 and a text much longer than one cipher block.
    for (const std::string& text :
         std::vector<std::string>{"", "hello", "Пожалуйста, подождите", std::string(1000, 'x')})
        EXPECT_EQ(tool.DecryptString(tool.EncryptString(text)), text);
    // The lowest value is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    for (const std::int32_t v : {0, 1, -1, 2147483647, -2147483647 - 1})
        EXPECT_EQ(tool.DecryptInt(tool.EncryptInt(v)), v);
    // Compared for exact equality, without a tolerance, so a float has to come back unchanged.
    for (const float v : {0.0f, -2.5f, 3.14159f}) EXPECT_EQ(tool.DecryptFloat(tool.EncryptFloat(v)), v);
    // A fresh nonce per message: the same text never gives the same cipher text.
    EXPECT_NE(tool.EncryptString("same"), tool.EncryptString("same"));
}

TEST(EncryptionToolTest, ChangedOrForeignOrMalformedInputIsRefused) {
    const EncryptionTool tool(kKey);
    // The constructor accepts this key, so the refusal below comes from opening the text with the
    // wrong key and not from a malformed one.
    const EncryptionTool other("ffffffffffffffffffffffffffffffff");
    std::string sealed = tool.EncryptString("coins=5");
    EXPECT_THROW(other.DecryptString(sealed), CryptographicException);
    // One changed character of the cipher text part.
    std::string changed = sealed;
    // The replacement always differs from the old character and is still in the Base64 alphabet,
    // so the text decodes and the failure is a CryptographicException, not a FormatException.
    // Index 20 starts the sixth group of four characters, which holds the decoded bytes from 15
    // on.
    changed[20] = changed[20] == 'A' ? 'B' : 'A';
    EXPECT_THROW(tool.DecryptString(changed), CryptographicException);
    EXPECT_THROW(tool.DecryptString("not base64!"), FormatException);
    // Each character here may occur in Base64, but padding followed by more text is malformed.
    EXPECT_THROW(tool.DecryptString("AB=C"), FormatException);
    EXPECT_THROW(tool.DecryptString("QUJD"), CryptographicException);  // valid Base64, far too short
    EXPECT_THROW(EncryptionTool("short"), CryptographicException);
}

TEST(EncryptionToolTest, TheKeyIsASettingAndThereIsNoBuiltInOne) {
    eng::testing::Harness h(FrameworkOptions());
    EXPECT_THROW(EncryptionTool{}, CryptographicException);  // the shipped record leaves it empty
    // Init has to run after the override, so that the default constructor below finds this key in
    // the settings instead of the empty one.
    h.engine().Assets().Override("ProjectSettings", std::string(R"({"encryption_key": ")") + kKey + "\"}");
    Quillo::QuilloSettings::Init();
    const EncryptionTool configured;
    // Opening with an explicitly keyed tool shows that the configured one really uses the key from
    // the settings. A round trip through the same tool would not show that.
    EXPECT_EQ(EncryptionTool(kKey).DecryptString(configured.EncryptString("x")), "x");
}

TEST(EncryptionToolTest, Base64Table) {
    // The lengths 0 to 4 reach each padding case: one byte left over gives two padding signs, two
    // bytes give one, and a full group of three gives none.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(EncryptionTool::ToBase64({plain.begin(), plain.end()}), text);
        const auto back = EncryptionTool::FromBase64(text);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
}

TEST(BufferManagerTest, TypedReadsAndTheTableLifetime) {
    // The table is reached through static calls and can outlive a test, so it is cleared before
    // anything is counted on.
    BufferManager::ResetForNewRun();
    BufferManager::SetVar("n", std::string("text"));
    // A value of another type counts as absent: the caller gets its own default, and the stored
    // text stays as it was, as the next read shows.
    EXPECT_EQ(BufferManager::GetVar<int>("n", 7), 7);  // not an int
    EXPECT_EQ(BufferManager::GetVar<std::string>("n"), "text");
    BufferManager::SetVar("m", 3);
    EXPECT_EQ(BufferManager::GetVar<int>("m"), 3);
    BufferManager::RemoveVar("n");
    EXPECT_TRUE(BufferManager::HasTable());
    // The table lives as long as it holds a variable, so removing the last one drops it. A later
    // read still works and gives the default value of the type, here 0.
    BufferManager::RemoveVar("m");
    EXPECT_FALSE(BufferManager::HasTable());
    EXPECT_EQ(BufferManager::GetVar<int>("m"), 0);
}

TEST(RandomListTest, CyclesAShuffledOrderAndReshufflesOnlyOnLargeChanges) {
    eng::testing::Harness h(FrameworkOptions());
    Utility::RandomList<int> list{1, 2, 3};
    std::vector<int> firstRound, secondRound;
    for (int i = 0; i < 3; ++i) firstRound.push_back(list.Get());
    for (int i = 0; i < 3; ++i) secondRound.push_back(list.Get());
    // Reaching the end of the list does not shuffle again: the second round repeats the first
    // element for element.
    EXPECT_EQ(firstRound, secondRound);
    EXPECT_TRUE(std::is_permutation(firstRound.begin(), firstRound.end(), std::vector<int>{1, 2, 3}.begin()));
    // The cycle starts with the second element of the shuffled list.
    EXPECT_EQ(firstRound.front(), list[1]);

    // One more element keeps the order; the new element joins the cycle.
    const std::vector<int> order(list.begin(), list.end());
    // Growing from three to four elements is too small a change for a new shuffle. The first three
    // positions must therefore equal the order saved above, and four draws must visit each element
    // once.
    list.push_back(4);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(list.Get());
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 3), order);
    EXPECT_TRUE(std::is_permutation(seen.begin(), seen.end(), std::vector<int>{1, 2, 3, 4}.begin()));

    // Two more at once reshuffle: the index starts again, so the next draw is at position 1.
    list.push_back(5);
    // The list has now grown to six without a draw in between, which is enough for the next Get to
    // shuffle it.
    list.push_back(6);
    const int next = list.Get();
    EXPECT_EQ(list.index(), 1);
    EXPECT_EQ(next, list[1]);
    // The list has six elements at this shuffle. Later growth is judged against the last shuffle.
    EXPECT_EQ(list.last_shuffled, 6);
    // An empty list gives a default value instead of failing, so for int a 0 may also mean that
    // there was nothing to draw.
    EXPECT_EQ(Utility::RandomList<int>().Get(), 0);
}

TEST(WeightedRandomTest, DrawsFollowTheWeights) {
    eng::testing::Harness h(FrameworkOptions());
    std::map<int, int> counts;
    // The weights sum to 4, so the shares are 0.25, 0.25 and 0.5, or about 1000, 1000 and 2000 of
    // the 4000 draws. The tolerance of 0.05 is 200 draws, more than six standard deviations, so
    // chance alone hardly ever fails the test.
    for (int i = 0; i < 4000; ++i) ++counts[WeightedRandom::RandomW({1, 1, 2})];
    for (const auto& [index, n] : counts) EXPECT_TRUE(index >= 0 && index <= 2) << index;
    EXPECT_NEAR(counts[2] / 4000.0, 0.5, 0.05);
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.05);
    // A result of -1 means that no index could be drawn. Callers have to check for it before they
    // index with the result.
    EXPECT_EQ(WeightedRandom::RandomW({}), -1);
    EXPECT_EQ(WeightedRandom::RandomW({0, 0}), -1);  // no shares of a zero sum
}

TEST(WeightedRandomTest, BinarySearchTable) {
    // Each entry is the upper bound of its index, and the bound itself belongs to it. The search
    // returns the first entry that is not below the needle: 0.25 gives 0, 0.3 gives 1. A needle
    // above the last bound, such as 1.5, gives the last index.
    const std::vector<float> lookups{0.25f, 0.5f, 1.0f};
    const std::pair<float, int> cases[] = {{0.0f, 0},  {0.25f, 0}, {0.3f, 1}, {0.5f, 1},
                                           {0.75f, 2}, {1.0f, 2},  {1.5f, 2}};
    for (const auto& [needle, index] : cases)
        EXPECT_EQ(WeightedRandom::binary_search(needle, lookups), index) << needle;
    EXPECT_EQ(WeightedRandom::binary_search(0.9f, {1.0f}), 0);
    // The running sums 1, 2 and 4 are divided by the total of 4. These quotients are exact in a
    // float, so plain equality works.
    EXPECT_EQ(WeightedRandom::CalcLookups({1, 1, 2}), (std::vector<float>{0.25f, 0.5f, 1.0f}));
}

namespace {

// A scene with a main camera, a 1280x720 screen, and a folder of its own for the shots.
class ScreenShotTest : public FrameworkTest {
protected:
    // The size has to be 16:9, because the tests below rely on which shot sizes match the aspect
    // ratio of the screen.
    ScreenShotTest() : FrameworkTest({.facts = {.screenWidth = 1280, .screenHeight = 720}}) {}
    void SetUp() override {
        h.DefineScene("S", {{"objects",
                             {{{"name", "Main Camera"},
                               {"tag", "MainCamera"},
                               {"position", {0, 0, -10}},
                               {"components", {{{"type", "Camera"}}}}}}}});
        h.Start("S");
        h.Step();
        // The process id keeps test processes that run side by side out of each other's folder.
        // The folder is then removed in case an earlier process with the same id left files in it.
        folder = std::filesystem::temp_directory_path() / ("quillo-shots-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        // Fixes the clock, since file names carry the time and a second could pass between the
        // shot and the check. The moment is 18250 days after the epoch, midnight UTC on
        // 2019-12-20.
        Utils::now = [] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50)); };
    }
    void TearDown() override {
        // The clock is a global hook, so the real one is put back for the tests that run
        // afterwards.
        Utils::now = [] { return std::chrono::system_clock::now(); };
        std::filesystem::remove_all(folder);
        FrameworkTest::TearDown();
    }
    // A folder that does not exist counts as empty, since a test may take no shot at all. The
    // names are sorted because directory iteration has no fixed order.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder))
                out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    // An injected key only takes effect when a frame runs, so the step belongs to the press.
    void Press(int key) {
        eng::Input::InjectKeyPress(static_cast<eng::KeyCode>(key));
        h.Step();
    }
    std::filesystem::path folder;
};

// In the tests the first key given to Create starts the series and the second takes the single
// shot.
constexpr int kF11 = 292, kF12 = 293;

}  // namespace

TEST_F(ScreenShotTest, ThePlainKeySavesTheScreenAndTheOtherShootsTheSeriesInEachSize) {
    auto tool = ScreenShootTaker::Create(kF12, kF11, true);
    tool->folder = folder;
    std::vector<bool> shutter;
    // The callback is told true when a series begins and false when it ends. The single shot does
    // not call it, which is why the list below holds just one pair.
    tool->OnScreenShutter = [&](bool on) { shutter.push_back(on); };
    // The local time of the fixed moment, as the file names carry it.
    const std::time_t t = std::chrono::system_clock::to_time_t(Utils::now());
    std::tm local{};
    // The expected stamp is built in local time, as the tool does it, so the test passes in any
    // time zone.
    localtime_r(&t, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H-%M-%S", &local);
    const std::string name = std::string("Sccreenshot_") + stamp;

    Press(kF11);
    EXPECT_TRUE(h.log().ContainsExact("Screen shot taken: " + name));
    EXPECT_EQ(Files(), std::vector<std::string>{name + "(1280x720).png"});

    // A 16:9 screen with locked aspects: only sizes near 16:9 are shot, at their scale; the rest are
    // refused with a warning. One series at a time.
    std::filesystem::remove_all(folder);
    // A size is given as width, height and scale, and the file has the scaled size: 960x540 at 3
    // gives 2880x1620. Its ratio of 16:9 matches the screen, so it joins the series.
    tool->AddКesolution({960, 540, 3});
    Press(kF12);
    EXPECT_FALSE(tool->canGetShot);
    // The series still runs, so this press must not start another. A second series would show up
    // as more warnings and more shutter calls below.
    Press(kF12);
    // The series is spread over several frames. The flag turning true again marks its end, and
    // only then is the folder complete.
    ASSERT_TRUE(h.StepUntil([&] { return tool->canGetShot; }, 60));
    EXPECT_EQ(Files(), (std::vector<std::string>{name + "(1280x720).png", name + "(2208x1242).png",
                                                 name + "(2880x1620).png"}));
    EXPECT_TRUE(h.log().ContainsExact(
        "The current aspect ratio[1.7777778] is too different from the required (1366x1024)[1.3339844]"));
    EXPECT_EQ(h.log().Count("is too different from the required"), 2u);  // 1366x1024 and 1344x621
    EXPECT_EQ(shutter, (std::vector<bool>{true, false}));
    EXPECT_EQ(h.engine().App().facts.screenWidth, 1280);  // the screen size is back
    EXPECT_EQ(h.engine().App().facts.screenHeight, 720);

    // The tool gone, its keys do nothing.
    std::filesystem::remove_all(folder);
    // The test owns the tool, and destroying it is all that is needed to detach it from the keys.
    tool.reset();
    Press(kF11);
    EXPECT_TRUE(Files().empty());
}

TEST_F(ScreenShotTest, ScreenSizesNameAndSwapTheirSidesForAPortraitScreen) {
    const ScreenResolution r{1104, 621, 2};
    EXPECT_EQ(r.ToString(true), "(2208x1242)");
    EXPECT_EQ(r.ToString(false), "(1242x2208)");
    // The sides are swapped because the second argument is false. The screen gets the base size of
    // 621x1104, without the scale of 2 that the names above multiply in.
    EXPECT_TRUE(r.SetScreen(0.5f, false, true));
    EXPECT_EQ(h.engine().App().facts.screenWidth, 621);
    EXPECT_EQ(h.engine().App().facts.screenHeight, 1104);
    // The ratio of 1366x1024 is about 1.33, far from the 2.0 passed in, yet the size is accepted
    // since the last argument is false.
    EXPECT_TRUE((ScreenResolution{1366, 1024, 1}.SetScreen(2.0f, true, false)));  // not locked
    EXPECT_EQ(ScreenResolution::GetResolutionIndex(), 0);
}

TEST_F(ScreenShotTest, ThePlainShotGoesThroughTheFrontEndsWriterWhenThereIsOne) {
    std::vector<std::filesystem::path> written;
    // With this hook set, the plain shot is handed over as a path and the tool writes no file of
    // its own, so the folder stays empty.
    h.engine().FindModule<eng::RenderModule>()->Backend().saveShownFrame =
        [&](const std::filesystem::path& f) {
            written.push_back(f);
            return true;
        };
    auto tool = ScreenShootTaker::Create(kF12, kF11, false);
    tool->folder = folder;
    Press(kF11);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].parent_path(), folder);
    EXPECT_TRUE(Files().empty());
    // The hook captures a local vector, while the harness belongs to the fixture and lives longer,
    // so it is cleared before the vector goes.
    h.engine().FindModule<eng::RenderModule>()->Backend().saveShownFrame = nullptr;
}

TEST(AliasComponentTest, ScenesNamingTheOlderNamesLoadTheirBases) {
    eng::testing::Harness h(FrameworkOptions());
    auto object = [](const char* name, const char* type) {
        return nlohmann::json{{"name", name},
                              {"components", {{{"type", "RectTransform"}}, {{"type", type}}}}};
    };
    h.DefineScene("S",
                  {{"objects",
                    {{{"name", "Canvas"},
                      {"components", {{{"type", "Canvas"}}}},
                      {"children",
                       {object("blocker", "Quillo.Linker.CanvasBlocker"),
                        object("dialogue", "Quillo.Linker.DialoguePanel"),
                        object("settings", "Quillo.Linker.SettingsPanel"),
                        object("pause", "Quillo.Linker.PausePanel"), object("quit", "Quillo.Linker.QuitMenu"),
                        object("sliding", "Quillo.Linker.SlidingPanel")}}}}}});
    h.Start("S");
    h.Step(2);
    // The second argument is a null pointer that only carries the type to look for. GetComponent
    // also finds derived classes, so an alias component is found by its base.
    auto has = [&](const char* name, auto* base) {
        eng::GameObject* o = h.Find(std::string("Canvas/") + name);
        using T = std::remove_pointer_t<decltype(base)>;
        return o && o->GetComponent<T>() != nullptr;
    };
    EXPECT_TRUE(has("blocker", static_cast<CanvasBlocker*>(nullptr)));
    EXPECT_TRUE(has("dialogue", static_cast<DialoguePanel*>(nullptr)));
    // The settings panel has no base of its own to check: it loads as a DialoguePanel too.
    EXPECT_TRUE(has("settings", static_cast<DialoguePanel*>(nullptr)));
    EXPECT_TRUE(has("pause", static_cast<PausePanel*>(nullptr)));
    EXPECT_TRUE(has("quit", static_cast<QuitMenu*>(nullptr)));
    EXPECT_TRUE(has("sliding", static_cast<Localization::SlidingPanel*>(nullptr)));
    EXPECT_FALSE(h.log().Contains("Unknown")) << h.log().Dump();
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}
