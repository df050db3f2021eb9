// Language texts: the readers of the text forms, the lookup of a text by key, the packed and the
// downloaded tables with their cache, and the UI texts that follow the language.
#include <atomic>
#include <filesystem>

#include "engine/platform/PlatformServices.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/localization/LanguageTextKey.h"
#include "framework/localization/Languages.h"
#include "framework/localization/LoadableLangText.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "framework/scenes/LoadableQueue.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using namespace Quillo::Localization;
using L = Languages::Language;

namespace {

// Its "quit_dialogue" differs from the packed English text ("Do you want to quit ?"), so a test
// can tell from that key whether a table was downloaded or packed. "play_btn" reads the same in
// both.
const char* kEnglishJson =
    R"({"data": [{"key": "play_btn", "text": "Play"}, {"key": "quit_dialogue", "text": "Quit?"}]})";
const char* kRussianJson = R"({"data": [{"key": "play_btn", "text": "Играть"}]})";

// Keeps the order and the repeated keys, since the tables are compared entry by entry.
std::vector<LocalTextData> Entries(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    std::vector<LocalTextData> out;
    for (const auto& [k, t] : pairs) out.push_back({k, t});
    return out;
}

}  // namespace

TEST(LanguageTextParsing, EachFormReadsItsTablesAndRefusesWhatIsNotOne) {
    // The text alone is as long as the limit and the JSON around it puts the content over. The
    // JSON is valid, so its size is the only ground for the refusal.
    const std::string big = R"({"data": [{"key": "k", "text": ")" +
                            std::string(LocalizationText::kMaxContentBytes, 'x') + "\"}]}";
    struct Case {
        const char* what;
        std::string content;
        TextFormat format;
        bool ok;
        std::vector<LocalTextData> entries;
        const char* error;  // part of the reason given for a refusal
    };
    // A repeated key stays as two entries in their order, a missing text reads as empty, and a
    // byte order mark is skipped. In XML, elements other than String are passed over. In CSV,
    // cells are trimmed, quoted commas stay in the cell and a row without a key is left out. Data
    // rows are counted from 1 after the titles, so in "a,b" then "c" the row without its cell is
    // row 2.
    const Case cases[] = {
        {"json",
         R"({"data": [{"key": "a", "text": "A"}, {"key": "b", "text": ""}, {"key": "a", "text": "A2"}]})",
         TextFormat::JsonSingleRoot, true, Entries({{"a", "A"}, {"b", ""}, {"a", "A2"}}), ""},
        {"json, other root form", "\xEF\xBB\xBF{\"data\": [{\"key\": \"a\"}], \"extra\": 1}",
         TextFormat::JsonSeveralRoot, true, Entries({{"a", ""}}), ""},
        {"json without data", R"({"other": []})", TextFormat::JsonSingleRoot, true, {}, ""},
        {"json cut short",
         R"({"data": [{"key": "a", )",
         TextFormat::JsonSingleRoot,
         false,
         {},
         "not valid JSON"},
        {"json not an object", R"([1, 2])", TextFormat::JsonSingleRoot, false, {}, "not an object"},
        {"json data not a list",
         R"({"data": {"key": "a"}})",
         TextFormat::JsonSingleRoot,
         false,
         {},
         "not a list"},
        {"json text of another kind",
         R"({"data": [{"key": "a", "text": 5}]})",
         TextFormat::JsonSingleRoot,
         false,
         {},
         "\"text\" is not a text"},
        {"json too large", big, TextFormat::JsonSingleRoot, false, {}, "larger than"},
        {"xml", R"(<?xml version="1.0" encoding="utf-8"?>
            <LocalizationText><data><String key="a" text="A &amp; B" /><Other key="x" text="y"/>
            <String key="b" text="Б"/></data></LocalizationText>)",
         TextFormat::XmlSingleRoot, true, Entries({{"a", "A & B"}, {"b", "Б"}}), ""},
        {"xml without data", "<LocalizationText/>", TextFormat::XmlSeveralRoot, true, {}, ""},
        {"xml with an entity of its own",
         R"(<?xml version="1.0"?><!DOCTYPE LocalizationText [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;">]>
            <LocalizationText><data><String key="a" text="&lol2;"/></data></LocalizationText>)",
         TextFormat::XmlSingleRoot,
         false,
         {},
         "document type declaration"},
        {"xml with an external entity",
         R"(<!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><LocalizationText><data><String key="a" text="&x;"/></data></LocalizationText>)",
         TextFormat::XmlSingleRoot,
         false,
         {},
         "document type declaration"},
        {"xml of another root",
         "<Texts><data/></Texts>",
         TextFormat::XmlSingleRoot,
         false,
         {},
         "root element is <Texts>"},
        {"xml cut short",
         "<LocalizationText><data><String key=",
         TextFormat::XmlSingleRoot,
         false,
         {},
         "not valid XML"},
        {"csv", "Keys,English,Russian\nplay_btn, Play ,Играть\n,skipped,row\r\nquit,\"Quit, now?\",Выйти\n",
         TextFormat::Obsolete, true, Entries({{"play_btn", "Play"}, {"quit", "Quit, now?"}}), ""},
        {"csv without the language's column",
         "Keys,German\na,b\n",
         TextFormat::Obsolete,
         false,
         {},
         "column English"},
        {"csv without a data row", "Keys,English\n", TextFormat::Obsolete, false, {}, "no data row"},
        {"csv row without its cell", "Keys,English\na,b\nc\n", TextFormat::Obsolete, false, {}, "data row 2"},
        {"no form", kEnglishJson, TextFormat::none, false, {}, "no text format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalizationText table;
        // The table starts with an entry, so each case also shows that TryParse empties it first:
        // a refused text has to leave no entries, not the old ones.
        table.data.push_back({"stale", "entry"});
        std::string error;
        // The language matters to the CSV form, which has one column per language; the JSON and
        // XML cases hold a single language.
        EXPECT_EQ(LocalizationText::TryParse(c.content, c.format, table, "English", &error), c.ok) << error;
        EXPECT_EQ(table.data, c.entries);
        if (!c.ok) {
            // Looks for a part of the reason, so that each bad text is shown to fail on its own
            // ground and not on an earlier check.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(LanguageTextParsing, CsvCellsAreSplitOutsideQuotesAndNumbersComeBackAsText) {
    // The rows end in \r\n, \n\r, \r and \n, and each counts as one end. Five lines leave three
    // rows: the first holds the titles, and the one with an empty first cell is dropped.
    const auto rows = CSVReader::Read(
        "Keys,\"Title, quoted\",N\r\n"
        "a,\"x, y\",007\n\r"
        ",ignored,1\r"
        "b,back\\slash,1.50,extra\n"
        "c\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(CSVReader::ToText(rows[0].at("Keys")), "a");
    // A title keeps its quotes as part of the key, while a cell's value loses them.
    EXPECT_EQ(CSVReader::ToText(rows[0].at("\"Title, quoted\"")), "x, y");
    // Cells that look like numbers are stored as numbers, so the written form is lost: 007 comes
    // back as "7" and 1.50 as "1.5".
    EXPECT_EQ(rows[0].at("N"), CSVReader::Value(7));
    EXPECT_EQ(CSVReader::ToText(rows[0].at("N")), "7");
    // The backslash in the cell is removed, not read as the start of an escape.
    EXPECT_EQ(CSVReader::ToText(rows[1].at("\"Title, quoted\"")), "backslash");
    EXPECT_EQ(CSVReader::ToText(rows[1].at("N")), "1.5");
    EXPECT_EQ(rows[1].size(), 3u);  // the extra cell is dropped
    EXPECT_EQ(rows[2].size(), 1u);  // missing cells leave their titles out
    // Titles alone give no rows, the same as empty content.
    EXPECT_TRUE(CSVReader::Read("Keys,English").empty());
    EXPECT_TRUE(CSVReader::Read("").empty());
}

namespace {

class LanguageTextTest : public FrameworkTest {
protected:
    // CacheOptions is static because it runs before the base class, and so before this object, is
    // built.
    LanguageTextTest() : FrameworkTest(CacheOptions()) {}
    ~LanguageTextTest() override { std::filesystem::remove_all(cacheDir()); }

    // Named after the running test, so that tests run side by side do not read or remove each
    // other's cache.
    static std::filesystem::path cacheDir() {
        return std::filesystem::temp_directory_path() /
               ("quillo-text-cache-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    static eng::testing::HarnessOptions CacheOptions() {
        // Cleared at the start as well as at the end: a run that was broken off leaves its files
        // behind, and they would be taken for cached texts.
        std::filesystem::remove_all(cacheDir());
        eng::testing::HarnessOptions o;
        o.facts.temporaryCacheDirectory = cacheDir();
        return o;
    }

    // Starts in scene "A" (not the launch scene, so a requested table loads at once); scene "B" holds
    // a label with the key "play_btn".
    void StartWith(const std::string& settings, const char* device = "English") {
        h.engine().App().facts.systemLanguage = device;
        h.engine().Assets().Override("ProjectSettings", settings);
        h.DefineScene("A", {{"objects", nlohmann::json::array()}});
        h.DefineScene(
            "B",
            {{"objects",
              nlohmann::json::array(
                  {{{"name", "Label"},
                    {"components", nlohmann::json::array({
                                       {{"type", "Text"}, {"fields", {{"text", "Authored"}}}},
                                       {{"type", "LanguageTextKey"}, {"fields", {{"text_key", "play_btn"}}}},
                                   })}}})}});
        h.Start("A");
        h.Step();
    }
    // The first call changes the active scene to "B". Later calls find that scene active and read
    // the same label, so they show whether a living label followed a change, without a reload to
    // help it.
    std::string Label() {
        if (h.ActiveSceneName() != "B") h.LoadScene("B");
        return h.Find("Label")->GetComponent<eng::Text>()->text;
    }
};

}  // namespace

TEST_F(LanguageTextTest, WithoutATextFormatNoTableIsAskedForAndDefaultsComeBackSilently) {
    StartWith(R"({"locale_text_format": "none"})");
    EXPECT_FALSE(LoadableQueue::IsResourcesAreWaiting());
    EXPECT_EQ(LocalizationManager::localization_text(), nullptr);
    // With the text format none, a lookup gives the caller's default, or "####" when there is no
    // default.
    EXPECT_EQ(LocalizationManager::GetString("quit_dialogue", "Do you want to quit ?"),
              "Do you want to quit ?");
    EXPECT_EQ(LocalizationManager::GetString("quit_dialogue"), "####");
    // The label keeps the text it has in the scene, neither emptied nor replaced by "####".
    EXPECT_EQ(Label(), "Authored");
    // Nothing in the log, neither errors nor warnings: a game without text tables is a valid
    // setup.
    EXPECT_EQ(h.log().Count("LocalizationManager"), 0u);
    EXPECT_EQ(h.log().Count("LoadableLangText"), 0u);
}

TEST_F(LanguageTextTest, LookupsFollowTheTableAndBeforeItArrivesLogTheEarlyError) {
    // The game is not started here. A format is set but no table has come, and that makes the
    // lookup an early one; with the format none the same call would be silent.
    h.engine().Assets().Override("ProjectSettings", R"({"locale_text_format": "JsonSingleRoot"})");
    h.ExpectError("LocalizationManager: You try to get the string [play_btn] early.");
    EXPECT_EQ(LocalizationManager::GetString("play_btn", "Play?"), "Play?");
    EXPECT_TRUE(h.log().ContainsExact(
        "LocalizationManager: You try to get the string [play_btn] early. Resources are still being "
        "analyzed. "
        "Everything should be ready during the transition from the initialization scene."));

    LocalizationText table;
    table.data = Entries({{"a", "first"}, {"empty", ""}, {"a", "second"}});
    // Hands the table over directly, without a loader, so the lookups below depend on these three
    // entries alone.
    LocalizationManager::set_localization_text(table);
    // Of two entries with the same key the first one counts.
    EXPECT_EQ(LocalizationManager::GetString("a", "default"), "first");
    EXPECT_EQ(LocalizationManager::GetString("A", "default"), "default");  // keys are case-sensitive
    // An empty text in the table is a found text, so the default does not replace it.
    EXPECT_EQ(LocalizationManager::GetString("empty", "default"), "");
    // A missing key asked for without a default gives "####" and logs no error; the count before
    // and after shows it. With an empty default the same key gives "####" and an error.
    const std::size_t errors = h.log().CountOfType(eng::LogType::Error);
    EXPECT_EQ(LocalizationManager::GetString("missing"), "####");
    EXPECT_EQ(h.log().CountOfType(eng::LogType::Error), errors);
    h.ExpectError("does not exist");
    EXPECT_EQ(LocalizationManager::GetString("missing", ""), "####");
    EXPECT_TRUE(h.log().ContainsExact("LocalizationManager: Text with key 'missing'  does not exist ."));
}

TEST_F(LanguageTextTest, ASwitchBringsTheOtherLanguagesClipsAndTexts) {
    StartWith(R"({"locale_text_format": "JsonSingleRoot", "available_languages": ["English", "Russian"]})");
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), L::English);
    // The packed table's wording, which differs from the one in kEnglishJson.
    EXPECT_EQ(LocalizationManager::GetString("quit_dialogue"), "Do you want to quit ?");
    EXPECT_EQ(Label(), "Play");

    // The packed table is in use when the call returns, so no frame is stepped before the checks.
    Languages::SetLanguage(L::Russian);
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), L::Russian);
    EXPECT_EQ(LocalizationManager::GetString("quit_dialogue"), "Вы хотите выйти?");
    EXPECT_EQ(Label(), "Играть");
    // Clips follow the language too: the same clip name now leads to the Russian folder.
    EXPECT_EQ(LocalizationManager::GetSound("qv-1")->Path(), "Sounds/MultiLanguage/Russian/qv-1");

    // A disabled label misses the change and catches up when enabled again.
    eng::GameObject* label = h.Find("Label");
    label->SetActive(false);
    Languages::SetLanguage(L::English);
    // Read through the component and not through Label(), to look at the very object that was
    // disabled.
    EXPECT_EQ(label->GetComponent<eng::Text>()->text, "Играть");
    label->SetActive(true);
    EXPECT_EQ(label->GetComponent<eng::Text>()->text, "Play");

    // The obsolete alias form: the key is the alias's name.
    eng::GameObject* old = eng::GameObject::Create("Old");
    // LanguageText is added alone, and the Text read below is there as well, so the component
    // brings its own.
    old->AddComponent<LanguageText>();
    EXPECT_EQ(old->GetComponent<eng::Text>()->text, "Play");
}

TEST_F(LanguageTextTest, AMissingOrMalformedTextFallsBackToTheMainLanguagesTable) {
    // The path is the common start "LanguageText/Text" followed by the language's name in lower
    // case. The override has to come before StartWith, which loads the table.
    h.engine().Assets().Override("LanguageText/Textrussian", R"({"data": [{"key": "play_btn", )");
    h.ExpectError(
        "LoadableLangText: the packed text LanguageText/Textrussian is not a JsonSingleRoot text table: the "
        "text is not valid JSON");
    StartWith(
        R"({"locale_text_format": "JsonSingleRoot", "available_languages": ["English", "Russian", "German"]})",
        "Russian");
    // The chosen language stays Russian while its texts come from the English table, so
    // GetLanguage and loaded_text_lang differ here.
    EXPECT_EQ(Languages::GetLanguage(), L::Russian);
    EXPECT_TRUE(h.log().ContainsExact("LocalizationManager: Text file for Russian not found !"));
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), L::English);
    EXPECT_EQ(Label(), "Play");

    // No file at all: the same fallback (English is loaded already, so nothing more is asked for).
    Languages::SetLanguage(L::German);
    EXPECT_TRUE(h.log().ContainsExact("LocalizationManager: Text file for German not found !"));
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), L::English);
    // A clip found in the folder without a language, which a language lacking a text file can
    // still use.
    EXPECT_EQ(LocalizationManager::GetSound("knopka")->Path(), "Sounds/NonLanguage/knopka");
}

TEST_F(LanguageTextTest, TheMainLanguagesOwnFailureOnlyWarnsAndAnUnsupportedFormIsRefused) {
    // XML in a game set to JSON: the form comes from the settings and is not guessed from the
    // content.
    h.engine().Assets().Override("LanguageText/Textenglish", "<LocalizationText/>");
    h.ExpectError("is not a JsonSingleRoot text table");
    StartWith(R"({"locale_text_format": "JsonSingleRoot"})");
    EXPECT_EQ(h.log().Count("Text file for English not found !"), 1u);
    // The main language has no other table to fall back to, so there is none at all.
    EXPECT_EQ(LocalizationManager::localization_text(), nullptr);

    h.ExpectError("LoadableLangText: are not supported text format Obsolete");
    // Built by hand with a form that the loader does not take. Its handler is the real one, so a
    // result passed on by mistake would log a second "not found" warning.
    auto loader = std::make_shared<LoadableLangText>(PathInfo{"LanguageText/Text", ""}, TextFormat::Obsolete,
                                                     &LocalizationManager::ResultLoadTextHandler, L::English);
    EXPECT_EQ(loader->identifier(), "LanguageText/Textenglish");
    // No instruction means that there is nothing to wait for; the count below, still 1, shows that
    // the handler was not called.
    EXPECT_EQ(loader->GetInstruction(), nullptr);
    EXPECT_EQ(h.log().Count("Text file for English not found !"), 1u);
}

TEST_F(LanguageTextTest, ALaunchSceneQueuesTheTableForTheFirstSceneChange) {
    // StartWith is not used because it starts in scene "A", where the table would load at once.
    h.engine().Assets().Override("ProjectSettings", R"({"locale_text_format": "JsonSingleRoot"})");
    h.DefineScene("InitScene", {{"objects", nlohmann::json::array()}});
    h.Start("InitScene");
    // In the launch scene the start-up leaves its request in the queue, and the table is still
    // missing.
    EXPECT_EQ(LocalizationManager::localization_text(), nullptr);
    ASSERT_TRUE(LoadableQueue::IsResourcesAreWaiting());
    auto queued = LoadableQueue::FindLoadable<LoadableLangText>();
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->identifier(), "LanguageText/Textenglish");

    bool phaseDone = false;
    // The flag goes in as a parameter and not as a capture. A coroutine keeps its parameters, here
    // a reference, while the lambda and its captures are gone once this statement ends. phaseDone
    // itself outlives the coroutine's use of it, as the test waits below.
    CoroutineHandler::Start(
        [](bool& done) -> eng::Co {
            co_yield LoadableQueue::LoadResources([](float) {});
            done = true;
        }(phaseDone),
        false);
    ASSERT_TRUE(h.StepUntil([&] { return phaseDone; }, 30));
    EXPECT_EQ(LocalizationManager::GetString("quit_dialogue"), "Do you want to quit ?");
    EXPECT_FALSE(LoadableQueue::IsResourcesAreWaiting());
}

// Downloads: a real HTTP server on loopback serves the tables.
namespace {

class DownloadedTextTest : public LanguageTextTest {
protected:
    DownloadedTextTest() {
        // The handler runs on the server's own threads, so the counter and the hold flag are
        // atomic. `bodies` is a plain map, so change it while no request is being answered.
        server.server.Get(R"(/texts/Text(\w+)\.json)",
                          [this](const httplib::Request& req, httplib::Response& res) {
                              const std::string lang = req.matches[1];
                              // Counted before the body is looked up, so requests that end in a
                              // 404 count as well.
                              ++hits;
                              if (lang == "russian")
                                  while (holdRussian) server.Hold(0.01);
                              const auto it = bodies.find(lang);
                              if (it == bodies.end()) {
                                  res.status = 404;
                                  return;
                              }
                              res.set_content(it->second, "application/json");
                          });
        // The server speaks plain HTTP on loopback, which the web settings have to allow before
        // the first request.
        eng::Web().settings.allowLoopbackHttp = true;
    }

    // The prefix is a web address, which is what makes the loader download instead of reading a
    // packed file. It adds the language and the extension: ".../texts/Text" becomes
    // ".../texts/Textrussian.json".
    std::string Settings() const {
        return R"({"locale_text_format": "JsonSingleRoot", "available_languages": ["English", "Russian"],
                   "localized_text_path": {"prefix": ")" +
               server.Url("/texts/Text") + R"(", "postfix": ""}})";
    }
    // Steps frames, letting the web worker finish between them, until `done` or the budget runs out.
    bool StepUntilWith(const std::function<bool()>& done, int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            // Waiting for the worker, at most 5 seconds a frame, ties the budget to the number of
            // frames and not to how quickly the server answers.
            eng::Web().WaitForWorker(5.0);
            h.Step();
        }
        // Checked once more, because the last frame may be the one that finished it.
        return done();
    }
    // The file name is "Text", the language, the app's version and ".t", as in
    // "Textenglish1.0.0.t". Nothing comes back when there is no such file.
    std::optional<std::string> Cached(const std::string& name) {
        return eng::Cache().ReadText("CachedText/" + name);
    }

    std::map<std::string, std::string> bodies = {{"english", kEnglishJson}, {"russian", kRussianJson}};
    std::atomic<int> hits{0};
    std::atomic<bool> holdRussian{false};
    // Last, so that it stops before what its handler reads is gone.
    eng::testing::LoopbackServer server;
};

}  // namespace

TEST_F(DownloadedTextTest, ADownloadIsUsedThenCachedAndTheCacheServesTheSameVersion) {
    h.engine().Assets().Override("ProjectSettings", Settings());
    // This loader is built just to ask it about its address; it is not started, so it needs no
    // handler and adds no hit.
    EXPECT_TRUE(std::make_shared<LoadableLangText>(QuilloSettings::settings().localized_text_path,
                                                   TextFormat::JsonSingleRoot, nullptr, L::English)
                    ->IsWebAddress());
    StartWith(Settings());
    ASSERT_TRUE(StepUntilWith([] { return LocalizationManager::localization_text() != nullptr; }));
    // The wording of kEnglishJson, so the table came from the server and not from the packed file.
    EXPECT_EQ(LocalizationManager::GetString("quit_dialogue"), "Quit?");
    EXPECT_EQ(hits, 1);
    // Written the frame after it was used.
    EXPECT_FALSE(Cached("Textenglish1.0.0.t"));
    h.Step();
    EXPECT_EQ(Cached("Textenglish1.0.0.t"), kEnglishJson);

    // A later request for the same text and version reads the cache without asking the server.
    LocalizationManager::set_localization_text(std::nullopt);
    LocalizationManager::InitLanguageText(L::English);
    // A few frames are enough, as no server is involved; the hit count stays at 1.
    ASSERT_TRUE(StepUntilWith([] { return LocalizationManager::localization_text() != nullptr; }, 5));
    EXPECT_EQ(hits, 1);

    // Another version of the app looks for its own copy.
    h.engine().App().facts.version = "1.0.1";
    LocalizationManager::set_localization_text(std::nullopt);
    LocalizationManager::InitLanguageText(L::English);
    ASSERT_TRUE(StepUntilWith([] { return LocalizationManager::localization_text() != nullptr; }));
    EXPECT_EQ(hits, 2);
    h.Step();
    EXPECT_TRUE(Cached("Textenglish1.0.1.t"));
}

TEST_F(DownloadedTextTest, ABrokenCacheIsReplacedAndABrokenDownloadIsNeverCached) {
    ASSERT_TRUE(std::filesystem::create_directories(cacheDir() / "CachedText"));
    // WriteFileAtomically returns the reason for a failure, so an empty text means that the file
    // was written.
    ASSERT_TRUE(
        eng::WriteFileAtomically(cacheDir() / "CachedText" / "Textenglish1.0.0.t", "{not json").empty());
    // Served as an ordinary answer with the usual content type, so the download itself succeeds
    // and the refusal comes from parsing.
    bodies["russian"] = "<html>maintenance</html>";
    h.ExpectError("the download from " + server.Url("/texts/Textrussian.json") +
                  " is not a JsonSingleRoot text table");
    StartWith(Settings());
    ASSERT_TRUE(StepUntilWith([] { return LocalizationManager::localization_text() != nullptr; }));
    EXPECT_TRUE(h.log().Contains(
        "LoadableLangText: the cached text CachedText/Textenglish1.0.0.t is not a JsonSingleRoot"));
    // The broken cached text cost one request, and the good answer then replaced the file.
    EXPECT_EQ(hits, 1);
    h.Step();
    EXPECT_EQ(Cached("Textenglish1.0.0.t"), kEnglishJson);

    // The broken Russian page is reported, not stored; the English table stays in use.
    Languages::SetLanguage(L::Russian);
    // Waits for the log line, because the table gives no sign here: the English one was loaded
    // before and stays.
    ASSERT_TRUE(StepUntilWith([&] { return h.log().Contains("Text file for Russian not found !"); }));
    // A good text is written the frame after it is used, so two frames pass before the file's
    // absence counts.
    h.Step(2);
    EXPECT_FALSE(Cached("Textrussian1.0.0.t"));
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), L::English);

    // A missing page likewise (for the main language: only the warning).
    bodies.erase("english");
    h.ExpectError("LoadableLangText: could not download " + server.Url("/texts/Textenglish.json"));
    // With the old version the good copy stored above would be read and the missing page not asked
    // for.
    h.engine().App().facts.version = "2.0";
    LocalizationManager::set_localization_text(std::nullopt);
    LocalizationManager::InitLanguageText(L::English);
    ASSERT_TRUE(StepUntilWith([&] { return h.log().Contains("Text file for English not found !"); }));
    h.Step(2);
    EXPECT_FALSE(Cached("Textenglish2.0.t"));
    // The table was cleared above and the main language has no fallback, so none is in use.
    EXPECT_EQ(LocalizationManager::localization_text(), nullptr);
}

TEST_F(DownloadedTextTest, ATableThatArrivesAfterTheLanguageChangedBackIsNotUsed) {
    StartWith(Settings());
    ASSERT_TRUE(StepUntilWith([] { return LocalizationManager::loaded_text_lang() == L::English; }));
    // Set before the switch, so that the Russian answer cannot arrive before the language is back
    // to English.
    holdRussian = true;
    Languages::SetLanguage(L::Russian);
    Languages::SetLanguage(L::English);  // its table is loaded: nothing to ask for
    holdRussian = false;
    // The log line is the sign that the late table came and was turned away; checking earlier
    // would pass without it having arrived.
    ASSERT_TRUE(StepUntilWith(
        [&] { return h.log().Contains("Text file for Russian came after the language changed"); }));
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), L::English);
    EXPECT_EQ(LocalizationManager::GetString("play_btn"), "Play");
    EXPECT_EQ(Label(), "Play");
}
