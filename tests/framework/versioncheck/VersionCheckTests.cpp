// The store version check against a store page served on loopback, the update button and the
// offline plug.
#include <gmock/gmock.h>

#include <atomic>
#include <mutex>

#include "engine/platform/LoopbackServer.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/Touch.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/Utils.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/versioncheck/CheckVersionModule.h"
#include "framework/versioncheck/NoInternetPlug.h"
#include "framework/versioncheck/UpdateAppButton.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

namespace {

// The settings keys for the time of the last check, the time a required update was first seen, and
// the version it requires. They have to match the module's own spelling, or the tests would
// prepare values it never reads.
constexpr const char* kLast = "dateVersLastCheck";
constexpr const char* kFirst = "dateFirstRequereUpdate";
constexpr const char* kRequired = "requereVersionUpdateStr";

// The part of a store page that the check reads, with some of the markup around it.
std::string StorePage(const std::string& version) {
    // The version stands about 65 characters of nested tags after the marker text, so the parser
    // has to skip markup to reach it and still find it inside its 120-character excerpt.
    return "<html><body><div class=\"hAyfc\"><div class=\"BgcNfc\">Updated</div></div>"
           "<div class=\"hAyfc\"><div class=\"BgcNfc\">Current Version</div><span class=\"htlgb\"><div "
           "class=\"IQ1z0d\">"
           "<span class=\"htlgb\">" +
           version + "</span></div></span></div></body></html>";
}

// The check runs on Android only, so the platform is part of the default facts. The 800x600 screen
// puts the centre at (400, 300), which the tap tests rely on.
eng::ApplicationFacts AndroidFacts(std::string version = "1.2.3") {
    return {.identifier = "com.quillo.kidsgame",
            .version = std::move(version),
            .platform = eng::RuntimePlatform::Android,
            .screenWidth = 800,
            .screenHeight = 600};
}

// Runs the real check against a local server and a clock that stands still. The clock, the store
// address and the request handler are set in the constructor, so they are in place before a test
// starts the app and its queued check.
class VersionCheckTest : public FrameworkTest {
protected:
    explicit VersionCheckTest(eng::ApplicationFacts facts = AndroidFacts())
        : FrameworkTest({.facts = std::move(facts)}) {
        savedNow_ = Utils::now;
        // Time stands at `clock` for the whole test, so a stamp the module writes can be compared
        // for exact equality with one made here.
        Utils::now = [this] { return clock; };
        eng::Web().settings.allowLoopbackHttp = true;
        CheckVersionModule::storeAppPageAddress = server.Url("/store/apps/details?id=");
        server.server.Get("/store/apps/details", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test may be replacing the page through
            // Serve, so both take the same lock.
            std::lock_guard lock(mutex_);
            ++hits;
            query = req.get_param_value("id") + "|" + req.get_param_value("hl");
            agent = req.get_header_value("User-Agent");
            res.status = status;
            res.set_content(page, "text/html");
        });
    }
    void SetUp() override {
        CheckVersionModule::OnVersionChecked +=
            eng::Delegate<const std::string&>([this](const std::string& v) { checked.push_back(v); });
    }
    void TearDown() override {
        // Utils::now is global and its replacement refers to this fixture, so the saved one has to
        // come back before the fixture is destroyed.
        Utils::now = savedNow_;
        FrameworkTest::TearDown();
    }

    // Starts the app (the check is queued for the frame after the first scene) and lets a download end.
    void Launch() {
        StartInSceneA();
        Settle();
    }
    // Two frames let the queued check start its download. The loop then waits for the worker and
    // steps, so that the result is delivered on the main thread, and gives up after 200 rounds. If
    // nothing is in flight, the loop is skipped.
    void Settle() {
        h.Step(2);
        for (int i = 0; i < 200 && eng::Web().InFlight() > 0; ++i) {
            eng::Web().WaitForWorker(5.0);
            h.Step();
        }
        h.Step();
    }
    void Serve(std::string text, int code = 200) {
        std::lock_guard lock(mutex_);
        page = std::move(text);
        status = code;
    }
    // Writes a time that lies `ago` before the fixed clock, in the same text form the module
    // stores, so a test can choose the age of a check or of a first sighting.
    void Stamp(const char* key, std::chrono::system_clock::duration ago) {
        h.engine().Settings().SetString(key, Utils::TimeStampText(clock - ago));
    }
    eng::Prefs& Stored() { return h.engine().Settings(); }
    // The update box on screen, or null.
    WarningPanel* Box() {
        // The title tells the update box from any other WarningPanel that happens to be current;
        // such a panel counts as no update box.
        WarningPanel* box = WarningPanel::Current();
        const eng::Text* title = box ? box->tigle_text.Get() : nullptr;
        return title && title->text == "Update is available!" ? box : nullptr;
    }
    // Taps the box's cancel button; true when that closed the box.
    bool CancelCloses(WarningPanel* box) {
        box->cancel_button.Get()->Press();
        return box->disposed;
    }

    std::chrono::system_clock::time_point clock =
        std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 10h;
    std::vector<std::string> checked;
    // Atomic because the server thread raises it while the test thread reads it.
    std::atomic<int> hits{0};
    std::string query, agent;

private:
    std::mutex mutex_;
    std::string page = StorePage("1.2.3");
    int status = 200;
    std::function<std::chrono::system_clock::time_point()> savedNow_;

public:
    // Declared last, so it stops before anything its handler touches is destroyed.
    eng::testing::LoopbackServer server;
};

}  // namespace

TEST_F(VersionCheckTest, ANewerStoreVersionPromptsAndIsRemembered) {
    Serve(StorePage("1.2.4"));
    Launch();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(query, "com.quillo.kidsgame|en");
    EXPECT_EQ(agent, CheckVersionModule::userAgent);
    WarningPanel* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->warning_text.Get()->text, "Please update!");
    EXPECT_TRUE(CancelCloses(box));  // within the 14 days
    EXPECT_FALSE(h.engine().App().QuitRequested());
    EXPECT_THAT(checked, ElementsAre("1.2.4"));
    EXPECT_EQ(Stored().GetString(kRequired), "1.2.4");
    // The update is seen for the first time in this check and the clock stands still, so the first
    // sighting and the last check carry the same stamp.
    EXPECT_EQ(Stored().GetString(kFirst), Utils::TimeStampText(clock));
    EXPECT_EQ(Stored().GetString(kLast), Utils::TimeStampText(clock));
    EXPECT_TRUE(h.log().Contains("Version in market: '1.2.4' need update."));
    EXPECT_TRUE(CheckVersionModule::IsAvailableUpdateApp());
}

TEST_F(VersionCheckTest, AnEqualStoreVersionStaysQuietAndClearsAnOldRequirement) {
    Stored().SetString(kRequired, "1.2.4");  // from an earlier check; the store has rolled back
    Stamp(kFirst, 3 * 24h);
    // 25 hours is past the one-day limit, so this start downloads the page again instead of using
    // the stored result.
    Stamp(kLast, 25h);
    Serve(StorePage("1.2.3"));
    Launch();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_THAT(checked, ElementsAre("1.2.3"));
    // Once the store no longer offers a newer version, the requirement and its first-sighting date
    // go together. A date left behind would make the 14 days of a later update start too early.
    EXPECT_FALSE(Stored().HasKey(kRequired));
    EXPECT_FALSE(Stored().HasKey(kFirst));
    EXPECT_EQ(Stored().GetString(kLast), Utils::TimeStampText(clock));
    EXPECT_TRUE(h.log().Contains("Version in market: '1.2.3' no update required."));
}

TEST_F(VersionCheckTest, WithinADayOrOfflineTheStoredResultDecidesWithoutADownload) {
    Stored().SetString(kRequired, "2.0");
    Stamp(kFirst, 2 * 24h);
    // 23 hours is inside the one-day limit, so the stored "2.0" is compared with the running 1.2.3
    // and the box appears without a request.
    Stamp(kLast, 23h);  // checked earlier today
    Launch();
    EXPECT_EQ(hits, 0);
    WarningPanel* first = Box();
    EXPECT_NE(first, nullptr);
    // OnVersionChecked reports versions read from the store, so a result taken from the settings
    // does not raise it.
    EXPECT_TRUE(checked.empty());

    // Offline with a check older than a day: still no download.
    Stamp(kLast, 3 * 24h);
    // The stamp alone would now call for a download. Being offline rules that out, and the stored
    // requirement decides again.
    h.engine().App().facts.reachability = eng::NetworkReachability::NotReachable;
    CheckVersionModule::CheckVersion();
    Settle();
    EXPECT_EQ(hits, 0);
    EXPECT_NE(Box(), nullptr);
    EXPECT_NE(Box(), first);  // shown again from what is stored
}

TEST_F(VersionCheckTest, AfterFourteenDaysTheCancelButtonQuitsAndTheBoxStaysUp) {
    StartInSceneA();
    Stored().SetString(kRequired, "1.3");
    // Checked an hour ago, so each CheckVersion below answers from the settings inside the call,
    // and the box can be read straight after it without waiting for a download.
    Stamp(kLast, 1h);

    // Day 13: cancel closes, and so does a tap on the background.
    Stamp(kFirst, 13 * 24h);
    CheckVersionModule::CheckVersion();
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(CancelCloses(Box()));
    CheckVersionModule::CheckVersion();
    WarningPanel* box = Box();
    eng::PointerEventData tap;
    box->OnPointerClick(tap);
    EXPECT_TRUE(box->disposed);
    EXPECT_FALSE(h.engine().App().QuitRequested());

    // Day 15: cancel quits, the box does not close and the background does nothing.
    Stamp(kFirst, 15 * 24h);
    CheckVersionModule::CheckVersion();
    box = Box();
    ASSERT_NE(box, nullptr);
    box->OnPointerClick(tap);
    EXPECT_FALSE(box->disposed);
    // The press asks the app to quit and leaves the box open, so the user cannot get past it to
    // the game.
    EXPECT_FALSE(CancelCloses(box));
    EXPECT_TRUE(h.engine().App().QuitRequested());

    // An unreadable first-sighting date counts as within the 14 days.
    Stored().SetString(kFirst, "yesterday");
    // Goes straight to showing the stored result, without deciding first whether a download is
    // due.
    CheckVersionModule::ShowCheckResult();
    EXPECT_TRUE(CancelCloses(Box()));
}

TEST_F(VersionCheckTest, ADownloadErrorForgetsTheRequirementSoALaterOfflineStartIsQuiet) {
    Stored().SetString(kRequired, "1.2.4");
    // At 20 days a requirement that was kept would bring up the box whose cancel button quits. The
    // failed download has to remove it, or an offline user would be locked out.
    Stamp(kFirst, 20 * 24h);
    Serve("busy", 503);
    Launch();
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(h.log().Contains("Check version on market failed! Error:HTTP 503"));
    EXPECT_FALSE(Stored().HasKey(kRequired));
    EXPECT_FALSE(Stored().HasKey(kFirst));
    EXPECT_FALSE(Stored().HasKey(kLast));  // only a successful download counts as a check
    EXPECT_EQ(Box(), nullptr);

    h.engine().App().facts.reachability = eng::NetworkReachability::NotReachable;
    CheckVersionModule::CheckVersion();
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(VersionCheckTest, OnlyAStrictVersionAfterTheMarkerCountsAndTheRestIsReportedAndIgnored) {
    StartInSceneA();
    // The extra "<div>>" puts text in front of the marker, because a marker at the very start of
    // the page is not accepted. The second case below shows that.
    const std::string marker = "<div>>Current Version<";
    // ParsePage's answer only says whether some text was found where the version belongs. "7" and
    // "1.2.a" are found, yet they are refused as versions and leave the requirement as it was.
    const struct {
        std::string page;
        bool found;        // ParsePage's answer
        const char* kept;  // the stored requirement afterwards ("" = none)
        const char* log;   // a line that must be in the log ("" = none checked)
    } cases[] = {
        {"<html>no marker here</html>", false, "9.9", ""},
        {">Current Version</div><span>2.0</span>", false, "9.9", ""},  // the marker must not open the page
        {marker + "/div><span>1.3.10</span>", true, "1.3.10",
         "need update"},  // six characters: still a version
        {marker + "/div><span>1.2.a</span>", true, "9.9", "'1.2.a' is not a version"},
        {marker + "/div><span>7</span>", true, "9.9", "wrong version size 1 chars."},
        {marker + "/div><span>0.99999.1</span>", true, "", "no update required"},  // long but older
        {marker + "/div><span>Varies with device</span>", false, "9.9", "not found version"},
        {marker + "/div><span>2.0", true, "9.9", ""},  // no closing "<": nothing compared
        {marker + std::string(130, 'x') + "<b>2.0</b>", false, "9.9",
         "not found version"},                                  // past the excerpt
        {marker + "/div>", false, "9.9", "not found version"},  // ">" last in the excerpt
    };
    // Each case starts from a stored "9.9". If it is still there afterwards, the page changed
    // nothing; "1.3.10" replaces it, and the older "0.99999.1" clears it, because 0 is below the 1
    // of the running 1.2.3.
    for (const auto& c : cases) {
        h.log().Clear();
        Stored().SetString(kRequired, "9.9");
        // Only the malformed "1.2.a" logs an error, and it has to be announced before ParsePage
        // runs.
        if (std::string(c.log).find("not a version") != std::string::npos) h.ExpectError("is not a version");
        EXPECT_EQ(CheckVersionModule::ParsePage(c.page), c.found) << c.page;
        EXPECT_EQ(Stored().GetString(kRequired), c.kept) << c.page;
        if (*c.log) {
            EXPECT_TRUE(h.log().Contains(c.log)) << c.page << "\n" << h.log().Dump();
        }
    }
    // The logged excerpt is at most 120 characters, cut between whole characters.
    h.log().Clear();
    std::string cyrillic;
    // Each of these characters takes two bytes in UTF-8, so the 200 of them make 400 bytes.
    for (int i = 0; i < 200; ++i) cyrillic += "\xD0\x96";
    CheckVersionModule::ParsePage(marker + cyrillic);
    bool logged = false;
    // 120 whole characters of two bytes each are 240 bytes. A limit counted in bytes would give
    // 120, and a cut at an odd byte would split a character.
    for (const auto& m : h.log().Messages())
        if (m.text.rfind("\xD0\x96", 0) == 0) logged = m.text.size() == 240;
    EXPECT_TRUE(logged);
}

TEST(StoreVersions, PartsCompareFromTheLeftAndAMissingPartIsLower) {
    using V = CheckVersionModule::Version;
    // In each pair `a` is the older one. "1.9" before "1.10" shows that parts compare as numbers,
    // 9 against 10, where a text comparison would put them the other way round.
    const struct {
        const char *a, *b;
    } older[] = {
        {"1.2", "1.2.0"}, {"1.9", "1.10"}, {"2.0.0", "2.0.0.1"}, {"1.2.3", "1.2.4"}, {"0.9.9.9", "1.0"}};
    for (const auto& c : older) {
        // Both directions are checked, since a comparison that answered true either way would pass
        // the first line alone.
        EXPECT_TRUE(*V::Parse(c.a) < *V::Parse(c.b)) << c.a << " < " << c.b;
        EXPECT_FALSE(*V::Parse(c.b) < *V::Parse(c.a)) << c.b;
    }
    // Equal versions are not lower than each other. If they were, an app that is up to date would
    // be asked to update.
    EXPECT_FALSE(*V::Parse("1.2.3") < *V::Parse("1.2.3"));
    // Accepted are two to four parts made of plain ASCII digits, with no sign, space or empty
    // part. The long number does not fit a 32-bit int, and the last entry starts with a non-ASCII
    // digit.
    for (const char* bad : {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "1.-2", "+1.2", " 1.2", "1.2 ", "1.2a",
                            "1,2", "99999999999.1", "\xD9\xA1.2"})
        EXPECT_FALSE(V::Parse(bad).has_value()) << bad;
}

namespace {

// The same fixture without the Android platform in its facts, so the server and the stored
// settings work as before and only the platform differs.
class DesktopVersionCheckTest : public VersionCheckTest {
protected:
    DesktopVersionCheckTest()
        : VersionCheckTest({.version = "1.2.3", .screenWidth = 800, .screenHeight = 600}) {}
};

// An update button on an 800x600 overlay canvas, at the centre.
nlohmann::json ButtonScene() {
    // The RectTransform is given no position, so the button sits in the middle of the canvas, at
    // (400, 300).
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Update"},
                  {"components",
                   {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "UpdateAppButton"}}}}}}}}}}};
}

}  // namespace

TEST_F(DesktopVersionCheckTest, OffAndroidNothingIsCheckedAndTheButtonNeverShows) {
    Serve(StorePage("9.0"));
    h.DefineScene("Menu", ButtonScene());
    h.Start("Menu");
    Settle();
    EXPECT_EQ(hits, 0);
    eng::GameObject* button = h.engine().Scenes().ActiveScene()->Roots()[0]->FindChild("Update");
    EXPECT_FALSE(button->ActiveSelf());
    // Hands the module a newer version directly, without a download, to show that the button stays
    // hidden even then.
    CheckVersionModule::CompareVersion("9.0");
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(VersionCheckTest, TheUpdateButtonAppearsWhenACheckFindsANewerVersionAndOpensTheStore) {
    // Supplies a fixed address, so that the URL the button opens can be compared. The hook is
    // static and is therefore cleared at the end of the test.
    WarningPanel::applicationMarketUrl = [] {
        return std::string("market://details?id=com.quillo.kidsgame");
    };
    Serve(StorePage("1.3.0"));
    h.DefineScene("Menu", ButtonScene());
    h.Start("Menu");
    h.Step();
    eng::GameObject* button = h.Find("Canvas")->FindChild("Update");
    EXPECT_FALSE(button->ActiveSelf());  // hidden until a check finds a newer version
    // Lets the download finish. The comparison of 1.3.0 with the running 1.2.3 then reveals the
    // button that is already in the scene.
    Settle();
    EXPECT_TRUE(button->ActiveSelf());
    // The update box covers the menu; once it is dismissed the button takes the tap.
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(CancelCloses(Box()));
    h.StepSeconds(0.6f);
    eng::testing::Tap(h, {400, 300});
    EXPECT_THAT(h.engine().App().openedUrls, ElementsAre("market://details?id=com.quillo.kidsgame"));

    // A button made while an update is known stays visible from the start.
    h.LoadScene("Menu");
    // Loading the scene again builds a new button that was not there when the check finished, so
    // it has to ask for the known result when it starts.
    EXPECT_TRUE(h.Find("Canvas/Update")->ActiveSelf());
    WarningPanel::applicationMarketUrl = nullptr;
}

namespace {

class PlugTest : public FrameworkTest {
protected:
    PlugTest() : FrameworkTest({.facts = {.screenWidth = 800, .screenHeight = 600}}) {}
    // Call SetOnline first, because the component checks the network as soon as it is enabled. The
    // child "Plug" starts inactive, so if it is active afterwards, the component has switched it
    // on.
    void Open(bool forAssetBundlesOnly) {
        h.DefineScene("P", {{"objects",
                             {{{"name", "Events"}, {"components", {{{"type", "EventSystem"}}}}},
                              {{"name", "Canvas"},
                               {"components", {{{"type", "Canvas"}}}},
                               {"children",
                                {{{"name", "Shop"},
                                  {"components",
                                   {{{"type", "RectTransform"}},
                                    {{"type", "Image"}},
                                    {{"type", "NoInternetPlug"},
                                     {"fields",
                                      {{"plug", {{"path", "Canvas/Shop/Plug"}}},
                                       {"forAssetBundlesOnly", forAssetBundlesOnly}}}}}},
                                  {"children", {{{"name", "Plug"}, {"active", false}}}}}}}}}}});
        h.Start("P");
        h.Step();
        shop = h.Find("Canvas/Shop");
        plug = shop->FindChild("Plug");
    }
    void SetOnline(bool online) {
        h.engine().App().facts.reachability =
            online ? eng::NetworkReachability::ViaCarrierDataNetwork : eng::NetworkReachability::NotReachable;
    }
    eng::GameObject* shop = nullptr;
    eng::GameObject* plug = nullptr;
};

}  // namespace

TEST_F(PlugTest, ThePlugFollowsTheNetworkOnceASecondWhileEnabled) {
    SetOnline(false);
    Open(false);
    EXPECT_TRUE(plug->ActiveSelf());  // checked at once when enabled

    SetOnline(true);
    // Half a second is less than the one-second interval, so the plug still shows the old state.
    // The next 0.6 s takes the total to 1.1 s, past the next check.
    h.StepSeconds(0.5f);
    EXPECT_TRUE(plug->ActiveSelf());
    h.StepSeconds(0.6f);
    EXPECT_FALSE(plug->ActiveSelf());

    // A press while offline selects the object, so that nothing behind it acts.
    SetOnline(false);
    h.StepSeconds(1.1f);
    EXPECT_TRUE(plug->ActiveSelf());
    eng::testing::Tap(h, {400, 300});
    EXPECT_EQ(eng::EventSystem::Current()->SelectedGameObject(), shop);

    // Disabled, the repeat stops.
    shop->GetComponent<NoInternetPlug>()->SetEnabled(false);
    EXPECT_FALSE(shop->GetComponent<NoInternetPlug>()->action);
    SetOnline(true);
    // Two seconds are enough for a check that was still running to see the network and hide the
    // plug. That it stays up shows the repeat has ended.
    h.StepSeconds(2);
    EXPECT_TRUE(plug->ActiveSelf());
}

TEST_F(PlugTest, APlugForAssetBundlesDoesNothingWhileBundlesAreOff) {
    // Offline is the state in which an ordinary plug would appear, so a plug that stays hidden
    // here is held back by the asset bundle setting alone.
    SetOnline(false);
    Open(true);
    EXPECT_FALSE(plug->ActiveSelf());
    EXPECT_FALSE(shop->GetComponent<NoInternetPlug>()->action);
    eng::testing::Tap(h, {400, 300});
    // The press is ignored as well: unlike the ordinary plug, this one does not select its object,
    // so nothing is selected.
    EXPECT_EQ(eng::EventSystem::Current()->SelectedGameObject(), nullptr);
}
