// The store pages reader: the page windows and markers on generated pages, the field rules and their
// checks, the requests against fixture pages on a loopback server, the store links and the version.
#include <gmock/gmock.h>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebAddress.h"
#include "framework/dialogs/WarningPanel.h"
#include "services/store/AccountInfo.h"
#include "services/store/ApplicationInfoLoader.h"
#include "services/store/ConstSettings.h"
#include "services/store/StorePages.h"
#include "services/store/StoreSettings.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/services/ServicesTest.h"
#include "tests/services/store/LoopbackStore.h"

using namespace Quillo;
using namespace Quillo::AppStore;

namespace {

// Checks the store page readers from the inside out: first the parsers on generated text, then the
// loaders against a loopback server, then the links built for this app. The parser tests choose
// page lengths and marker positions that fall on either side of the windows being read. The server
// tests set a reply with Serve, start a loader and call Settle, which steps the engine until no
// request is in flight. The server also notes each request, so a test can show that a refused
// address was never asked for.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A page of `size` bytes of filler with `insert` placed at byte `at`.
std::string PageWith(std::size_t size, std::size_t at, const std::string& insert) {
    // The insert overwrites filler instead of pushing it along, so the page keeps its size as long
    // as the insert ends inside it. A position beyond the page would throw.
    std::string page(size, 'x');
    page.replace(at, insert.size(), insert);
    return page;
}

// Carries every field the app page parser is tested for. The name holds a character reference,
// which the parser leaves alone and the loader removes.
const std::string kAppPageBody =
    "<html><head><meta itemprop=\"description\" content=\"Cook, sort and find with the animals.\">"
    "</head><body><div><img src=\"https://img.store.test/icon.png\" alt=\"\">"
    "<h1 itemprop=\"name\"><span>Bear&#39;s Picnic</span></h1>"
    "<a href=\"/store/apps/developer?id=Quillo+Games\">Quillo Games</a>"
    "<div data-screenshot-item-index=\"0\"><img srcset=\"https://img.store.test/shot1.png 2x\"></div>"
    "<meta itemprop=\"description\" content=\"Cook, sort and find with the animals.\">"
    "<div>Updated</div><div>>Current Version</div><span>10.2.1</span></body></html>";

}  // namespace

TEST(StorePages, DeveloperPageWindowsAndMarkers) {
    // The marker stops where the id begins, so each row supplies the id and, except in one row,
    // the closing quote that ends it. In a page of 300,000 bytes a marker at 190,000 is missed and
    // one at 190,001 is found. Ids with characters such as & or a blank are refused, because the
    // id goes into the next request's address.
    const std::string marker = "<a href=\"/store/apps/details?id=";
    struct Case {
        const char* what;
        std::string page;
        std::optional<std::string> id;
    } cases[] = {
        {"shorter than both margins", PageWith(200'000, 195'000, marker + "com.maker.one\""), std::nullopt},
        {"marker at window start", PageWith(300'000, 190'000, marker + "com.maker.one\""), std::nullopt},
        {"marker one byte in", PageWith(300'000, 190'001, marker + "com.maker.one\""), "com.maker.one"},
        {"marker in the tail margin", PageWith(300'000, 285'000, marker + "com.maker.one\""), std::nullopt},
        {"no closing quote", PageWith(300'000, 279'900, marker + "com.maker.one"), std::nullopt},
        {"id steering the next address", PageWith(300'000, 200'000, marker + "com.maker&hl=x/../\""),
         std::nullopt},
        {"id with a blank", PageWith(300'000, 200'000, marker + "com.maker one\""), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto b = Bytes(c.page);
        EXPECT_EQ(StorePages::ParseAndroidAccountPage(b.data(), b.size()), c.id) << c.what;
    }
    const std::string prefix = "https://apps.store.test/us/app/";
    // The link itself contains id1, but the answer is the number after targetId, whose quotes are
    // written as &quot; in the page.
    const std::string ios =
        PageWith(200'000, 20'000, prefix + "bears-picnic/id1&quot;targetId&quot;:&quot;1234567&quot;");
    auto b = Bytes(ios);
    EXPECT_EQ(StorePages::ParseiOSAccountPage(b.data(), b.size(), prefix), "1234567");
    b = Bytes(PageWith(99'000, 1'000, prefix + "&quot;targetId&quot;:&quot;1234567&quot;"));
    EXPECT_EQ(StorePages::ParseiOSAccountPage(b.data(), b.size(), prefix), std::nullopt);
    // A targetId with a letter in it is refused as a whole; it is not cut down to its leading 12.
    b = Bytes(PageWith(200'000, 20'000, prefix + "&quot;targetId&quot;:&quot;12a4&quot;"));
    EXPECT_EQ(StorePages::ParseiOSAccountPage(b.data(), b.size(), prefix), std::nullopt);
}

TEST(StorePages, AppPageFieldsAndTheirChecks) {
    ApplicationInfo info;
    ASSERT_TRUE(StorePages::ParseAndroidAppPageText(kAppPageBody, info));
    EXPECT_EQ(info.iconURL(), "https://img.store.test/icon.png");
    EXPECT_EQ(info.name(), "Bear&#39;s Picnic");  // the loader removes the reference
    EXPECT_EQ(info.accountId(), "store/apps/developer?id=Quillo+Games");
    EXPECT_EQ(info.imageURL(), "https://img.store.test/shot1.png");
    EXPECT_EQ(info.description, "Cook, sort and find with the animals.");
    EXPECT_EQ(info.version, "10.2.1");  // the whole number before the first dot

    // Addresses that are not plain https are dropped; the field keeps what it had.
    std::string hostile = kAppPageBody;
    // The icon address is 31 characters long, so exactly the address is swapped and the quotes
    // around it stay.
    hostile.replace(hostile.find("https://img.store.test/icon.png"), 31, "javascript:alert(1)");
    ApplicationInfo kept;
    kept.artworkUrl100 = "https://default.test/icon.png";
    // A dropped address does not fail the page: parsing still succeeds, and the address set
    // beforehand shows that the field was left alone and not cleared.
    ASSERT_TRUE(StorePages::ParseAndroidAppPageText(hostile, kept));
    EXPECT_EQ(kept.iconURL(), "https://default.test/icon.png");

    // No icon marker: nothing is read.
    ApplicationInfo none;
    EXPECT_FALSE(StorePages::ParseAndroidAppPageText("<html><h1 itemprop=\"name\">x</h1></html>", none));
    EXPECT_TRUE(none.trackName.empty());
}

TEST(StorePages, AppPageWindowAndDescriptionLength) {
    const std::string icon = "<img src=\"https://img.store.test/a.png\">";
    // 300,000 bytes: read whole, so a marker near the start is found.
    auto b = Bytes(PageWith(300'000, 10, icon));
    ApplicationInfo info;
    EXPECT_TRUE(
        StorePages::ParseAndroidAppPageText(StorePages::AndroidAppPageText(b.data(), b.size()), info));
    // 400,000 bytes: only [220,000, 370,000) is read.
    b = Bytes(PageWith(400'000, 10, icon));
    EXPECT_EQ(StorePages::AndroidAppPageText(b.data(), b.size()).size(), 150'000u);
    EXPECT_FALSE(
        StorePages::ParseAndroidAppPageText(StorePages::AndroidAppPageText(b.data(), b.size()), info));
    // At byte 10 the icon lay before the window; at 220,001 it lies one byte inside it.
    b = Bytes(PageWith(400'000, 220'001, icon));
    EXPECT_TRUE(
        StorePages::ParseAndroidAppPageText(StorePages::AndroidAppPageText(b.data(), b.size()), info));

    // Up to 100 characters pass unchanged. One more and the text is cut to 95 plus three dots, 98
    // in all, so the cut result is shorter than the limit.
    EXPECT_EQ(StorePages::ShortDescription(std::string(100, 'd')), std::string(100, 'd'));
    EXPECT_EQ(StorePages::ShortDescription(std::string(101, 'd')), std::string(95, 'd') + "...");
    // Characters, not bytes: a cut never splits one.
    std::string cyrillic;
    // Each of these letters takes two bytes in UTF-8, 202 in all. A cut at 95 bytes would land in
    // the middle of the 48th letter.
    for (int i = 0; i < 101; ++i) cyrillic += "д";
    std::string expected;
    for (int i = 0; i < 95; ++i) expected += "д";
    EXPECT_EQ(StorePages::ShortDescription(cyrillic), expected + "...");
}

TEST(StorePages, LookupReply) {
    // Tells a reply with an empty result list, where it becomes true, from one that could not be
    // read, where it becomes false. Both return no info.
    bool empty = false;
    const auto info = StorePages::ParseiOSLookup(
        R"({"resultCount":1,"results":[{"trackId":1234567,"trackName":"Bear","bundleId":"com.maker.bear",)"
        R"("artworkUrl100":"https://img.test/i.png","ipadScreenshotUrls":["http://img.test/s.png","https://img.test/t.png"]}]})",
        &empty);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->trackId, "1234567");
    EXPECT_EQ(info->bundleId, "com.maker.bear");
    EXPECT_EQ(info->imageURL(), "https://img.test/t.png");  // the plain-http one is dropped
    EXPECT_FALSE(StorePages::ParseiOSLookup(R"({"results":[]})", &empty));
    EXPECT_TRUE(empty);
    // The flag is still true from the empty list above, so the first bad reply also proves that
    // the parser sets it back to false.
    for (const char* bad :
         {"", "[]", "{\"results\":5}", "{\"results\":[{\"trackName\":[7]}]}", "{\"results\":[1]}"}) {
        EXPECT_FALSE(StorePages::ParseiOSLookup(bad, &empty)) << bad;
        EXPECT_FALSE(empty) << bad;
    }
}

// Runs the services with the store hosts pointed at a local server that answers every GET with the
// same page, whatever the path. The platform is a parameter so that the iOS fixture can reuse the
// rest.
class StoreTest : public ServicesTest {
protected:
    explicit StoreTest(eng::RuntimePlatform platform = eng::RuntimePlatform::Android)
        : ServicesTest(
              {.facts = {.identifier = "com.quillo.kidsgame", .platform = platform, .isDevelopment = true}}) {
        UseLoopbackStore(server);
        server.server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test thread may be changing the page,
            // so both take the mutex.
            std::lock_guard lock(mutex_);
            // Notes the path with the decoded id and hl values, for example
            // "/store/apps/details?com.maker.bear|de". A missing parameter leaves its place empty.
            paths.push_back(req.path + "?" + req.get_param_value("id") + "|" + req.get_param_value("hl"));
            agent = req.get_header_value("User-Agent");
            res.set_content(page, "text/html");
        });
    }
    // The page stays in force for all later requests until the next call replaces it.
    void Serve(std::string text) {
        std::lock_guard lock(mutex_);
        page = std::move(text);
    }
    // Waits for a worker, then steps the engine so that the finished reply can reach its callback.
    // The limit of 200 rounds makes a stuck request end in a failed check and not in an endless
    // loop.
    void Settle() {
        for (int i = 0; i < 200 && eng::Web().InFlight() > 0; ++i) {
            eng::Web().WaitForWorker(5.0);
            h.Step();
        }
    }
    std::optional<ApplicationInfo> LoadAndroidPage() {
        std::optional<ApplicationInfo> got;
        // An empty result can mean a failed load or a callback that never ran; this flag tells the
        // two apart. The callback holds references to these locals, so Settle has to come before
        // the return.
        bool called = false;
        auto loader = ApplicationInfoLoader::Create(eng::RuntimePlatform::Android,
                                                    [&](const std::optional<ApplicationInfo>& r) {
                                                        got = r;
                                                        called = true;
                                                    });
        loader->LoadAppInfo(ApplicationInfoLoader::GetAndroidAppInfoURL("com.maker.bear", "de"));
        Settle();
        EXPECT_TRUE(called);
        return got;
    }

    bool HasLog(std::string_view text) const {
        for (const eng::LogMessage& m : logs.Messages())
            if (m.text.find(text) != std::string::npos) return true;
        return false;
    }

    eng::LogCapture logs;
    eng::testing::LoopbackServer server;
    std::mutex mutex_;
    std::string page, agent;
    std::vector<std::string> paths;
};

TEST_F(StoreTest, AppPageFromTheServer) {
    h.Start("ForestFeeding");
    Serve(kAppPageBody);
    const auto info = LoadAndroidPage();
    ASSERT_TRUE(info);
    // The reference &#39; is taken out and not turned into an apostrophe, so "Bear&#39;s" becomes
    // "Bears".
    EXPECT_EQ(info->name(), "Bears Picnic");
    EXPECT_THAT(paths, ::testing::ElementsAre("/store/apps/details?com.maker.bear|de"));
    EXPECT_EQ(agent, ApplicationInfoLoader::kUserAgent);

    // A page without the icon marker: a warning, and the page kept for a look in the cache folder.
    Serve("<html>no markers here</html>");
    EXPECT_FALSE(LoadAndroidPage());
    // The text is matched letter for letter as it is logged, spelling included.
    EXPECT_TRUE(HasLog("Parse wrong Applciation page"));
    EXPECT_EQ(eng::Cache().ReadText(ApplicationInfoLoader::kDumpFile), "<html>no markers here</html>");

    // An empty body is a failed load: the caller is told, so it can fall back.
    h.ExpectError("Application info loaded empty data");
    Serve("");
    EXPECT_FALSE(LoadAndroidPage());

    // A body over the client's cap never reaches the reader.
    Serve(std::string(5u << 20, 'x'));
    EXPECT_FALSE(LoadAndroidPage());
    EXPECT_TRUE(HasLog("Load Application Page error:"));
}

TEST_F(StoreTest, DeveloperPageFromTheServer) {
    h.Start("ForestFeeding");
    // The marker at 200,000 lies past the 190,000 bytes the account page reader skips and well
    // before the end of the page.
    Serve(PageWith(250'000, 200'000, "<a href=\"/store/apps/details?id=com.maker.bear\">"));
    std::vector<std::optional<std::string>> results;
    AccountInfo account(eng::RuntimePlatform::Android, [&](const auto& id) { results.push_back(id); });
    account.LoadMostImportantApp("store/apps/developer?id=Quillo+Games");
    Settle();
    EXPECT_THAT(results, ::testing::ElementsAre(std::optional<std::string>("com.maker.bear")));
    // The plus sign in the account path arrives as a blank once the server has decoded the query.
    EXPECT_THAT(paths, ::testing::ElementsAre("/store/apps/developer?Quillo Games|en"));
    // An account path of another form is not requested, nor one that climbs out of the account pages.
    for (const char* bad : {"store/apps/dev\"><script>", "store/apps/dev/../../admin", "store/apps/developer/..",
                            "store/apps/dev/../x?id=a", "store/apps/dev/%2e%2E/admin"}) {
        SCOPED_TRACE(bad);
        const std::size_t before = results.size();
        account.LoadMostImportantApp(bad);
        // There is no Settle here: a refused path has to report back during the call itself.
        // Checking the count first also makes sure that back() is this path's answer and not the
        // one before.
        ASSERT_EQ(results.size(), before + 1);
        EXPECT_EQ(results.back(), std::nullopt);
    }
    // Still only the first request, so none of the refused paths reached the server. They include
    // one that writes its dots as %2e%2E.
    EXPECT_EQ(paths.size(), 1u);
    EXPECT_TRUE(StorePages::IsAccountPath("store/apps/developer?id=Quillo..Games")) << "dots inside a name";
}

TEST_F(StoreTest, StoreLinksAndVersionNumber) {
    h.Start("ForestFeeding");
    // The dots are dropped and the digits joined, so "2.10" gives 210. Text that is no number, is
    // empty or is absent gives 1, and so does 99999999999, which does not fit into 32 bits.
    for (auto [text, number] : std::vector<std::pair<std::optional<std::string>, std::uint32_t>>{
             {"1.2.3", 123}, {"2.10", 210}, {"abc", 1}, {"", 1}, {std::nullopt, 1}, {"99999999999", 1}})
        EXPECT_EQ(ConstSettings::GetVersionNumber(text), number) << text.value_or("none");

    h.ExpectError("ConstSettings: GetMarketURL( app_alias ) is empty");
    EXPECT_EQ(ConstSettings::GetMarketURL("a"), "");
    EXPECT_EQ(ConstSettings::GetApplicationMarketURL(),
              "market://"
              "details?id=com.quillo.kidsgame&referrer=utm_source%3DOpenSelf%26utm_medium%3Dquillo_referral");
    // The whole referrer is a single parameter, so the = and & between its own pairs are escaped
    // as %3D and %26. The empty arguments leave no pair behind; only source and campaign appear.
    EXPECT_EQ(ConstSettings::GetUTMLink("com.quillo.kidsgame", "a b", "", std::string("c&d"), ""),
              "market://details?id=com.quillo.kidsgame&referrer=utm_source%3Da%20b%26utm_campaign%3Dc%26d");
}

TEST_F(StoreTest, TheUpdateBoxOpensThisAppsStorePage) {
    h.Start("ForestFeeding");
    WarningPanel* box = WarningPanel::ShowUpdateApplication();
    ASSERT_NE(box, nullptr);
    // Pressing accept goes through the same hook a player's tap would reach, and the address is
    // read from the app's list of opened ones.
    box->accept_button.Get()->Press();
    h.Step();
    EXPECT_THAT(
        h.engine().App().openedUrls,
        ::testing::ElementsAre(
            "market://"
            "details?id=com.quillo.kidsgame&referrer=utm_source%3DOpenSelf%26utm_medium%3Dquillo_referral"));
}

class StoreTestiOS : public StoreTest {
protected:
    StoreTestiOS() : StoreTest(eng::RuntimePlatform::IPhonePlayer) {}
};

// On iOS the link needs the store's numeric id, which comes from a store record and not from the
// app's own identifier. Without a record both the alias and the link are empty.
TEST_F(StoreTestiOS, WithoutAStoreRecordEveryLinkIsEmpty) {
    h.ExpectError("ConstSettings: GetMarketURL( app_alias ) is empty");
    h.Start("ForestFeeding");
    EXPECT_EQ(ConstSettings::GetApplicationAlias(), "");
    EXPECT_EQ(ConstSettings::GetApplicationMarketURL(), "");
    // A cached record of this app gives the tagged dynamic link.
    eng::Cache().WriteText(ApplicationInfo::kCacheFile,
                           R"({"trackId":"1234567","bundleId":"com.quillo.kidsgame"})");
    // Makes the next call take up the record just written to the cache, after the earlier calls
    // had found none.
    ApplicationInfo::ResetForNewRun();
    // The track id 1234567 goes into the host, the inner link and isi. The inner link is an
    // address within an address, so it is escaped as one value.
    EXPECT_EQ(
        ConstSettings::GetApplicationMarketURL(),
        "https://app1234567.quillo.link/?link=" +
            eng::EscapeUrlComponent(server.Url("") + "/app/apple-store/id1234567") +
            "&ibi=com.quillo.kidsgame&isi=1234567&utm_source=OpenSelf&utm_medium=quillo_referral&efr=1");
}
