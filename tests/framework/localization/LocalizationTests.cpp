// Languages and sound clips: detection at the first launch, the stored choice, switching, and the
// lookup of clips by name.
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "framework/localization/Languages.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "support/HeapCount.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using namespace Quillo::Localization;
using L = Languages::Language;

namespace {

// A launch on a device speaking `device`, with the project offering `available` (a JSON list) and
// `stored` in "CurrentLanguage" (0: nothing stored), run until the first save.
struct Launch {
    const char* device;
    // Raw JSON text, pasted unquoted into the project settings, so it has to be a complete array;
    // "[]" stands for a project that offers nothing.
    const char* available;
    int stored;
};

// Whatever start-up reads (device language, project settings, stored choice) is put in place
// before h.Start; a value set after it would come too late for the detection under test.
void StartLaunch(eng::testing::Harness& h, const Launch& launch) {
    h.engine().App().facts.systemLanguage = launch.device;
    h.engine().Assets().Override("ProjectSettings",
                                 std::string(R"({"available_languages": )") + launch.available + "}");
    // With 0 the key is not written at all, so start-up meets an absent entry, as on a first
    // launch, and not an entry holding 0.
    if (launch.stored != 0) h.engine().Settings().SetInt(Languages::settings_lang_pref, launch.stored);
    h.DefineScene("A", {{"objects", nlohmann::json::array()}});
    h.Start("A");
    h.Step(2);
}

// Looks at what was really saved, not at the live settings. An absent key gives 0, and std::get
// throws if the value was saved as anything but an int, so the stored type is checked as well.
int StoredLanguage(eng::testing::Harness& h) {
    const auto it = h.storedPrefs().stored.find(Languages::settings_lang_pref);
    return it == h.storedPrefs().stored.end() ? 0 : std::get<int>(it->second);
}

// Creates the clip in the audio library only. GetSound does not know it until the test hands it to
// LocalizationManager::AddSound. An audio system has to exist already, because the result of
// Find() is used directly.
eng::AudioClip* MakeClip(const std::string& name) {
    return eng::AudioSystem::Find()->Clips().Create({.name = name, .length = 1});
}

class LocalizationTest : public FrameworkTest {
protected:
    // By default nothing is stored and English and Russian are offered, so the device name decides
    // the language. This starts the engine: asset overrides that start-up should see go before the
    // call, except ProjectSettings, which StartLaunch overrides itself.
    void StartIn(const char* device, const char* available = R"(["English", "Russian"])", int stored = 0) {
        StartLaunch(h, {device, available, stored});
    }
};

}  // namespace

// Each row is one launch, checked in three places that have to agree: the current language, the
// language whose clips are loaded, and the number in the saved settings.
TEST(LanguageDetection, FirstLaunchMapsTheDeviceLanguageAndStoresIt) {
    struct Case {
        Launch launch;
        L expected;
    };
    // The rows fix the order of choice: the device language if offered, then a related offered
    // one, then English, then the first offered. Catalan with English and Spanish gives Spanish
    // although English is there; with English and Russian no relative is offered and English is
    // taken. An empty list still gives English.
    const Case cases[] = {
        {{"German", R"(["English", "Russian"])", 0}, L::English},
        {{"Russian", R"(["English", "Russian"])", 0}, L::Russian},
        {{"rUSSIAN", R"(["English", "Russian"])", 0}, L::Russian},  // the device name ignoring case
        {{"Ukrainian", R"(["English", "Russian"])", 0}, L::Russian},
        {{"Belarusian", R"(["English", "Russian"])", 0}, L::Russian},
        {{"Catalan", R"(["English", "Spanish"])", 0}, L::Spanish},
        {{"Catalan", R"(["English", "Russian"])", 0}, L::English},
        {{"Catalan", R"(["Catalan", "Spanish"])", 0}, L::Catalan},    // offered itself: no override
        {{"Esperanto", R"(["English", "Russian"])", 0}, L::English},  // no member
        {{"Esperanto", R"(["Russian", "German"])", 0}, L::Russian},   // no English: the first offered
        {{"German", R"(["Russian", "German"])", 0}, L::German},
        {{"None", R"(["Russian", "German"])", 0}, L::Russian},  // "None" is no device language
        {{"German", "[]", 0}, L::English},
        // Later launches: the stored choice wins over the device.
        {{"German", R"(["English", "Russian"])", 30}, L::Russian},
        {{"Ukrainian", R"(["English", "Russian"])", 10}, L::English},
    };
    for (const Case& c : cases) {
        // A new harness per row keeps the launches apart. With a shared one, the language saved by
        // one row would count as the stored choice of the next and win over its device language.
        eng::testing::Harness h(FrameworkOptions());
        StartLaunch(h, c.launch);
        SCOPED_TRACE(std::string(c.launch.device) + " " + c.launch.available);
        EXPECT_EQ(Languages::GetLanguage(), c.expected);
        EXPECT_EQ(LocalizationManager::storage()->loaded_lang, c.expected);
        // The enum's number is what gets saved: 10 for English and 30 for Russian in the rows
        // above. Renumbering a member would change the meaning of choices already stored on
        // devices.
        EXPECT_EQ(StoredLanguage(h), static_cast<int>(c.expected));
        EXPECT_TRUE(h.UnexpectedErrorsText().empty()) << h.UnexpectedErrorsText();
    }
}

// Two kinds of unusable value: 34 is a real language that this project does not offer, while 99
// and -5 match no enum member. Both are dropped with a warning of their own and detection runs as
// on a first launch.
TEST(LanguageDetection, AStoredChoiceThatIsNoLongerOfferedOrNoLanguageIsDetectedAgain) {
    struct Case {
        int stored;
        const char* warning;
    };
    const Case cases[] = {
        {34, "The stored language Spanish is not offered any more; it is detected again"},
        {99, "The stored language 99 is no language; it is detected again"},
        {-5, "The stored language -5 is no language; it is detected again"},
    };
    for (const Case& c : cases) {
        eng::testing::Harness h(FrameworkOptions());
        // The device speaks Ukrainian so that the outcome is telling: detection gives Russian,
        // whereas a plain fallback to the default would give English.
        StartLaunch(h, {"Ukrainian", R"(["English", "Russian"])", c.stored});
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(Languages::GetLanguage(), L::Russian);
        // The detected language overwrites the unusable value, so the next launch finds a valid
        // choice.
        EXPECT_EQ(StoredLanguage(h), 30);
        EXPECT_TRUE(h.log().ContainsExact(std::string("LocalizationManager: ") + c.warning))
            << h.log().Dump();
        // The voice clips are there again.
        EXPECT_NE(LocalizationManager::GetSound("qv-47"), nullptr);
    }
}

TEST_F(LocalizationTest, ClipsAreFoundByNameIgnoringCaseLanguageClipsFirst) {
    StartIn("English");
    eng::AudioClip* voice = LocalizationManager::GetSound("qv-47");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->Path(), "Sounds/MultiLanguage/English/qv-47");
    // Compares pointers: the other spelling has to give the very same clip object, not a second
    // one with an equal path.
    EXPECT_EQ(LocalizationManager::GetSound("QV-47"), voice);
    eng::AudioClip* effect = LocalizationManager::GetSound("knopka");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Path(), "Sounds/NonLanguage/knopka");
    EXPECT_EQ(LocalizationManager::GetSound("Loop 10 song")->Path(), "Sounds/NonLanguage/Loop 10 song");
    // Names that differ only in case are different clips in the content, and each is found.
    EXPECT_NE(LocalizationManager::GetSound("Smex 1"), nullptr);
    EXPECT_NE(LocalizationManager::GetSound("SMEX 2"), nullptr);

    // A language clip hides a language-free one of the same name.
    eng::AudioClip* effectTwin = MakeClip("QV-47");
    // The false files the twin among the language-free clips. Both sets now hold a clip answering
    // to "qv-47", and the lookup has to ask the language set first.
    LocalizationManager::AddSound(effectTwin, false);
    EXPECT_EQ(LocalizationManager::GetSound("qv-47"), voice);
    // Letters of other alphabets compare ignoring case too.
    eng::AudioClip* cyrillic = MakeClip("Звук Ёлки");
    LocalizationManager::AddSound(cyrillic, true);
    // Folding only ASCII letters would fail here. Ё is the harder letter, since Unicode places it
    // outside the contiguous А to Я block.
    EXPECT_EQ(LocalizationManager::GetSound("зВУК ёЛКИ"), cyrillic);

    h.ExpectError("LocalizationManager: Sound [no such clip] not found!");
    EXPECT_EQ(LocalizationManager::GetSound("no such clip"), nullptr);
    EXPECT_EQ(h.log().Count("LocalizationManager: Sound [no such clip] not found!"), 1u);
}

// The lookup has to ignore case without building a lowered copy of the name. At 22 characters such
// a copy would go to the heap in a std::string with a 15-character inline buffer, and the count
// would no longer be 0.
TEST_F(LocalizationTest, LookingUpAClipInTheMiddleOfPlayAllocatesNothing) {
    StartIn("English");
    // The longest name the content has, in either case, and a language clip.
    for (const char* name : {"vubor nyjnux predmetov", "VUBOR NYJNUX PREDMETOV", "cv_qv-57"}) {
        // Declared outside the lambda so that the result can be checked after the measurement;
        // only the lookup itself runs while allocations are counted.
        eng::AudioClip* clip = nullptr;
        EXPECT_EQ(heapcount::During([&] { clip = LocalizationManager::GetSound(name); }), 0u) << name;
        EXPECT_NE(clip, nullptr) << name;
    }
}

// Goes through two states in which the service has no storage: before the engine starts, and after
// a start with static_awake_initialization off. Calls in either state log an error and return;
// none of them starts the service.
TEST_F(LocalizationTest, CallsBeforeStartUpAndWithTheGateShutLogTheEarlyErrors) {
    h.ExpectError("early. Resources are still being analyzed.");
    h.ExpectError("SkipAwakeStatic");
    h.engine().Assets().Override("ProjectSettings", R"({"static_awake_initialization": false})");
    h.engine().App().facts.systemLanguage = "Russian";
    // Before start-up the language is the detected one.
    EXPECT_EQ(Languages::GetLanguage(), L::Russian);
    EXPECT_EQ(LocalizationManager::GetSound("qv-47"), nullptr);
    LocalizationManager::AddSound(MakeClip("x"), true);
    // A null clip gets its own message even this early, not the "early" one, which names the clip.
    LocalizationManager::AddSound(nullptr, true);
    // A switch before start-up has no storage to go to: logged, nothing changes.
    Languages::SetLanguage(L::English);
    EXPECT_TRUE(h.log().Contains("LocalizationManager: You try to set the language [English] early."));
    EXPECT_EQ(Languages::GetLanguage(), L::Russian);
    EXPECT_TRUE(h.log().ContainsExact(
        "LocalizationManager: You try to get the AudioClip [qv-47] early. Resources are still being "
        "analyzed. "
        "Everything should be ready during the transition from the initialization scene."));
    EXPECT_TRUE(h.log().ContainsExact(
        "LocalizationManager: You try to add the AudioClip [x] early. Resources are still being analyzed. "
        "Everything should be ready during the transition from the initialization scene."));
    EXPECT_TRUE(h.log().ContainsExact("LocalizationManager: You try to add the NULL AudioClip"));
    h.ExpectError("LocalizationManager: You try to add the NULL AudioClip");

    // A shut start gate leaves the service unstarted.
    h.DefineScene("A", {{"objects", nlohmann::json::array()}});
    h.Start("A");
    h.Step();
    // A null storage is how a service that never started shows itself, and the lookup below is
    // refused just as it was before start-up.
    EXPECT_EQ(LocalizationManager::storage(), nullptr);
    // Still 1 after the start: the scene start made no lookup of its own, so the rise to 2 below
    // comes from the explicit call alone.
    EXPECT_EQ(h.log().Count("You try to get the AudioClip"), 1u);
    EXPECT_EQ(LocalizationManager::GetSound("qv-47"), nullptr);
    EXPECT_EQ(h.log().Count("You try to get the AudioClip"), 2u);
}

// Follows one switch in order: the new clips replace the old ones, the event is raised inside
// SetLanguage, and the choice is saved by the following step. Then come the requests that must
// change nothing.
TEST_F(LocalizationTest, SwitchingReplacesTheClipsStoresAndTellsOnceWhenTheClipsAreIn) {
    StartIn("English");
    std::vector<L> told;
    std::vector<std::string> clipPathsWhenTold;
    Languages::OnLangChange() += eng::Delegate<L>([&](L l) {
        told.push_back(l);
        // The lookup runs inside the handler on purpose. If the event were raised before the clips
        // were replaced, this would record the English path.
        clipPathsWhenTold.push_back(LocalizationManager::GetSound("cv_qv-1")->Path());
    });
    // Start-up has already saved the detected language, so saves are counted from here.
    const int savesBefore = h.storedPrefs().saves;

    Languages::SetLanguage(L::Russian);
    // Checked without a step in between: the handlers have run by the time SetLanguage returns.
    EXPECT_EQ(told, std::vector<L>{L::Russian});
    EXPECT_EQ(clipPathsWhenTold, std::vector<std::string>{"Sounds/MultiLanguage/Russian/cv_qv-1"});
    EXPECT_EQ(Languages::GetLanguage(), L::Russian);
    EXPECT_EQ(Languages::GetLanguageName(), "Russian");
    EXPECT_EQ(LocalizationManager::GetSound("knopka")->Path(), "Sounds/NonLanguage/knopka");
    h.Step();
    EXPECT_EQ(StoredLanguage(h), 30);
    EXPECT_EQ(h.storedPrefs().saves, savesBefore + 1);

    // The language already loaded: no event, nothing written.
    Languages::SetLanguage(L::Russian);
    h.Step();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(h.storedPrefs().saves, savesBefore + 1);

    // A language the build does not offer changes nothing.
    h.ExpectError("LocalizationManager: Language are not available for project German");
    Languages::SetLanguage(L::German);
    h.Step();
    EXPECT_TRUE(h.log().ContainsExact("LocalizationManager: Language are not available for project German"));
    EXPECT_EQ(Languages::GetLanguage(), L::Russian);
    EXPECT_EQ(LocalizationManager::GetSound("qv-1")->Path(), "Sounds/MultiLanguage/Russian/qv-1");
    EXPECT_EQ(StoredLanguage(h), 30);
    EXPECT_EQ(told.size(), 1u);

    // By name: exact spelling among the offered languages only.
    Languages::SetLanguageByName("english");
    Languages::SetLanguageByName("German");
    EXPECT_EQ(Languages::GetLanguage(), L::Russian);
    Languages::SetLanguageByName("English");
    EXPECT_EQ(Languages::GetLanguage(), L::English);
    // Two entries for two real switches: the repeated, the unoffered and the misspelled requests
    // raised no event.
    EXPECT_EQ(told, (std::vector<L>{L::Russian, L::English}));
}

TEST_F(LocalizationTest, TheEventIsOneEventUnderBothNamesAndDropsAFailingHandler) {
    StartIn("English");
    int calls = 0;
    // The key is what lets Contains and -= recognise this handler later; it is added through one
    // name of the event, and found and removed through the other.
    auto handler = eng::Delegate<L>::Keyed(this, [&](L) { ++calls; });
    LocalizationManager::OnLanguageLoaded() += handler;
    EXPECT_TRUE(Languages::OnLangChange().Contains(handler));
    Languages::OnLangChange() += eng::Delegate<L>([](L) { throw std::runtime_error("broken handler"); });
    h.ExpectError("broken handler");
    Languages::SetLanguage(L::Russian);
    Languages::SetLanguage(L::English);
    EXPECT_EQ(calls, 2);
    // The first switch ran both handlers and dropped the throwing one. The second ran the counter
    // alone, which gives 2 calls and 1 handler left.
    EXPECT_EQ(LocalizationManager::OnLanguageLoaded().Count(), 1);
    Languages::OnLangChange() -= handler;
    Languages::SetLanguage(L::Russian);
    EXPECT_EQ(calls, 2);
}

TEST_F(LocalizationTest, ADuplicateClipNameKeepsTheFirstAndAnEmptyFolderStillLoads) {
    // The two names differ only in case and collide in a lookup that ignores case. The override
    // has to precede StartIn, since the English clips are loaded during start-up.
    h.engine().Assets().Override("Sounds/MultiLanguage/English/ClipList",
                                 R"({"clips": {"Hello": 1, "hello": 2}})");
    h.ExpectError("LocalizationManager: Can't add sound [hello]");
    StartIn("English", R"(["English", "Hindi"])");
    EXPECT_EQ(LocalizationManager::GetSound("HELLO")->Path(), "Sounds/MultiLanguage/English/Hello");
    EXPECT_TRUE(h.log().Contains("LocalizationManager: Can't add sound [hello]"));

    // A language without a clip folder still counts as loaded and stored; lookups fall through.
    Languages::SetLanguage(L::Hindi);
    h.Step();
    EXPECT_EQ(Languages::GetLanguage(), L::Hindi);
    EXPECT_EQ(StoredLanguage(h), 50);
    // Language-free clips survive a switch, even one to a language that brings no clips.
    EXPECT_NE(LocalizationManager::GetSound("knopka"), nullptr);
    h.ExpectError("Sound [qv-1] not found!");
    EXPECT_EQ(LocalizationManager::GetSound("qv-1"), nullptr);
}

// The next language wraps around the offered list: Russian follows English and English follows
// Russian. The main language stays the same whichever one is current.
TEST_F(LocalizationTest, NextMainAndLocalStorageFollowTheSettings) {
    StartIn("English", R"(["English", "Russian"])");
    EXPECT_EQ(Languages::GetNextLanguage(), L::Russian);
    Languages::SetLanguage(L::Russian);
    EXPECT_EQ(Languages::GetNextLanguage(), L::English);
    EXPECT_EQ(Languages::GetMainLanguage(), L::English);
    // The settings written by StartLaunch have no localized_local_storage list, so there is no
    // index to give.
    EXPECT_EQ(Languages::IndexOfLocalStorage(L::English), -1);
    EXPECT_EQ(Languages::IndexOfLocalStorage(L::None), -1);
}

TEST(LanguageSettings, MainNextAndLocalStorageWithOtherLists) {
    eng::testing::Harness h(FrameworkOptions());
    h.engine().Assets().Override("ProjectSettings",
                                 R"({"available_languages": ["Russian", "German"],
                                     "localized_local_storage": ["None", "German", "Russian"]})");
    h.engine().App().facts.systemLanguage = "French";
    // Before start-up the current language is the device's, offered or not.
    EXPECT_EQ(Languages::GetLanguage(), L::French);
    // French is not in the offered list, so it has no successor there and the current language is
    // returned unchanged.
    EXPECT_EQ(Languages::GetNextLanguage(), L::French);
    EXPECT_EQ(Languages::GetMainLanguage(), L::Russian);
    // The index counts the entries as written: "None" is 0, German 1, Russian 2. "None" keeps its
    // place in the count, yet asking for it gives -1.
    EXPECT_EQ(Languages::IndexOfLocalStorage(L::Russian), 2);
    EXPECT_TRUE(Languages::IsLocalStorage(L::German));
    EXPECT_EQ(Languages::IndexOfLocalStorage(L::None), -1);
    EXPECT_FALSE(Languages::IsLocalStorage(L::English));
    // Before start-up the device language is read on each call, so changing it between two calls
    // is enough. The lower-case name below is not recognised here.
    h.engine().App().facts.systemLanguage = "Kazakh";
    EXPECT_TRUE(Languages::IsMuslim());
    h.engine().App().facts.systemLanguage = "kazakh";
    EXPECT_FALSE(Languages::IsMuslim());
    // A value without an enum member is named by its number, the same form the warning about an
    // unusable stored language shows.
    EXPECT_EQ(Languages::NameOf(static_cast<L>(99)), "99");
}
