// The last-page house ad: the developer page and the app page from a loopback server, the 2-day cache,
// the fall-backs and the checks of what the cache gives back; the content as the ad SDK stand-in holds it.
#include <gmock/gmock.h>

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebAddress.h"
#include "framework/core/Utils.h"
#include "services/houseads/LastPageAd.h"
#include "services/store/ApplicationInfo.h"
#include "services/store/StoreSettings.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/services/ServicesTest.h"
#include "tests/services/store/LoopbackStore.h"

using namespace Quillo;
using namespace Quillo::AppStore;
using ::testing::ElementsAre;

namespace {

// Longer than the ad text may get, so the look-up has to shorten it. The tests expect 95 letters
// and three dots, 98 characters.
const std::string kDescription101(101, 'd');

// The link lies 200,000 characters into a page of 250,000, so a search that stops early would miss
// it. As many characters are replaced as the link has, which keeps the page's length.
std::string DeveloperPage(const std::string& appId) {
    std::string page(250'000, 'x');
    const std::string link = "<a href=\"/store/apps/details?id=" + appId + "\">";
    page.replace(200'000, link.size(), link);
    return page;
}

// Carries the four things the ad is made of: icon, title, screenshot and description. The markup
// around them is what the look-up searches by, so changing an attribute here can make a value
// disappear from the ad.
std::string AppPage(const std::string& icon = "https://img.store.test/icon.png") {
    return "<html><head></head><body><div><img src=\"" + icon +
           "\" alt=\"\"><h1 itemprop=\"name\"><span>Bear Picnic</span></h1>"
           "<div data-screenshot-item-index=\"0\"><img srcset=\"https://img.store.test/shot1.png 2x\"></div>"
           "<meta itemprop=\"description\" content=\"" +
           kDescription101 + "\"></body></html>";
}

// A loopback server takes the store's place. The tests set the pages it serves, the age of the
// last refresh and the cached record, start the house ad, and then compare the requests made with
// the content shown.
class LastPageAdTest : public ServicesTest {
protected:
    // The platform is fixed before the harness is built, so a fixture for another platform passes
    // it here instead of changing it later.
    explicit LastPageAdTest(eng::RuntimePlatform platform = eng::RuntimePlatform::Android)
        : ServicesTest({.facts = {.identifier = "com.quillo.kidsgame", .platform = platform}}) {
        UseLoopbackStore(server);
        // Runs on the server's thread, hence the lock around both maps of state. The path comes
        // without the query, so one "details" entry answers for whichever app id is asked; a path
        // that was not set is answered with an empty body.
        server.server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            paths.push_back(req.path);
            res.set_content(pages[req.path], "text/html");
        });
        Serve("/store/apps/developer", DeveloperPage("com.maker.bear"));
        Serve("/store/apps/details", AppPage());
        // This app's own store record names its developer account.
        eng::Cache().WriteText(
            ApplicationInfo::kCacheFile,
            R"({"bundleId":"com.quillo.kidsgame","artistId":"store/apps/developer?id=Quillo+Games"})");
    }
    void Serve(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        pages[path] = std::move(body);
    }
    // Hands out a copy made under the lock, so a test can look at it while the server is still
    // able to add paths.
    std::vector<std::string> Paths() {
        std::lock_guard lock(mutex_);
        return paths;
    }
    // The ad set-up (which starts the house ad) and every request it made.
    void SetUpAndSettle() {
        StartAndSetUp();
        Settle();
    }
    void Settle() {
        // The answer to the developer page leads to the request for the app page, so one wait is
        // not enough: the loop waits and steps until nothing is in flight. The limit of 200 rounds
        // ends the test if a request never finishes.
        for (int i = 0; i < 200 && eng::Web().InFlight() > 0; ++i) {
            eng::Web().WaitForWorker(5.0);
            h.Step();
        }
    }
    // Another start of the house ad after the set-up's, with the requests counted afresh.
    void InitAgain() {
        {
            // The lock must be released before Init(): the server's handler needs it to answer,
            // and Settle() would otherwise wait for a reply that cannot come.
            std::lock_guard lock(mutex_);
            paths.clear();
        }
        LastPageAd::Init();
        Settle();
    }
    // Without an ad manager the result is an empty record, so a test fails on the comparison
    // instead of calling front() on an empty list.
    LastPageAdRecord Shown() {
        auto managers = sdk().Managers();
        return managers.empty() ? LastPageAdRecord{} : managers.front()->LastPageContent();
    }
    // Writes the time of the last refresh as an age counted back from now, so a test can make the
    // cache old without waiting.
    void Stamp(std::chrono::hours ago) {
        h.engine().Settings().SetString(LastPageAd::kUpdateTimePref,
                                        Utils::TimeStampText(Utils::now() - ago));
    }
    // Uses the ad's own JSON writer, so the cached text keeps in step with the format the ad
    // reads.
    void WriteCache(const LastPageAdRecord& r) {
        eng::Cache().WriteText(LastPageAd::kCacheFile, LastPageAd::ToJsonText(r));
    }
    bool HasLog(std::string_view text) const {
        for (const eng::LogMessage& m : logs.Messages())
            if (m.text.find(text) != std::string::npos) return true;
        return false;
    }

    // A record that passes the cache's checks as it stands. Its texts and pictures differ from
    // those of the served pages, so the headline alone tells whether the cache or a look-up
    // supplied the ad.
    const LastPageAdRecord cached{"Cached", "From before",
                                  "https://play.test/store/apps/details?id=com.maker.old",
                                  "https://img.store.test/old.png", "https://img.store.test/oldicon.png"};
    eng::LogCapture logs;
    eng::testing::LoopbackServer server;
    // Guards pages and paths, which the test and the server's thread both use.
    std::mutex mutex_;
    std::map<std::string, std::string> pages;
    std::vector<std::string> paths;
};

}  // namespace

class LastPageAdDesktopTest : public LastPageAdTest {
protected:
    // The base constructor has already written a store record, so it is taken away again here,
    // before the start.
    LastPageAdDesktopTest() : LastPageAdTest(eng::RuntimePlatform::LinuxPlayer) {
        eng::Cache().Delete(ApplicationInfo::kCacheFile);  // the desktop packs no store record
    }
};

// A clean desktop launch logs no warning: the house ad says once that it keeps its default content.
TEST_F(LastPageAdDesktopTest, WithoutAStoreRecordTheDesktopSaysOnceThatTheAdKeepsItsDefault) {
    SetUpAndSettle();
    InitAgain();
    // InitAgain() cleared the list first, so this speaks for the second start; the count of
    // messages below covers both.
    EXPECT_THAT(Paths(), ::testing::IsEmpty());
    EXPECT_EQ(Shown(), LastPageAd::DefaultContent());
    std::size_t told = 0;
    for (const eng::LogMessage& m : logs.Messages()) {
        EXPECT_NE(m.type, eng::LogType::Warning) << m.text;
        if (m.text.find("LastPageAd ► no store on this platform") != std::string::npos) ++told;
    }
    EXPECT_EQ(told, 1u);
}

TEST_F(LastPageAdTest, WithoutARecentRefreshTheFirstAppOfTheDeveloperBecomesTheAdAndIsCached) {
    SetUpAndSettle();
    // The order is part of the result: the app's id is only known from the developer page, so the
    // app page can only be asked for second.
    EXPECT_THAT(Paths(), ElementsAre("/store/apps/developer", "/store/apps/details"));
    // The referrer is a query of its own inside one parameter, so its "=" and "&" are written as
    // %3D and %26. Unescaped, the store address would end the referrer at the first "&". The
    // campaign is the bundle id of the app showing the ad, not of the one advertised.
    const std::string destination =
        server.Url("") +
        "/store/apps/details?id=com.maker.bear&referrer=utm_source%3DQuilloTargetAd"
        "%26utm_medium%3Dquillo_lastpage%26utm_campaign%3Dcom.quillo.kidsgame";
    const LastPageAdRecord expected{"Bear Picnic", std::string(95, 'd') + "...", destination,
                                    "https://img.store.test/shot1.png", "https://img.store.test/icon.png"};
    EXPECT_EQ(Shown(), expected);
    // A successful look-up records its time; the age measured from it decides whether a later
    // start asks the store again.
    EXPECT_TRUE(h.engine().Settings().HasKey(LastPageAd::kUpdateTimePref));
    // Compares the whole text, so the order of the keys counts as well as the values.
    EXPECT_EQ(eng::Cache().ReadText(LastPageAd::kCacheFile),
              "{\"headline\":\"Bear Picnic\",\"adText\":\"" + std::string(95, 'd') +
                  "...\",\"destinationURL\":\"" + destination +
                  "\",\"imageURL\":\"https://img.store.test/shot1.png\",\"iconURL\":\"https://img.store.test/"
                  "icon.png\"}");
}

TEST_F(LastPageAdTest, TheCacheServesForTwoDaysAndWhileOffline) {
    SetUpAndSettle();
    struct Case {
        const char* what;
        int hoursAgo;
        bool online;
        bool looksUp;
    } cases[] = {
        {"refreshed a day ago", 24, true, false},
        {"refreshed three days ago", 72, true, true},
        {"three days ago, offline", 72, false, false},
    };
    // The limit is 48 hours: 24 is within it, 72 is beyond it, and at 72 without a network the old
    // cache still serves. A look-up makes two requests, the developer page and the app page, so
    // the count is 2 or 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, because a case that looks up replaces both the cached
        // record and the time stamp.
        WriteCache(cached);
        Stamp(std::chrono::hours(c.hoursAgo));
        h.engine().App().facts.reachability =
            c.online ? eng::NetworkReachability::ViaLocalAreaNetwork : eng::NetworkReachability::NotReachable;
        InitAgain();
        EXPECT_EQ(Paths().size(), c.looksUp ? 2u : 0u);
        EXPECT_EQ(Shown().headline, c.looksUp ? "Bear Picnic" : "Cached");
    }
}

TEST_F(LastPageAdTest, FailedLookUpsFallBackToTheCacheElseKeepTheDefaults) {
    SetUpAndSettle();
    struct Case {
        const char* what;
        std::string developerPage, appPage;
        const char* warning;
    } cases[] = {
        {"no app on the developer page", std::string(250'000, 'x'), AppPage(),
         "Last Page Ad init failed: Target Application ID not found"},
        {"an app id that would steer the address", DeveloperPage("com.maker&hl=x"), AppPage(),
         "Last Page Ad init failed: Target Application ID not found"},
        {"an empty app page", DeveloperPage("com.maker.bear"), "",
         "Last Page Ad init failed: Target Application Info not loaded"},
    };
    // Each case starts twice: with a cached record, which must be shown, and without one, where
    // the default content must stay. The id "com.maker&hl=x" counts as not found, since its "&"
    // would add a parameter to the app page's address.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serve("/store/apps/developer", c.developerPage);
        Serve("/store/apps/details", c.appPage);
        if (c.appPage.empty()) h.ExpectError("Application info loaded empty data");
        // Old enough to force a look-up; with a recent stamp the cache would serve at once and the
        // failure would not be reached.
        Stamp(std::chrono::hours(72));
        WriteCache(cached);
        InitAgain();
        EXPECT_TRUE(HasLog(c.warning));
        EXPECT_EQ(Shown(), cached);
        // Without a cache the defaults stay.
        eng::Cache().Delete(LastPageAd::kCacheFile);
        if (c.appPage.empty()) h.ExpectError("Application info loaded empty data");
        InitAgain();
        EXPECT_EQ(Shown(), LastPageAd::DefaultContent());
    }
}

TEST_F(LastPageAdTest, TheCacheIsCheckedAsOutsideInput) {
    SetUpAndSettle();
    // An hour is well within the two days, so age gives no reason to look up. Two requests can
    // then only mean that the cached record was refused.
    Stamp(std::chrono::hours(1));
    // An empty or foreign destination does not count: the pages are looked up again.
    // A store-host link that is no safe https address still holds no blank or control character.
    for (const std::string& destination :
         {std::string(), std::string("javascript:alert(1)"), std::string("http://evil.test/x"),
          std::string("https://ok.test/a b"), server.Url("/store/a b"), server.Url("/store/a\tb"),
          server.Url("/store/a\x01"), server.Url("/store/a\x7F")}) {
        SCOPED_TRACE(destination);
        LastPageAdRecord r = cached;
        r.destinationURL = destination;
        WriteCache(r);
        InitAgain();
        EXPECT_EQ(Paths().size(), 2u);
        EXPECT_EQ(Shown().headline, "Bear Picnic");
        // Sets a recent time again for the next case, so that its look-up, too, comes from the
        // destination alone.
        Stamp(std::chrono::hours(1));
    }
    // Pictures that are no https address give way to the default ones; texts lose control characters.
    LastPageAdRecord r = cached;
    // A hex escape takes in every hex digit that follows it; the blank ends this one after 07.
    // Only the control character is dropped, so the blank remains in the shown headline.
    r.headline = "Bear\x07 Picnic";
    r.imageURL = "javascript:alert(1)";
    // The same address with https is accepted elsewhere in these tests; the scheme alone makes it
    // fall back.
    r.iconURL = "http://img.store.test/icon.png";
    WriteCache(r);
    InitAgain();
    // A bad picture does not condemn the record: nothing is requested, and the cached destination
    // stays in use.
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(Shown().destinationURL, cached.destinationURL);
    EXPECT_EQ(Shown().headline, "Bear Picnic");
    EXPECT_EQ(Shown().imageURL, LastPageAd::DefaultContent().imageURL);
    EXPECT_EQ(Shown().iconURL, LastPageAd::DefaultContent().iconURL);
    // A cache that is not JSON is no cache.
    h.ExpectError("Read Last Page Ad Content from Cache");
    eng::Cache().WriteText(LastPageAd::kCacheFile, "{\"headline\":");
    InitAgain();
    // The stamp is still the recent one from the loop, so the requests come from the unreadable
    // text and not from its age.
    EXPECT_EQ(Paths().size(), 2u);
}

namespace {
class LastPageAdTestiOS : public LastPageAdTest {
protected:
    LastPageAdTestiOS() : LastPageAdTest(eng::RuntimePlatform::IPhonePlayer) {}
};
}  // namespace

TEST_F(LastPageAdTestiOS, TheDestinationIsTheStoreLinkOrTheTaggedDynamicLink) {
    // Replaces the record written by the base constructor with one that has a track id, which
    // shows up below as the campaign 555.
    eng::Cache().WriteText(ApplicationInfo::kCacheFile,
                           R"({"bundleId":"com.quillo.kidsgame","trackId":"555"})");
    h.Start("ForestFeeding");
    ApplicationInfo target;
    target.trackId = "123";
    // Without a bundle id the target gets the plain store link, with no campaign tags.
    EXPECT_EQ(LastPageAd::Destination(target), server.Url("") + "/us/app/id123");
    // With a bundle id the store link is escaped and packed into the dynamic link. The target
    // supplies "ibi" and "isi", while the campaign comes from this app's own record.
    target.bundleId = "com.maker.bear";
    EXPECT_EQ(
        LastPageAd::Destination(target),
        "https://app123.quillo.link/?link=" + eng::EscapeUrlComponent(server.Url("") + "/us/app/id123") +
            "&ibi=com.maker.bear&isi=123&utm_source=QuilloTargetAd&utm_medium=quillo_lastpage"
            "&utm_campaign=555&efr=1");
    // One character that is no digit is enough to refuse the id. The result is an empty address
    // and the same message as for a missing id.
    target.trackId = "12a";
    EXPECT_EQ(LastPageAd::Destination(target), "");
    EXPECT_TRUE(HasLog("Last Page Ad init failed: Target Application iTunes ID is empty"));
}
