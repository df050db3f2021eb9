// The hidden developer menu: its tap trigger, the access gate with its lockout, the window built over
// six frames with the menu extensions, "Clear data", "Close", and the debug overlay.
#include <gmock/gmock.h>

#include <array>

#include <chrono>
#include <fstream>
#include <iterator>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopSystem.h"
#include "engine/render/Camera.h"
#include "engine/testing/Scenario.h"
#include "engine/testing/Touch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/ServiceContainer.h"
#include "framework/core/Utils.h"
#include "framework/devmenu/AccessCodeHash.h"
#include "framework/devmenu/AccessGateWindow.h"
#include "framework/devmenu/HiddenInformation.h"
#include "framework/devmenu/HiddenMenuExtension.h"
#include "framework/devmenu/HiddenWindow.h"
#include "framework/devmenu/StoreReloads.h"
#include "framework/devmenu/TestHelper.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/localization/Languages.h"
#include "framework/core/AdsInterop.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/Controls.h"

using namespace Quillo;
using Window = HiddenInformation::HiddenWindow;
using Helper = HiddenInformation::TestHelper;

namespace {

// "Game": a main camera and a trigger with a collider at the origin, or a trigger that is a UI element.
nlohmann::json GameScene(bool uiTrigger) {
    // The object that carries HiddenInformation is named "Trigger" in both variants, but the UI
    // one is a child of "Canvas". The fixture's Trigger() depends on these two names and on that
    // nesting.
    nlohmann::json camera = {{"name", "Main Camera"},
                             {"tag", "MainCamera"},
                             {"position", {0, 0, -10}},
                             {"components", {{{"type", "Camera"}}}}};
    nlohmann::json trigger;
    if (uiTrigger)
        trigger = {{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}}}},
                   {"children",
                    {{{"name", "Trigger"},
                      {"components",
                       {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {100, 100}}}}},
                        {{"type", "Image"}},
                        {{"type", "HiddenInformation"}}}}}}}};
    else
        trigger = {
            {"name", "Trigger"},
            {"components",
             {{{"type", "BoxCollider2D"}, {"fields", {{"size", {2, 2}}}}}, {{"type", "HiddenInformation"}}}}};
    return {{"objects", {camera, trigger}}};
}

// Fixture for the menu tests on an 800 x 600 screen. The helpers go through taps and key presses,
// so a test reaches the menu by the path a player would take: trigger, gate, window. Helpers that
// hold an ASSERT leave only themselves when it fails; the calling test runs on with the failure
// recorded.
class HiddenMenuTest : public FrameworkTest {
protected:
    // The overlay tests turn GUI positions into touch positions with 600 - y, so the height here
    // and that number must change together.
    HiddenMenuTest() : FrameworkTest({.facts = {.screenWidth = 800, .screenHeight = 600}}) {}

    // The clock function is kept before a test can replace it through SetNow.
    void SetUp() override { savedNow_ = Utils::now; }
    // Utils::now outlives the fixture, so a clock frozen by one test would otherwise still stand
    // in the next one. It is put back before the base class tears down.
    void TearDown() override {
        Utils::now = savedNow_;
        FrameworkTest::TearDown();
    }

    // The step after the start gives the loaded scene one frame before the first tap arrives.
    void StartGame(bool uiTrigger = false) {
        h.DefineScene("Game", GameScene(uiTrigger));
        h.Start("Game");
        h.Step();
    }
    // Looked up anew on each call, because leaving the menu loads "Game" afresh and the earlier
    // trigger object is gone. The presence of "Canvas" tells which variant of GameScene is loaded.
    eng::GameObject* Trigger() { return h.Find(h.Find("Canvas") ? "Canvas/Trigger" : "Trigger"); }
    // The trigger is fetched again for each tap. The sixth tap of a run leaves the scene, so more
    // taps than that work only while the trigger is inactive, blocked or locked out.
    void TapTrigger(int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(eng::testing::TapObject(h, Trigger()));
    }
    void TapUi(const std::string& path) { ASSERT_TRUE(eng::testing::TapObject(h, h.Find(path))) << path; }
    // The button or toggle of the window labelled `label`.
    eng::GameObject* Control(const std::string& label) { return ControlLabelled(h, label); }
    // The null check comes first so that a missing control is reported by its label rather than as
    // a failed tap.
    void TapControl(const std::string& label) {
        eng::GameObject* c = Control(label);
        ASSERT_NE(c, nullptr) << label;
        ASSERT_TRUE(eng::testing::TapObject(h, c));
    }
    // A character is cast straight to a key code, which the tests use for digits. Each key gets a
    // frame of its own, so "7392" takes four frames. Nothing clears the field first: the digits
    // are added to the text already there.
    void Type(const std::string& digits) {
        for (char d : digits) {
            eng::Input::InjectKeyPress(static_cast<eng::KeyCode>(d));
            h.Step();
        }
    }
    void EnterCode(const std::string& code) {
        Type(code);
        TapControl("Enter");
    }
    // Six taps, the right code, and the window's six build frames.
    void OpenMenu() {
        // Both halves of the wait are needed: before the window exists there is no "Loading"
        // object either, so its absence alone would end the wait too early. The limit of 20 frames
        // leaves room beyond the six build frames.
        TapTrigger(6);
        EnterCode("7392");
        ASSERT_TRUE(h.StepUntil(
            [&] { return h.Find("HiddenMenu/RectView") && !h.Find("HiddenMenu/RectView/Loading"); }, 20));
    }
    // The object at `path`; fails the test when it is missing.
    eng::GameObject* Must(const std::string& path) {
        eng::GameObject* o = h.Find(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o;
    }
    bool GateShown() { return h.Find("SimpleCanvas/AccessGate") != nullptr; }
    std::string ActiveScene() { return h.ActiveSceneName(); }
    // Parent of the control rows, null until the window has built it. Child 0 is the fixed row
    // with "Rate app", "Test Helper", "Clear data" and "Close"; rows of extensions follow it.
    eng::GameObject* Column() { return h.Find("HiddenMenu/RectView/Content/Vertical"); }
    // The time is captured by value, so the clock stands still at t until the next call, however
    // many frames a test steps.
    void SetNow(std::chrono::system_clock::time_point t) {
        Utils::now = [t] { return t; };
    }

    // Holds the clock function itself, not a moment read from it, so restoring it makes time run
    // again.
    std::function<std::chrono::system_clock::time_point()> savedNow_;
};

}  // namespace

// --- The trigger ---

class TriggerKindTest : public HiddenMenuTest, public ::testing::WithParamInterface<bool> {};

// Runs once with the collider trigger and once with the UI trigger; both kinds of press must count
// alike.
TEST_P(TriggerKindTest, FiveTapsDoNothingTheSixthLeavesForTheGate) {
    StartGame(GetParam());
    TapTrigger(5);
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_FALSE(GateShown());

    // The new scene and the gate are expected right after the tap, while the unloading of "Game"
    // is checked one step later.
    TapTrigger(1);
    EXPECT_EQ(ActiveScene(), "HiddenMenu");
    EXPECT_TRUE(GateShown());
    h.Step();
    EXPECT_EQ(h.engine().Scenes().SceneByName("Game"), nullptr) << "the left scene is unloaded";
    // The main camera of "Game" is called "Main Camera", so the name "Camera" shows that the
    // hidden scene brought its own and that this one is now the main one.
    const eng::Camera* camera = eng::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().Name(), "Camera");
    EXPECT_EQ(camera->backgroundColor, (eng::Color32{140, 57, 57, 255}.ToColor()));
    EXPECT_NE(camera->GetComponent<eng::AudioListener>(), nullptr);
}

// The returned names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(ColliderAndUi, TriggerKindTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "UiClick" : "ColliderPress"; });

// The pause is 9 seconds in both cases. At scale 1 that is more than the 8 seconds a run may last,
// so the sixth tap comes too late. At scale 0 game time stands still, the run is still open, and
// the same tap is its sixth.
TEST_F(HiddenMenuTest, TheRunEndsEightSecondsOfGameTimeAfterItsFirstTap) {
    struct Case {
        const char* name;
        float timeScale;
        bool opens;  // after five taps, a 9-second pause and one more tap
    } cases[] = {{"running", 1, false}, {"paused", 0, true}};
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh load gives a trigger with no taps counted. Without it the second case would
        // start from the 1 that the first case leaves behind.
        h.LoadScene("Game");
        h.engine().Time().SetTimeScale(c.timeScale);
        TapTrigger(5);
        h.StepSeconds(9);
        TapTrigger(1);
        EXPECT_EQ(GateShown(), c.opens);
        if (!c.opens) {
            // The count is 1 and not 0 because the late tap is itself the first of the next run.
            // In the paused case the scene has been left, so there is no trigger to ask.
            EXPECT_EQ(Trigger()->GetComponent<HiddenInformation>()->clicksInRow, 1) << "a new run began";
        }
        h.engine().Time().SetTimeScale(1);
    }
}

// Seven taps are one more than a run needs. The count staying at 0 shows that the taps are refused
// before they are counted, not merely at the sixth.
TEST_F(HiddenMenuTest, AnInactiveTriggerIgnoresTaps) {
    StartGame();
    Trigger()->GetComponent<HiddenInformation>()->active = false;
    TapTrigger(7);
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_EQ(Trigger()->GetComponent<HiddenInformation>()->clicksInRow, 0);
}

// --- The access gate ---

TEST_F(HiddenMenuTest, TheRightCodeDestroysTheGateThenBuildsTheWindowOverSixFrames) {
    StartGame();
    TapTrigger(6);
    // The gate and the window both stand on a canvas named "SimpleCanvas", so a lookup by name
    // cannot tell them apart. This reference, taken while the gate is up, can still be asked
    // whether its object is alive after the destruction.
    const eng::Ref<eng::GameObject> gateCanvas(h.Find("SimpleCanvas"));
    ASSERT_TRUE(gateCanvas.IsAlive());
    Type("7392");
    EXPECT_EQ(h.Find("SimpleCanvas/AccessGate/InputField/Text")->GetComponent<eng::Text>()->text, "****")
        << "the code is never shown";
    TapControl("Enter");
    EXPECT_FALSE(gateCanvas.IsAlive()) << "the gate is destroyed first";
    EXPECT_TRUE(HiddenInformation::isOpened);
    eng::GameObject* window = h.Find("SimpleCanvas/HiddenMenu");
    ASSERT_NE(window, nullptr) << "on a canvas of its own";
    // Handles are compared because the new canvas has the same name as the one the gate stood on.
    EXPECT_FALSE(window->Parent()->GetHandle() == gateCanvas.GetHandle());
    // The opening frame has already passed inside TapControl, so five of the six build frames are
    // left to count. The bound of 10 ends the loop with a failure if the window is never finished.
    int frames = 0;
    while (h.Find("HiddenMenu/RectView/Loading") || !h.Find("HiddenMenu/RectView")) {
        h.Step();
        ASSERT_LT(++frames, 10);
    }
    EXPECT_EQ(frames, 5) << "steps 1 to 5 come one a frame after the opening frame";
    EXPECT_EQ(ActiveScene(), "HiddenMenu");
}

TEST_F(HiddenMenuTest, CancelLoadsTheLeftSceneAfresh) {
    StartGame();
    // The handle is kept instead of the pointer, since the object it belongs to is destroyed when
    // the scene is left. A different handle afterwards proves a new object, where an equal name
    // would prove nothing.
    const eng::Handle before = Trigger()->GetHandle();
    TapTrigger(6);
    TapControl("Cancel");
    h.Step();
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_EQ(h.engine().Scenes().SceneByName("HiddenMenu"), nullptr);
    EXPECT_FALSE(GateShown());
    ASSERT_NE(Trigger(), nullptr);
    EXPECT_FALSE(Trigger()->GetHandle() == before) << "a fresh load";
}

// Drives the lockout through the user interface with a frozen clock: five different wrong texts,
// the return to the left scene, a refusal during the lock and an opening after it.
TEST_F(HiddenMenuTest, FiveWrongCodesShutTheGateForTenMinutesOfRealTime) {
    // A fixed moment, 18250 days after the clock's epoch, so the result does not depend on when
    // the test runs.
    const auto start = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
    SetNow(start);
    StartGame();
    TapTrigger(6);
    // The same refused text checked twice (submitted, then "Enter") is one attempt.
    Type("1111");
    eng::Input::InjectKeyPress(eng::KeyCode::Return);
    h.Step();
    TapControl("Enter");
    EXPECT_EQ(h.engine().Settings().GetInt(AccessGateWindow::kWrongCodesKey), 1);
    // The field keeps its text between attempts, so single digits are enough. The attempts are
    // "1111", "11112", "111123", "1111234" and, with the 5 below, "11112345", which makes five.
    for (const char* wrong : {"2", "3", "4"}) {
        Type(wrong);  // "11112", "111123"...: each a new text
        TapControl("Enter");
    }
    EXPECT_TRUE(GateShown()) << "four wrong codes change nothing visible";
    Type("5");
    TapControl("Enter");
    h.Step();
    EXPECT_TRUE(h.log().Contains("AccessGate: 5 wrong codes; the gate is shut for 10 minutes"));
    EXPECT_EQ(ActiveScene(), "Game") << "the gate closes to the left scene";
    EXPECT_TRUE(h.engine().Settings().HasKey(AccessGateWindow::kLockedUntilKey));

    // Shut: even the right code cannot be asked for.
    SetNow(start + std::chrono::minutes(9));
    // Nine of the ten minutes are over, which leaves the 60 s named in the log. The six taps that
    // would open the gate leave the player in "Game".
    TapTrigger(6);
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_TRUE(h.log().Contains("HiddenInformation: the access gate is shut for another 60 s"));

    // One second past the end of the lock. The gate opens again, and the expired key is removed
    // from the settings with it.
    SetNow(start + std::chrono::minutes(10) + std::chrono::seconds(1));
    TapTrigger(6);
    EXPECT_TRUE(GateShown());
    EXPECT_FALSE(h.engine().Settings().HasKey(AccessGateWindow::kLockedUntilKey));
}

// Feeds LockTimeLeft stored values directly. A time within the period is kept: three minutes ahead
// gives 180 s. A time further ahead than ten minutes is cut to 600 s, so a clock set back a day
// does not lock for a day. A text that gives no usable time counts as a full lock of 600 s, not as
// none.
TEST_F(HiddenMenuTest, TheStoredLockIsCheckedBeforeItIsBelieved) {
    using namespace std::chrono;
    const auto now = system_clock::time_point(hours(24 * 365 * 50));
    SetNow(now);
    StartGame();
    struct Case {
        const char* name;
        std::string stored;  // empty: no key
        std::optional<seconds> left;
    } cases[] = {
        {"none", "", std::nullopt},
        {"over", Utils::TimeStampText(now - seconds(1)), std::nullopt},
        {"running", Utils::TimeStampText(now + minutes(3)), seconds(180)},
        {"clock set back", Utils::TimeStampText(now + hours(24)), seconds(600)},
        {"unreadable", "not a time", seconds(600)},
        // Ticks of 9999-12-31, past the end of the clock (2262): no time on it, so no lock that is over.
        {"past the clock's range",
         std::to_string(static_cast<std::int64_t>(0x8000000000000000ull | 3155378975999999999ull)),
         seconds(600)},
    };
    eng::Prefs& prefs = h.engine().Settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "none" case stores nothing, so a key left by the case before it would be read in its
        // place.
        prefs.DeleteKey(AccessGateWindow::kLockedUntilKey);
        if (!c.stored.empty()) prefs.SetString(AccessGateWindow::kLockedUntilKey, c.stored);
        // The call also changes the settings: it drops a lock that is over and keeps one in force.
        // The key must therefore be checked after it, not before.
        EXPECT_EQ(AccessGateWindow::LockTimeLeft(), c.left);
        // What is kept afterwards is a lock of at most one period, or none.
        EXPECT_EQ(prefs.HasKey(AccessGateWindow::kLockedUntilKey), c.left.has_value());
    }
    EXPECT_TRUE(h.log().Contains("cannot be read; the gate is shut"));
}

// A stored count is accepted only as an int from 0 up to one below the limit. Anything else shuts
// the gate, so editing the setting gains no extra attempts. The text "3" and the float 2.0 would
// be in range as numbers and are refused for their type.
TEST_F(HiddenMenuTest, AStoredWrongCodeCountOutOfRangeShutsTheGate) {
    using namespace std::chrono;
    SetNow(system_clock::time_point(hours(24 * 365 * 50)));
    StartGame();
    eng::Prefs& prefs = h.engine().Settings();
    const struct {
        const char* name;
        eng::PrefValue stored;
        bool shut;
    } cases[] = {{"largest int", INT_MAX, true},
                 {"negative", -1, true},
                 {"at the limit", AccessGateWindow::kMaxWrongCodes, true},
                 {"a text", std::string("3"), true},
                 {"a float", 2.0f, true},
                 {"one short", AccessGateWindow::kMaxWrongCodes - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the lock as well as the count. A lock set by one case would make the next one
        // look shut whatever its count is.
        prefs.DeleteAll();
        // The stored value may be an int, a float or a string, and each must be written by the
        // setter of its own type, since the type is part of what is tested.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The branch is chosen at compile time because the lambda is compiled for each
                // type in turn; an ordinary if would try to pass a string to SetInt.
                if constexpr (std::is_same_v<V, int>)
                    prefs.SetInt(AccessGateWindow::kWrongCodesKey, v);
                else if constexpr (std::is_same_v<V, float>)
                    prefs.SetFloat(AccessGateWindow::kWrongCodesKey, v);
                else
                    prefs.SetString(AccessGateWindow::kWrongCodesKey, v);
            },
            c.stored);
        EXPECT_EQ(AccessGateWindow::LockTimeLeft().has_value(), c.shut);
        EXPECT_EQ(prefs.HasKey(AccessGateWindow::kLockedUntilKey), c.shut);
    }
    EXPECT_TRUE(h.log().Contains("AccessGate: the stored count 'HiddenMenuWrongCodes' is out of range"));

    // One short of the limit: the next wrong code shuts it.
    int opened = 0;
    // Relies on "one short" being the last case of the table: its count is still stored and no
    // lock is set. A single wrong code then reaches the limit. Another case placed after it would
    // break this part.
    AccessGateWindow gate(
        AccessCodeHash::Make("7392", 1000), [&](const std::string&) { ++opened; }, "", true);
    EXPECT_FALSE(gate.CheckValidPassword("1111"));
    EXPECT_TRUE(AccessGateWindow::LockTimeLeft().has_value());
    EXPECT_EQ(opened, 0);
}

// An empty code must not act as a code that the empty text matches. Both the empty input and a
// real-looking one are refused, and the callback is never run.
TEST_F(HiddenMenuTest, AnEmptyAccessCodeNeverOpensTheGate) {
    StartGame();
    h.ExpectError("AccessGate: no access code is set");
    int opened = 0;
    AccessGateWindow gate(
        "", [&](const std::string&) { ++opened; }, "", true);
    EXPECT_FALSE(gate.CheckValidPassword(""));
    EXPECT_FALSE(gate.CheckValidPassword("7392"));
    EXPECT_EQ(opened, 0);
}

TEST_F(HiddenMenuTest, TheGateComparesWithTheHashNeverWithTheText) {
    StartGame();
    h.ExpectError("AccessGate: the access code is not a hash");
    // Shared by both gates below, so the final value of 1 also shows that none of the refused
    // checks ran a callback.
    int opened = 0;
    // A code handed over as plain text opens nothing, not even to itself.
    AccessGateWindow plain(
        "7392", [&](const std::string&) { ++opened; }, "", false);
    EXPECT_FALSE(plain.CheckValidPassword("7392"));
    const std::string hash = AccessCodeHash::Make("2468", 1000);
    AccessGateWindow gate(
        hash, [&](const std::string&) { ++opened; }, "", false);
    // The stored hash typed in as text is refused, so reading the settings value is not enough to
    // open the gate.
    EXPECT_FALSE(gate.CheckValidPassword(hash)) << "the hash is no code";
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(gate.CheckValidPassword("2468"));
    EXPECT_EQ(opened, 1);
}

TEST_F(HiddenMenuTest, AScenarioScriptOpensTheMenuAsTheWindowsInputWould) {
    StartGame();
    // Here the code is submitted with the return key instead of a tap on "Enter", which covers the
    // second way in. The 10 frames leave room for the window's six build frames.
    const auto result = eng::testing::RunScenario(
        h,
        "tap Trigger\ntap Trigger\ntap Trigger\n"
        "tap Trigger\ntap Trigger\ntap Trigger\n"
        "expect scene HiddenMenu\n"
        "type 7392\n"
        "key return\n"
        "wait until object SimpleCanvas/HiddenMenu/RectView/Content/Vertical exists "
        "within 10 frames\n"
        "expect no errors\n",
        "open-menu.txt");
    EXPECT_TRUE(result.passed) << result.message;
}

// --- The window and its extensions ---

TEST_F(HiddenMenuTest, WithoutExtensionsTheWindowShowsTheInfoAndOneRowOfFourControls) {
    StartGame();
    // The framework declares this extension itself. It is withdrawn before the menu opens, because
    // extensions run while the window is built and it would add a second row.
    HiddenMenuExtensions::Withdraw("Quillo.QuilloSettings", "AddUnlockProgressToHiddenMenu");
    OpenMenu();
    ASSERT_NE(h.Find("HiddenMenu/RectView/Content/Text"), nullptr);
    const eng::Text* info = h.Find("HiddenMenu/RectView/Content/Text")->GetComponent<eng::Text>();
    // The processor's frequency is what this desktop reports (0 only where it reports none).
    const int mhz = eng::ProcessorFrequencyMhz();
    // On a system without this file the stream fails, the text stays empty and the check below is
    // skipped, so 0 MHz is accepted there.
    std::ifstream cpuinfo("/proc/cpuinfo");
    const std::string listed((std::istreambuf_iterator<char>(cpuinfo)), std::istreambuf_iterator<char>());
    if (listed.find("cpu MHz") != std::string::npos) {
        EXPECT_GT(mhz, 0);
    }
    EXPECT_EQ(info->text,
              "com.quillo.kidsgame: <b>1.0.0</b>\n"
              "Quillo engine <b>1.0</b> Prototype: <b>7.6.0</b>\n"
              "Core: 8x" +
                  std::to_string(mhz) + "hz Linux RAM: 8192 GPU: 0");
    // The height follows the number of lines at 30 each: three lines give 90 here, and the five
    // lines of the extension test give 150.
    EXPECT_EQ(info->Rect()->sizeDelta, (eng::Vector2{0, 90}));
    eng::GameObject* column = Column();
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->ChildCount(), 1);
    std::vector<std::string> names;
    for (int i = 0; i < column->Child(0)->ChildCount(); ++i)
        names.push_back(column->Child(0)->Child(i)->Name());
    // These are the names of the kinds of control, in order from the left; the toggle is "Test
    // Helper". The labels are checked separately below.
    EXPECT_THAT(names, ::testing::ElementsAre("Button", "Toggle", "Button", "Button"));
    EXPECT_NE(Control("Rate app"), nullptr);
    EXPECT_NE(Control("Test Helper"), nullptr);
    EXPECT_NE(Control("Clear data"), nullptr);
    EXPECT_NE(Control("Close"), nullptr);
    // Content: safe-area offset 0 + 5, the info (90) and the one line (70).
    EXPECT_EQ(h.Find("HiddenMenu/RectView/Content")->GetComponent<eng::RectTransform>()->sizeDelta,
              (eng::Vector2{-25, 165}));
}

TEST_F(HiddenMenuTest, TheFrameworksUnlockProgressToggleShowsAndSetsTheFlagForTheRun) {
    StartGame();
    OpenMenu();
    ASSERT_EQ(Column()->ChildCount(), 2) << "a Utility extension opens a row below the fixed one";
    ASSERT_NE(Control("Unlock progress"), nullptr);
    // Read before the tap, so that the value afterwards can only come from the toggle.
    EXPECT_FALSE(QuilloSettings::isUnlockedProgress);
    TapControl("Unlock progress");
    EXPECT_TRUE(QuilloSettings::isUnlockedProgress);
}

// Declares extensions of several kinds, two of them faulty, and then checks text, heights and the
// log. The faulty ones are ranked ahead of working ones, so a failure that stopped the rest of its
// kind would show.
TEST_F(HiddenMenuTest, ExtensionsRunByPriorityAndAFailingOneIsLoggedAndSkipped) {
    StartGame();
    std::vector<std::string> closed;
    // Each line is appended with a line break at its end, yet the expected text ends in "low"
    // without one: the window trims the end of the finished info.
    auto append = [](const char* line) {
        return BuildInfoExtension([line](std::string& t) { t.append(line).append("\n"); });
    };
    // The lower priority is declared first, so an order taken from the declarations would give
    // "low" before "high" and fail.
    HiddenMenuExtensions::Declare({HiddenMenuExtension::BuildInfo, 0}, "Tests.Ext", "Low", append("low"));
    HiddenMenuExtensions::Declare({HiddenMenuExtension::BuildInfo, 5}, "Tests.Ext", "High", append("high"));
    // Priority 3 puts the throwing extension between "high" and "low", so "low" appears only if
    // the loop goes on after the exception.
    HiddenMenuExtensions::Declare(
        {HiddenMenuExtension::BuildInfo, 3}, "Tests.Ext", "Broken",
        BuildInfoExtension([](std::string&) { throw std::runtime_error("no info"); }));
    // Declared for one kind with the argument list of another.
    HiddenMenuExtensions::Declare({HiddenMenuExtension::GUIBlock, 2}, "Tests.Ext", "Misfit",
                                  ControlsExtension([](eng::RectTransform&) {}));
    // A block is given the height so far and returns the new total. Its 100 is added to the
    // content's height, not to the column's.
    HiddenMenuExtensions::Declare(
        {HiddenMenuExtension::GUIBlock, 1}, "Tests.Ext", "Block",
        BlockExtension([](eng::RectTransform&, float height) { return height + 100; }));
    HiddenMenuExtensions::Declare({HiddenMenuExtension::GUILine, 0}, "Tests.Ext", "Line",
                                  ControlsExtension([](eng::RectTransform& column) {
                                      CanvasConstructor::AddText("a line", &column, 70, 0);
                                  }));
    HiddenMenuExtensions::Declare({HiddenMenuExtension::OnClosed, 0}, "Tests.Ext", "Closed",
                                  ClosedExtension([&] { closed.push_back(h.ActiveSceneName()); }));
    h.ExpectError("Hidden menu attach");
    OpenMenu();

    ASSERT_NE(h.Find("HiddenMenu/RectView/Content/Text"), nullptr);
    const std::string info = h.Find("HiddenMenu/RectView/Content/Text")->GetComponent<eng::Text>()->text;
    EXPECT_THAT(info, ::testing::EndsWith("GPU: 0\nhigh\nlow"))
        << "priority 5 before 0; the broken one adds nothing";
    EXPECT_TRUE(
        h.log().ContainsExact("Hidden menu attach BuildInfo extension failed. Target: Tests.Ext.Broken"));
    EXPECT_TRUE(
        h.log().ContainsExact("Hidden menu attach GUIBlock extension failed. Target: Tests.Ext.Misfit"));
    EXPECT_NE(Control("a line"), nullptr);
    // 5 + info (5 lines: 150) + lines (fixed row, "Unlock progress" row, one GUILine: 210) + the block (100).
    EXPECT_EQ(h.Find("HiddenMenu/RectView/Content")->GetComponent<eng::RectTransform>()->sizeDelta.y, 465);
    // Three lines of 70: the fixed row, the "Unlock progress" row and the GUILine. The block's 100
    // is absent, as it lies outside the column.
    EXPECT_EQ(Column()->GetComponent<eng::RectTransform>()->sizeDelta, (eng::Vector2{0, 210}));

    TapControl("Close");
    EXPECT_EQ(closed, std::vector<std::string>{"HiddenMenu"}) << "told before the left scene is loaded";
    h.Step();
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_EQ(h.engine().Scenes().SceneByName("HiddenMenu"), nullptr);
}

// The number of controls per row depends on the shape of the screen: seven when it is wider than
// tall, four when it is taller. Eight extensions therefore make rows of 7 and 1, and five make
// rows of 4 and 1.
TEST(HiddenMenuRowsTest, UtilityExtensionsFillRowsOfSevenOrFourAndAFailureDoesNotCount) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<bool> works;    // one Utility extension each, in priority order
        std::vector<int> rowSizes;  // controls per row below the fixed row
    } cases[] = {
        {"wide", 800, 600, std::vector<bool>(8, true), {7, 1}},
        {"tall", 600, 800, std::vector<bool>(5, true), {4, 1}},
        {"first fails", 600, 800, {false, true}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, because the screen size is given when it is built.
        eng::testing::Harness h(
            FrameworkOptions({.facts = {.screenWidth = c.width, .screenHeight = c.height}}));
        // Raised only in the "first fails" case; the expectation is set for all three because they
        // share the loop. The name "0U" is that of the extension with index 0.
        h.ExpectError("Hidden menu attach Utility extension failed. Target: Tests.Ext.0U");
        h.DefineScene("Game", GameScene(false));
        h.Start("Game");
        h.Step();
        HiddenMenuExtensions::Withdraw("Quillo.QuilloSettings", "AddUnlockProgressToHiddenMenu");
        // The negated index gives priorities 0, -1, -2 and so on, so the extensions run in the
        // order of the works list.
        for (std::size_t i = 0; i < c.works.size(); ++i)
            HiddenMenuExtensions::Declare({HiddenMenuExtension::Utility, -static_cast<int>(i)}, "Tests.Ext",
                                          std::to_string(i) + "U",
                                          ControlsExtension([ok = c.works[i]](eng::RectTransform& row) {
                                              // Thrown before the button is added, so the row
                                              // opened for this extension stays empty.
                                              if (!ok) throw std::runtime_error("broken");
                                              CanvasConstructor::AddButton(&row, "u", {});
                                          }));
        // Opened directly, without taps or a code, since only the layout matters here. The six
        // steps that follow are the build frames.
        const auto window = Window::Open("Game");
        h.Step(6);
        eng::GameObject* column = window->baseObject->FindChild("RectView/Content/Vertical");
        ASSERT_NE(column, nullptr);
        std::vector<int> sizes;
        // Starts at 1 to leave out the fixed row.
        for (int r = 1; r < column->ChildCount(); ++r) sizes.push_back(column->Child(r)->ChildCount());
        // In "first fails" the broken extension leaves an empty row and is not counted, so the
        // next one is again the first and opens a row of its own: sizes 0 and 1, not a single row
        // of 1.
        EXPECT_EQ(sizes, c.rowSizes);
        // Empty rows count towards the height too: all three cases have two rows below the fixed
        // one, so 70 x 3 = 210.
        EXPECT_EQ(column->GetComponent<eng::RectTransform>()->sizeDelta.y,
                  70.0f * static_cast<float>(1 + c.rowSizes.size()));
        EXPECT_EQ(h.UnexpectedErrorsText(), "");
    }
}

TEST_F(HiddenMenuTest, OnCreateGuiHandlersCountALineEachUnlessOneThrows) {
    StartGame();
    HiddenMenuExtensions::Withdraw("Quillo.QuilloSettings", "AddUnlockProgressToHiddenMenu");
    // Opens a window, lets it build and returns its column's height. The column is found below the
    // window's own baseObject rather than by a global path, so the second call measures the window
    // it opened itself.
    auto columnHeight = [&] {
        const auto window = Window::Open("Game");
        h.Step(6);
        return window->baseObject->FindChild("RectView/Content/Vertical")
            ->GetComponent<eng::RectTransform>()
            ->sizeDelta.y;
    };
    HiddenInformation::onCreateGUI += [](eng::RectTransform&) {};
    HiddenInformation::onCreateGUI += [](eng::RectTransform&) {};
    // The fixed row and one line for each of the two handlers: 70 + 2 x 70 = 210.
    EXPECT_EQ(columnHeight(), 210);
    // The two earlier handlers are still subscribed and run before this one. Their 140 is lost as
    // well, because the handlers' lines are counted together or not at all.
    HiddenInformation::onCreateGUI += [](eng::RectTransform&) { throw std::runtime_error("no line"); };
    h.ExpectError("no line");
    EXPECT_EQ(columnHeight(), 70) << "a throwing handler: the handlers' lines do not count";
}

TEST_F(HiddenMenuTest, AWindowClosedBeforeItsBuildEndsStopsTheBuild) {
    StartGame();
    // Held weakly so that the test does not keep the window alive; otherwise the check for expiry
    // below could never pass.
    std::weak_ptr<Window> weak = Window::Open("Game");
    h.Step(4);  // the controls are there; the blocks and the end of the overlay are not yet
    ASSERT_FALSE(weak.expired());
    weak.lock()->CloseWindow();
    // Two of the six build frames were still due, so three steps are enough for a build that was
    // not stopped to run into the destroyed objects.
    h.Step(3);
    EXPECT_TRUE(weak.expired()) << "the window went with its objects";
    EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(HiddenMenuTest, RateAppOpensTheLinkOfTheRatingService) {
    StartGame();
    OpenMenu();
    TapControl("Rate app");
    EXPECT_TRUE(h.log().Contains("HiddenInformation: no store link to open"));
    WarningPanel::applicationMarketUrl = [] { return std::string("https://store.example/app"); };
    TapControl("Rate app");
    // The function is shared by the whole program, so it is cleared before the test ends. The list
    // below holds one address, which also shows that the first tap, made without a link, opened
    // nothing.
    WarningPanel::applicationMarketUrl = nullptr;
    EXPECT_EQ(h.engine().App().openedUrls, std::vector<std::string>{"https://store.example/app"});
}

// --- Clear data ---

TEST_F(HiddenMenuTest, ClearDataAsksFirstThenDeletesEveryStoredSettingAndReloadsTheStores) {
    eng::Prefs& prefs = h.engine().Settings();
    // Stored before the game starts. The assert below makes sure it took effect; without that,
    // finding English after the deletion would prove nothing.
    prefs.SetInt(Languages::settings_lang_pref, static_cast<int>(Languages::Language::Russian));
    StartGame();
    ASSERT_EQ(Languages::GetLanguage(), Languages::Language::Russian);
    prefs.SetInt("Coins", 12);
    // Written out now, so that the later check of the stored settings tests a real removal and not
    // a value that never got there.
    prefs.Save();
    ADS::Core::AdsInterop::enabledAds(ADS::AdTypeFlags::Small);
    int reloads = 0;
    // The sum tells both how often and when the reload ran: 1 means once with "Coins" already
    // gone, 100 means it ran before the deletion, and 2 means it ran twice.
    StoreReloads::Register("progress", [&] { reloads += prefs.HasKey("Coins") ? 100 : 1; });
    OpenMenu();

    TapControl("Clear data");
    ASSERT_NE(h.Find("SimpleCanvas/ClearDataConfirm"), nullptr);
    EXPECT_EQ(prefs.GetInt("Coins"), 12) << "nothing is deleted before the answer";
    // The refusal is tried first: the question goes away, the settings stay and no store is
    // reloaded. The same window must then be able to ask again.
    TapControl("Keep");
    h.Step();
    EXPECT_EQ(h.Find("SimpleCanvas/ClearDataConfirm"), nullptr);
    EXPECT_EQ(prefs.GetInt("Coins"), 12);
    EXPECT_EQ(reloads, 0);

    TapControl("Clear data");
    TapControl("Delete");
    EXPECT_FALSE(prefs.HasKey("Coins"));
    // Looks at what was saved, not at the live settings checked on the line above, so a deletion
    // that was never written would be caught.
    EXPECT_FALSE(h.storedPrefs().stored.contains("Coins")) << "the deletion is written at once";
    EXPECT_EQ(reloads, 1) << "reloaded after the deletion";
    EXPECT_EQ(ADS::Core::AdsInterop::enabledAds(), ADS::AdTypeFlags::Everything)
        << "the ad kinds as at a fresh start";
    EXPECT_EQ(Languages::GetLanguage(), Languages::Language::English)
        << "the device's language, as at a first launch";
    h.Step();
    EXPECT_EQ(h.Find("SimpleCanvas/ClearDataConfirm"), nullptr);
}

// Compares world corners instead of layout fields, so the test holds however the row is built, as
// long as the buttons end up in the right place.
TEST_F(HiddenMenuTest, TheClearDataAnswersStandCentredInTheLowerHalfOfTheQuestion) {
    StartGame();
    OpenMenu();
    TapControl("Clear data");
    h.Step();  // the row's layout
    eng::GameObject* box = h.Find("SimpleCanvas/ClearDataConfirm/Box");
    ASSERT_NE(box, nullptr);
    const auto corners = [](eng::GameObject* o) {
        std::array<eng::Vector3, 4> c;
        o->GetComponent<eng::RectTransform>()->GetWorldCorners(c.data());
        return c;  // bottom left, top left, top right, bottom right
    };
    const auto b = corners(box), del = corners(Control("Delete")), keep = corners(Control("Keep"));
    // World y grows upwards, so the lower half runs from b[0].y to boxHalf. For a box from 200 to
    // 400 boxHalf is 300, and the buttons must be centred at (200 + 300) / 2 = 250.
    const float boxMiddle = (b[0].x + b[2].x) / 2, boxHalf = (b[0].y + b[2].y) / 2;
    // Left edge of "Delete" and right edge of "Keep": the pair is measured as one block, so the
    // gap between them and unequal widths do not matter.
    EXPECT_NEAR((del[0].x + keep[2].x) / 2, boxMiddle, 1.0f) << "the pair is centred across the box";
    EXPECT_LT(del[2].x, keep[0].x) << "Delete stands left of Keep";
    EXPECT_NEAR((del[0].y + del[2].y) / 2, (b[0].y + boxHalf) / 2, 1.0f) << "in the middle of the lower half";
    EXPECT_NEAR((keep[0].y + keep[2].y) / 2, (b[0].y + boxHalf) / 2, 1.0f);
}

TEST(StoreReloadsTest, AThrowingReloadIsLoggedAndTheOthersStillRun) {
    eng::testing::Harness h(FrameworkOptions());
    h.ExpectError("StoreReloads broken");
    // The framework has stores of its own, so their number is taken first and the later count is
    // compared with it, not with a fixed value.
    const int builtIn = StoreReloads::ReloadAll();  // the framework's own stores
    std::vector<std::string> order;
    StoreReloads::Register("a", [&] { order.push_back("a"); });
    // Registered between "a" and "c", so "c" is reached only if the loop survives the exception.
    // The count then rises by 2, not 3: a reload that throws is not counted.
    StoreReloads::Register("broken", [] { throw std::runtime_error("bad file"); });
    const auto id = StoreReloads::Register("c", [&] { order.push_back("c"); });
    EXPECT_EQ(StoreReloads::ReloadAll(), builtIn + 2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    StoreReloads::Unregister(id);
    order.clear();
    StoreReloads::ReloadAll();
    // "broken" is still registered and throws again here; only "c" has been taken out.
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}

// --- The debug overlay ---

TEST_F(HiddenMenuTest, TheTestHelperToggleAddsAndRemovesTheOverlayOnTheServiceHost) {
    StartGame();
    OpenMenu();
    // The overlay is a component of this host and not of an object in a scene, which is why
    // closing the menu and loading "Game" do not remove it.
    eng::GameObject* host = ServiceContainer::container();
    TapControl("Test Helper");
    ASSERT_NE(host->GetComponent<Helper>(), nullptr);
    TapControl("Close");
    h.Step();
    EXPECT_NE(host->GetComponent<Helper>(), nullptr) << "it stays across loads";
    OpenMenu();
    EXPECT_TRUE(Control("Test Helper")->GetComponent<eng::Toggle>()->isOn) << "shown on while it exists";
    TapControl("Test Helper");
    // The removal is checked after a further frame.
    h.Step();
    EXPECT_EQ(host->GetComponent<Helper>(), nullptr);
}

TEST_F(HiddenMenuTest, TheOverlayCountsErrorsOnlyAndKeepsTheNewestEntries) {
    StartGame();
    Helper* helper = ServiceContainer::AddComponent<Helper>();
    // All the error texts below contain "broke", so this one expectation covers them.
    h.ExpectError("broke");
    eng::Log::Info("fine");
    eng::Log::Warning("careful");
    // Four frames with an empty line between them: the entry keeps the first three that are not
    // empty and drops the fourth.
    eng::Log::Write({eng::LogType::Error, "it broke", "frame one\n\nframe two\nframe three\nframe four", {}});
    // 120 characters and " broke" make 126, long enough to wrap. Integer division by 55 gives the
    // 2 additional lines checked below; the two short messages add 0.
    eng::Log::Write({eng::LogType::Exception, std::string(120, 'x') + " broke", {}, {}});
    eng::Log::Write({eng::LogType::Assert, "assert broke", {}, {}});
    EXPECT_EQ(helper->errorsCount, 3);
    ASSERT_EQ(helper->ErrorsList().size(), 3u);
    EXPECT_EQ(helper->ErrorsList()[0].text, "-- it broke\n > frame one\n > frame two\n > frame three\n\n");
    EXPECT_EQ(helper->additionalLine, 126 / 55);

    // As many new errors as the list can hold push out the three old entries. The counter goes on
    // growing while the list stays at its limit, so the two numbers part from here on.
    for (std::size_t i = 0; i < Helper::kMaxErrorEntries; ++i) eng::Log::Error("again broke");
    EXPECT_EQ(helper->errorsCount, 3 + static_cast<int>(Helper::kMaxErrorEntries));
    EXPECT_EQ(helper->ErrorsList().size(), Helper::kMaxErrorEntries);
    EXPECT_EQ(helper->ErrorsList().front().text, "-- again broke\n\n");
    EXPECT_EQ(helper->additionalLine, 0) << "the dropped entries' wrapped lines go with them";

    // One advert shown and hidden again counts once, not once for each change.
    ADS::Core::AdsInterop::isFullscreenAdVisible(true);
    ADS::Core::AdsInterop::isFullscreenAdVisible(false);
    EXPECT_EQ(helper->interShownCount, 1);
}

TEST_F(HiddenMenuTest, TheOpenErrorLogBlocksGameTapsUntilItIsTappedOrTheOverlayGoes) {
    StartGame();
    Helper* helper = ServiceContainer::AddComponent<Helper>();
    h.ExpectError("broke");
    eng::Log::Error("it broke");
    h.Step();
    // The "ERRORS: 1" button sits 3 pixels below the main button (8, 300, 52 x 36 on 800 x 600).
    const eng::Rect b = helper->mainBtnRect;
    // GUI positions run down from the top and touches run up from the bottom. With the rectangle
    // above, the button's middle is at 300 + 36 + 3 + 18 = 357, so the tap goes to x 60, y 600 -
    // 357 = 243.
    eng::testing::Tap(h, {b.x + b.width, 600 - (b.y + b.height + 3 + b.height / 2)});
    ASSERT_TRUE(helper->openErrorsLog);
    EXPECT_NE(helper->errorContent.find("-- it broke"), std::string::npos);
    TapTrigger(6);
    EXPECT_EQ(ActiveScene(), "Game") << "game taps are blocked";
    // Still 0 after six taps: blocked taps are not stored up, so closing the log does not open the
    // gate.
    EXPECT_EQ(Trigger()->GetComponent<HiddenInformation>()->clicksInRow, 0);

    // Height 590 is 10 pixels below the top edge of the screen.
    eng::testing::Tap(h, {100, 590});  // on the log's text closes it
    EXPECT_FALSE(helper->openErrorsLog);
    TapTrigger(1);
    EXPECT_EQ(Trigger()->GetComponent<HiddenInformation>()->clicksInRow, 1);

    // Destroyed with its log open, the overlay gives the taps back.
    helper->OpenErrorsLog();
    eng::Destroy(helper);
    // Lets the destruction take effect before the next tap.
    h.Step();
    TapTrigger(1);
    // The trigger is the same object as before and its run is still open, so this tap is the
    // second, after the one made when the log was closed.
    EXPECT_EQ(Trigger()->GetComponent<HiddenInformation>()->clicksInRow, 2);
}

TEST_F(HiddenMenuTest, TheSliderSetsTheTimeScaleInHalfStepsFromZeroToThree) {
    StartGame();
    Helper* helper = ServiceContainer::AddComponent<Helper>();
    int followed = 0;
    Helper::onAudioShouldFollowTimeScale += [&] { ++followed; };
    h.Step();
    const eng::Rect b = helper->mainBtnRect;
    const float y = 600 - (b.y + b.height / 2);
    // The slider begins 1.1 button widths to the right of the button's left edge and is three
    // widths long. For a button at x 8 with width 52 that is from 65.2 to 221.2.
    const float left = b.x + 1.1f * b.width, right = left + 3 * b.width;
    struct Case {
        float to;
        // Drags that end 40 pixels beyond either end are held to 3 and 0. Six tenths of the track
        // would be 1.8 on a straight scale and must give 1.5, not 2.
        float scale;
    } cases[] = {{right + 40, 3}, {left - 40, 0}, {left + (right - left) * 0.6f, 1.5f}};
    for (const Case& c : cases) {
        eng::testing::Drag(h, {left + 2, y}, {c.to, y}, 3);
        // An exact comparison works because 0, 1.5 and 3 have exact float values.
        EXPECT_EQ(h.engine().Time().TimeScale(), c.scale) << c.to;
    }
    EXPECT_EQ(followed, 1) << "audio is asked once, at the first change";
    EXPECT_TRUE(helper->firstChange);
}

TEST(HiddenMenuOverlayTest, TheOverlayInfoNamesTheSceneTheAdsAndTheTime) {
    // 40 frames a second: below 50 the rate is shown in orange.
    eng::testing::Harness h(FrameworkOptions({.delta = 0.025f}));
    h.DefineScene("Game", GameScene(false));
    h.Start("Game");
    h.Step();
    Helper* helper = ServiceContainer::AddComponent<Helper>();
    // 65 seconds at 0.025 a frame are 2600 frames, enough to take the clock text past a minute.
    h.StepSeconds(65);
    EXPECT_EQ(helper->lastFPS, 40);
    // Both 64 and 65 seconds are accepted, since adding 0.025 thousands of times need not land
    // exactly on 65. The rate is 1 / 0.025 = 40.
    EXPECT_THAT(helper->totalSystemInfo,
                ::testing::MatchesRegex("Scene: <b>Game</b> : 6[45] sec\nInter count 0\nTime: 01:0[45] FPS: "
                                        "<color=orange>40</color>"));
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}
