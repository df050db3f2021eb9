/*
 * Checks the stored settings on three levels: the map in memory as the engine serves it, the
 * moment within a frame when a save happens, and the file kept on disk. A set or delete changes
 * memory, a save hands the whole map to the backend, and a reload or a newly opened instance reads
 * it back. The first tests count saves on the harness's stored copy, the later ones use a
 * temporary folder. Expected errors are announced before the step that logs them, and an instance
 * has to be destroyed before another can write in its folder.
 */
#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "engine/prefs/Prefs.h"
#include "support/EngineTest.h"

namespace {

using eng::FilePrefsBackend;
using eng::kKeptCorruptCopies;
using eng::PrefMap;
using eng::Prefs;
using eng::testing::ReadFileBytes;
using eng::testing::TempDir;
using eng::testing::WriteFileBytes;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// Keys the game really uses: separators and a Cyrillic name.
const char* const kKeys[] = {"coins", "Level:Cafe_1", "age_group", "Имя:лес_2", "with space", ""};

// Reaches the settings through the running engine, so the tests see the same object that game code
// gets, while h.storedPrefs() shows what a save has handed over.
class PrefsApiTest : public EngineTest {
protected:
    Prefs& prefs() { return h.engine().Settings(); }
};

TEST_F(PrefsApiTest, ValuesReadBackByKeyAndReachTheBackendOnlyOnSave) {
    // Gives the keys different values in order, so one key overwriting another would show. "coins"
    // comes first and gets 1, the value expected again after the reload below.
    int n = 0;
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(prefs().HasKey(key));
        // The default 7 cannot be mistaken for a stored value: the six keys get 1 to 6.
        EXPECT_EQ(prefs().GetInt(key, 7), 7);
        prefs().SetInt(key, ++n);
        EXPECT_TRUE(prefs().HasKey(key));
        EXPECT_EQ(prefs().GetInt(key, 7), n);
    }
    prefs().SetFloat("volume", 0.25f);
    prefs().SetString("language", "Русский");
    EXPECT_FLOAT_EQ(prefs().GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs().GetString("language"), "Русский");
    EXPECT_EQ(prefs().GetString("missing", "dflt"), "dflt");

    EXPECT_TRUE(h.storedPrefs().stored.empty()) << "a write must wait for a save";
    ASSERT_TRUE(prefs().Save());
    EXPECT_EQ(h.storedPrefs().saves, 1);
    // A save hands over the whole map, not just the keys changed since the last one.
    EXPECT_EQ(h.storedPrefs().stored, prefs().Values());

    // Unsaved changes are dropped by a reload; saved ones come back.
    prefs().SetInt("coins", 999);
    // Replaces the map in memory with the stored one, so "coins" goes from 999 back to 1.
    prefs().Reload();
    EXPECT_EQ(prefs().GetInt("coins"), 1);
    EXPECT_EQ(prefs().GetString("language"), "Русский");
}

// A quit right after a save (the quit notice's save, then the engine's own) writes once: every write
// of the file costs two flushes to disk. Any change, and the first save of a run, write.
TEST_F(PrefsApiTest, ASaveWithNothingChangedSinceTheLastOneWritesNothing) {
    // The counts below are relative to this one, so the test does not depend on saves made while
    // the harness started.
    const int start = h.storedPrefs().saves;
    ASSERT_TRUE(prefs().Save());
    EXPECT_EQ(h.storedPrefs().saves, start + 1) << "the first save of a run writes";
    ASSERT_TRUE(prefs().Save());
    EXPECT_EQ(h.storedPrefs().saves, start + 1);
    prefs().DeleteKey("missing");  // no change
    ASSERT_TRUE(prefs().Save());
    EXPECT_EQ(h.storedPrefs().saves, start + 1);
    // The order matters, as the changes share one store: "coins" is set before it is deleted, and
    // DeleteAll still finds "volume" and "age". A reload counts as a change too.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { prefs().SetInt("coins", 3); }, [&] { prefs().SetFloat("volume", 1); },
             [&] { prefs().SetString("age", "5+"); }, [&] { prefs().DeleteKey("coins"); },
             [&] { prefs().DeleteAll(); }, [&] { prefs().Reload(); }}) {
        // Two saves follow the change and the count may rise by one: the first has to write, the
        // second has to find nothing new.
        const int before = h.storedPrefs().saves;
        change();
        ASSERT_TRUE(prefs().Save());
        ASSERT_TRUE(prefs().Save());
        EXPECT_EQ(h.storedPrefs().saves, before + 1);
    }
}

TEST_F(PrefsApiTest, AKeyStoredUnderAnotherTypeReadsAsTheCallersDefault) {
    prefs().SetInt("k", 3);
    // The int 3 is not converted to 3.0; a type mismatch reads like a missing key and gives 1.5.
    EXPECT_FLOAT_EQ(prefs().GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(prefs().GetString("k", "d"), "d");
    // HasKey looks at the key alone, so it can be true while a getter of another type returns its
    // default.
    EXPECT_TRUE(prefs().HasKey("k"));

    // A set under another type replaces the value and its type.
    prefs().SetString("k", "three");
    EXPECT_EQ(prefs().GetInt("k", -1), -1);
    EXPECT_EQ(prefs().GetString("k"), "three");
    prefs().SetFloat("k", 2.5f);
    EXPECT_EQ(prefs().GetString("k", "d"), "d");
    EXPECT_FLOAT_EQ(prefs().GetFloat("k"), 2.5f);
}

TEST_F(PrefsApiTest, DeleteKeyAndDeleteAllReachTheBackendAtTheNextSave) {
    prefs().SetInt("a", 1);
    prefs().SetInt("b:c", 2);
    prefs().SetString("Ё_d", "x");
    prefs().Save();

    prefs().DeleteKey("a");
    prefs().DeleteKey("never there");
    EXPECT_FALSE(prefs().HasKey("a"));
    EXPECT_EQ(prefs().GetInt("a", 5), 5);
    // The delete has so far touched memory alone; the backend keeps "a" until the save on the next
    // line.
    EXPECT_EQ(h.storedPrefs().stored.count("a"), 1u);
    prefs().Save();
    EXPECT_EQ(h.storedPrefs().stored, (PrefMap{{"b:c", 2}, {"Ё_d", std::string("x")}}));

    prefs().DeleteAll();
    EXPECT_FALSE(prefs().HasKey("b:c"));
    prefs().Save();
    EXPECT_TRUE(h.storedPrefs().stored.empty());
}

TEST_F(PrefsApiTest, ANonFiniteFloatIsRefusedAndTheOldValueKept) {
    // The file has no way to hold these; storing one would make the whole file unreadable later.
    h.ExpectError("cannot hold a value that is not finite");
    // A finite value goes in first, so there is something to keep when NaN and infinity are
    // refused.
    prefs().SetFloat("speed", 1.5f);
    prefs().SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    prefs().SetFloat("speed", std::numeric_limits<float>::infinity());
    // The refusal must not create the key either, which is why a name not used before is tried.
    prefs().SetFloat("fresh", -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(prefs().GetFloat("speed"), 1.5f);
    EXPECT_FALSE(prefs().HasKey("fresh"));
    // One error for each refused set: two on "speed" and one on "fresh".
    EXPECT_EQ(h.log().Count("cannot hold a value that is not finite"), 3u);
}

// Asks for a save several times in its Update and LateUpdate, and notes how many saves the backend
// had seen by then.
class SaveAsker : public eng::Component {
public:
    void Update() override { Ask(); }
    void LateUpdate() override { Ask(); }
    void Ask() {
        auto& e = eng::Engine::Current();
        // Writes a new value in each frame, since a save with nothing changed writes nothing and
        // the backend's count would then not show the frame's save.
        e.Settings().SetInt("frame", static_cast<int>(e.Time().FrameCount()));
        for (int i = 0; i < 3; ++i) e.Settings().RequestSave();
        // Read after the requests, so a RequestSave that wrote at once would show up here as 1
        // instead of 0. The cast is unchecked and relies on the engine running on the memory
        // backend.
        seen.push_back(static_cast<eng::MemoryPrefsBackend&>(e.Settings().Backend()).saves);
    }
    // Gets one entry per Ask, so two per frame: first from Update, then from LateUpdate.
    std::vector<int> seen;
};

class PrefsFrameTest : public EngineTest {
protected:
    // Registers the component under the name that the scene below uses in its "type" fields; the
    // scene could not build it otherwise.
    PrefsFrameTest() : EngineTest({.setup = [](eng::Engine& e) { e.Types().Add<SaveAsker>("SaveAsker"); }}) {}
};

TEST_F(PrefsFrameTest, ManyRequestsInAFrameGiveOneSaveAtTheEndOfThatFrame) {
    // Two objects ask three times in both Update and LateUpdate, so one frame makes 2 * 2 * 3 = 12
    // requests for a single save.
    h.DefineScene("S", {{"objects",
                         {{{"name", "a"}, {"components", {{{"type", "SaveAsker"}}}}},
                          {{"name", "b"}, {"components", {{{"type", "SaveAsker"}}}}}}}});
    h.Start("S");
    h.Step();
    auto* asker = h.Find("a")->GetComponent<SaveAsker>();
    ASSERT_NE(asker, nullptr);
    EXPECT_THAT(asker->seen, ::testing::ElementsAre(0, 0)) << "no save while the frame runs";
    EXPECT_EQ(h.storedPrefs().saves, 1);
    EXPECT_TRUE(h.storedPrefs().stored.count("frame"));

    h.Step(3);
    // Three more frames with requests add one save each: 1 + 3 = 4.
    EXPECT_EQ(h.storedPrefs().saves, 4);

    // Without a request a frame saves nothing.
    h.Find("a")->SetActive(false);
    // With both askers inactive there is neither a request nor a new "frame" value, so five frames
    // leave the count at 4.
    h.Find("b")->SetActive(false);
    h.Step(5);
    EXPECT_EQ(h.storedPrefs().saves, 4);
    EXPECT_FALSE(h.engine().Settings().SaveRequested());
}

TEST_F(PrefsFrameTest, GoingToTheBackgroundAndQuittingSave) {
    h.Step();
    // Gives the pause something to write; an unsaved change is what the background save has to
    // rescue.
    h.engine().Settings().SetInt("coins", 12);
    h.engine().App().PostPause(true);
    EXPECT_EQ(h.storedPrefs().saves, 0) << "the notice waits for the frame";
    h.Step();
    EXPECT_EQ(h.storedPrefs().saves, 1);
    EXPECT_EQ(std::get<int>(h.storedPrefs().stored.at("coins")), 12);

    // Coming back to the foreground is no reason to write.
    h.engine().App().PostPause(false);
    h.Step();
    EXPECT_EQ(h.storedPrefs().saves, 1);

    // A new value is needed here, because the 12 is already stored and a quit without changes
    // might not write. The count then goes from 1 to 2, however many saves the quit asks for.
    h.engine().Settings().SetInt("coins", 13);
    h.engine().App().RequestQuit();
    h.Step();
    EXPECT_EQ(h.storedPrefs().saves, 2);
    EXPECT_EQ(std::get<int>(h.storedPrefs().stored.at("coins")), 13);
}

// File backend tests run inside the harness for its log capture.
class FilePrefsTest : public EngineTest {
protected:
    // Stands for a start of the game: the file is read and its problems are logged by the time
    // this returns. The Prefs owns its backend, so destroying it gives up the folder. A call whose
    // result is dropped is a start and an exit in one statement.
    std::unique_ptr<Prefs> Open(const fs::path& file) {
        return std::make_unique<Prefs>(std::make_unique<FilePrefsBackend>(file));
    }
    // The names of the temporary files beside "prefs.json".
    std::vector<std::string> TempFiles() const {
        // The match is on the start of the name, so it finds both the plain "prefs.json.tmp" and
        // names with a suffix such as "prefs.json.tmp.Ab3dEf".
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename().string().rfind("prefs.json.tmp", 0) == 0)
                names.push_back(e.path().filename());
        return names;
    }
    TempDir dir;
};

TEST_F(FilePrefsTest, ValuesSurviveAFileRoundTripExactly) {
    const fs::path file = dir / "nested/deeper/prefs.json";  // the folders do not exist yet
    auto prefs = Open(file);
    EXPECT_TRUE(prefs->Values().empty());
    // The two ends of the int range catch a reader or writer that goes through a narrower type or
    // loses the sign.
    prefs->SetInt("max", INT_MAX);
    prefs->SetInt("min", INT_MIN);
    prefs->SetInt("Level:Cafe_1", 0);
    // 0.1 has no exact binary form, so the file must hold enough digits to give back the very same
    // float. The check below therefore uses EXPECT_EQ and not EXPECT_FLOAT_EQ, which allows a
    // small difference.
    prefs->SetFloat("tenth", 0.1f);
    prefs->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    prefs->SetFloat("big", -std::numeric_limits<float>::max());
    // Mixes what a JSON string must escape (quotes, newline, tab, backslash) with Cyrillic and a
    // four-byte UTF-8 character.
    prefs->SetString("Имя_игрока", "Маша \"Ёж\"\n\t\\ 😀");
    prefs->SetString("empty", "");
    ASSERT_TRUE(prefs->Save());
    EXPECT_FALSE(fs::exists(dir / "nested/deeper/prefs.json.tmp"));
    // Owner read and write and nothing else: a bit for group or others would fail the comparison.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The first instance is still open, so this one is a second instance on the folder, which may
    // read but not write.
    auto again = Open(file);
    EXPECT_EQ(again->Values(), prefs->Values());
    EXPECT_EQ(again->GetFloat("tenth"), 0.1f);
    EXPECT_EQ(again->GetString("Имя_игрока"), "Маша \"Ёж\"\n\t\\ 😀");
}

TEST_F(FilePrefsTest, ACorruptFileIsSetAsideLoggedAndReplacedByTheNextSave) {
    const std::string good = eng::SerializePrefs({{"coins", 5}, {"volume", 0.5f}});
    const struct {
        const char* name;
        // A std::string and not a char pointer, because the garbage case starts with a zero byte,
        // where a C string would end.
        std::string text;
    } cases[] = {
        {"garbage", std::string("\x00\xff\xfe garbage \x01", 14)},
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not an object", "[1, 2]"},
        {"values missing", R"({"format": 1})"},
        {"unknown format", R"({"format": 2, "values": {}})"},
        {"trailing comma", R"({"format": 1, "values": {"coins": {"int": 5},}})"},
    };
    h.ExpectError("is corrupt; kept as");
    const fs::path file = dir / "prefs.json";
    const fs::path aside = dir / "prefs.json.corrupt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(file, c.text);
        // Drops the messages of the previous case, so that the count of 1 belongs to this one.
        h.log().Clear();
        auto prefs = Open(file);
        // Empty, although the previous round saved "coins": that file was overwritten before any
        // start read it, so no last good copy exists to fall back on.
        EXPECT_TRUE(prefs->Values().empty());
        EXPECT_EQ(h.log().Count("is corrupt; kept as " + aside.string()), 1u) << h.log().Dump();
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadFileBytes(aside), c.text) << "the broken file is kept as it was";

        // The broken file has been moved away, so this save creates a new one holding just this
        // key.
        prefs->SetInt("coins", 1);
        ASSERT_TRUE(prefs->Save());
        EXPECT_EQ(eng::ParsePrefsText(ReadFileBytes(file)), (PrefMap{{"coins", 1}}));
    }
}

// A hand edit or an older writer once cost every finished game, the coins and the age for one value.
TEST_F(FilePrefsTest, AValueOfAnUnexpectedFormCostsOnlyItsKeyLoggedByName) {
    const struct {
        const char* name;
        // Raw JSON that is pasted in unchanged as the value of "odd"; the case "bare value" gives
        // "odd": 5, without the object that names a kind.
        const char* value;
    } cases[] = {
        {"text under int", R"({"int": "5"})"},
        {"float under text", R"({"text": 0.5})"},
        {"unknown kind", R"({"long": 5})"},
        {"two kinds", R"({"int": 5, "text": "5"})"},
        {"bare value", "5"},
        {"exponent under int", R"({"int": 1e3})"},
        {"point under int", R"({"int": 40.0})"},
        {"fraction under int", R"({"int": 1.5})"},
        {"int above range", R"({"int": 2147483648})"},
        {"int below range", R"({"int": -2147483649})"},
        {"coins beyond 32 bits", R"({"int": 18446744073709551615})"},
        {"float out of range", R"({"float": 1e300})"},
    };
    const fs::path file = dir / "prefs.json";
    h.ExpectError("is not one the game stores; that key starts from its default");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd value sits between two good ones, so the test sees that reading goes on after it
        // and that what came before is kept.
        const std::string text = std::string(R"({"format": 1, "values": {"Level:Cafe_1": {"int": 1}, "odd": )") +
                                 c.value + R"(, "age": {"text": "5+"}}})";
        WriteFileBytes(file, text);
        h.log().Clear();
        auto prefs = Open(file);
        EXPECT_EQ(prefs->Values(), (PrefMap{{"Level:Cafe_1", 1}, {"age", std::string("5+")}}));
        EXPECT_EQ(h.log().Count("Stored settings: the value of \"odd\" in " + file.string() +
                                " is not one the game stores; that key starts from its default"),
                  1u)
            << h.log().Dump();
        // The text is valid as a whole, so it is not treated as corrupt: no move, no rewrite, one
        // key lost.
        EXPECT_EQ(ReadFileBytes(file), text) << "the file stays where it is";
        EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
    }
}

// Writing the copy costs two flushes to disk at every start; one that already holds the file stays.
TEST_F(FilePrefsTest, ALastGoodCopyThatAlreadyHoldsTheFileIsNotWrittenAgain) {
    const fs::path file = dir / "prefs.json";
    const fs::path backup = dir / "prefs.json.bak";
    // Tells a rewritten copy from an untouched one even when the bytes are equal: replacing a file
    // through a temporary one gives the name a new inode number. A missing copy gives 0.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(backup.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // The first round creates the copy, the second has to replace it because the file has changed
    // from 1 to 2.
    for (int coins : {1, 2}) {
        SCOPED_TRACE(coins);
        {
            // The inner scope closes this writer before the next start, which would otherwise be a
            // second instance and write nothing, the copy included.
            auto prefs = Open(file);
            prefs->SetInt("coins", coins);
            ASSERT_TRUE(prefs->Save());
        }
        Open(file);
        EXPECT_EQ(ReadFileBytes(backup), ReadFileBytes(file)) << "a changed file replaces the copy";
        const auto kept = inode();
        // Reads the same bytes again, so the copy already matches and must keep its inode.
        Open(file);
        EXPECT_EQ(inode(), kept) << "the copy was written again";
    }
}

TEST_F(FilePrefsTest, AnUnreadableFileFallsBackToTheLastFileReadWhole) {
    const fs::path file = dir / "prefs.json";
    const fs::path backup = dir / "prefs.json.bak";
    {
        auto prefs = Open(file);
        EXPECT_FALSE(fs::exists(backup)) << "nothing read yet";
        prefs->SetInt("coins", 40);
        prefs->SetString("age", "2+");
        ASSERT_TRUE(prefs->Save());
    }
    // Holds "coins" 40 and is the text that the copy is compared with from here on.
    const std::string good = ReadFileBytes(file);
    {
        auto prefs = Open(file);  // a good read keeps the copy
        EXPECT_EQ(ReadFileBytes(backup), good);
        EXPECT_TRUE(TempFiles().empty()) << "replaced through a temporary file";
        // The 41 reaches the file but not the copy, since the copy is made when a start reads the
        // file and this file is overwritten below before that happens.
        prefs->SetInt("coins", 41);
        ASSERT_TRUE(prefs->Save());
    }
    // A file with an unreadable value is not read whole: the copy stays the older, whole one.
    WriteFileBytes(file, R"({"format": 1, "values": {"coins": {"int": 1e3}}})");
    h.ExpectError("is not one the game stores");
    // Loads without the bad key and logs it, but must not refresh the copy: a partly read file
    // would replace 40 with nothing.
    Open(file);
    EXPECT_EQ(ReadFileBytes(backup), good);

    h.ExpectError("is corrupt; kept as");
    // Three ways to be unreadable: a syntax error, a file cut in half and an empty one.
    for (const std::string& broken : {std::string(R"({"format": 1, "values": {"coins": {"int": 5},}})"),
                                     good.substr(0, good.size() / 2), std::string()}) {
        SCOPED_TRACE(broken);
        WriteFileBytes(file, broken);
        h.log().Clear();
        auto prefs = Open(file);
        // The copy's 40 and not the later 41: the fallback goes back to the last file that a start
        // read whole.
        EXPECT_EQ(prefs->Values(), (PrefMap{{"coins", 40}, {"age", std::string("2+")}}));
        EXPECT_TRUE(h.log().Contains("is corrupt; kept as " + (dir / "prefs.json.corrupt").string() +
                                     " and starting from the last good copy " + backup.string()))
            << h.log().Dump();
        EXPECT_EQ(ReadFileBytes(backup), good);
        ASSERT_TRUE(prefs->Save());  // progress is back in the file
        EXPECT_EQ(eng::ParsePrefsText(ReadFileBytes(file)), prefs->Values());
    }

    // A broken copy as well: defaults, with both said.
    WriteFileBytes(file, "broken");
    WriteFileBytes(backup, "broken too");
    h.ExpectError("cannot be read either");
    h.log().Clear();
    // The temporary Prefs lives until the end of this statement, so reading its Values() here is
    // valid.
    EXPECT_TRUE(Open(file)->Values().empty());
    EXPECT_TRUE(h.log().Contains("and starting with defaults")) << h.log().Dump();
}

TEST_F(FilePrefsTest, EdgeValuesThatAreValidStillLoad) {
    const fs::path file = dir / "prefs.json";
    // Covers the exact ends of the int range, a whole number under "float", an empty text, and an
    // extra top-level member that the reader has to pass over.
    WriteFileBytes(file, R"({"format": 1, "values": {"a": {"int": -2147483648}, "b": {"int": 2147483647},
        "c": {"float": 3}, "d": {"float": -1e-300}, "e": {"text": ""}}, "later": "ignored"})");
    auto prefs = Open(file);
    EXPECT_EQ(prefs->GetInt("a"), INT_MIN);
    EXPECT_EQ(prefs->GetInt("b"), INT_MAX);
    EXPECT_EQ(prefs->GetFloat("c"), 3.0f);
    // The default of 1 separates the two outcomes: a refused value would read as 1, while a
    // rounded one compares equal to 0.
    EXPECT_EQ(prefs->GetFloat("d", 1), 0.0f);  // below the float range rounds to zero
    EXPECT_TRUE(prefs->HasKey("e"));
}

TEST_F(FilePrefsTest, LeftoverTempFilesAreIgnoredAndRemoved) {
    const fs::path file = dir / "prefs.json";
    WriteFileBytes(file, eng::SerializePrefs({{"coins", 5}}));
    // What a crash between writing a temporary file and renaming it leaves behind (the older single
    // name too).
    WriteFileBytes(dir / "prefs.json.tmp", eng::SerializePrefs({{"coins", 6}}).substr(0, 20));
    // This leftover is complete and newer, yet the 5 of the real file must win: a temporary file
    // counts for nothing until it has been renamed.
    WriteFileBytes(dir / "prefs.json.tmp.Ab3dEf", eng::SerializePrefs({{"coins", 6}}));
    auto prefs = Open(file);
    EXPECT_EQ(prefs->GetInt("coins"), 5);
    EXPECT_THAT(TempFiles(), IsEmpty());
    prefs->SetInt("coins", 7);
    ASSERT_TRUE(prefs->Save());
    EXPECT_THAT(TempFiles(), IsEmpty());
    prefs.reset();
    EXPECT_EQ(Open(file)->GetInt("coins"), 7);
}

TEST_F(FilePrefsTest, AnUnusablePathIsLoggedAndTheValuesStayInMemory) {
    // A folder where the file should be: it cannot be read, set aside or replaced.
    const fs::path file = dir / "prefs.json";
    // The subfolder makes the folder non-empty and also serves as the witness that nothing in it
    // was moved or deleted.
    fs::create_directories(file / "inside");
    h.ExpectError("Stored settings: cannot read " + file.string());
    h.ExpectError("Stored settings: cannot replace " + file.string());
    auto prefs = Open(file);
    EXPECT_TRUE(prefs->Values().empty());
    EXPECT_TRUE(fs::is_directory(file / "inside")) << "nothing is moved or deleted";
    prefs->SetInt("coins", 3);
    // A failed save reports false and leaves the map alone, so the game can go on with its values.
    EXPECT_FALSE(prefs->Save());
    EXPECT_EQ(prefs->GetInt("coins"), 3);
    EXPECT_THAT(TempFiles(), IsEmpty());

    // A file where the folder should be.
    WriteFileBytes(dir / "blocker", "x");
    // "blocker" is a regular file, so no folder of that name can be made to hold the settings.
    h.ExpectError("Stored settings: cannot make the folder");
    auto blocked = Open(dir / "blocker/prefs.json");
    blocked->SetInt("coins", 3);
    EXPECT_FALSE(blocked->Save());
    EXPECT_EQ(ReadFileBytes(dir / "blocker"), "x");
}

TEST_F(FilePrefsTest, APipeInPlaceOfTheFileDoesNotBlockTheStart) {
    const fs::path file = dir / "prefs.json";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    h.ExpectError("Stored settings: cannot read " + file.string() + " (not a regular file)");
    auto prefs = Open(file);  // opening the pipe to read would wait for a writer for ever
    EXPECT_TRUE(prefs->Values().empty());
    prefs->SetInt("coins", 4);
    // Unlike the folder in the test above, a pipe can be replaced by a rename, so this save
    // succeeds and the next start finds a regular file.
    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(Open(file)->GetInt("coins"), 4);
}

TEST_F(FilePrefsTest, AFileThatCannotBeOpenedIsLeftInPlaceAndNeverWrittenOver) {
    const fs::path file = dir / "prefs.json";
    const std::string old = eng::SerializePrefs({{"coins", 50}});
    WriteFileBytes(file, old);
    fs::permissions(file, fs::perms::none);
    // What goes wrong, as text: root reads any file, so as root this runs in a child that is not.
    const auto attempt = [&]() -> std::string {
        // Each check returns its own text and an empty result means success. Plain strings are
        // used because a gtest failure recorded in a forked child would not reach the parent.
        auto prefs = Open(file);
        if (!h.log().Contains(
                "Stored settings: cannot read " + file.string() +
                " (Permission denied); it is left as it is and this run keeps its settings in memory"))
            return "not logged as unreadable:\n" + h.log().Dump();
        if (!prefs->Values().empty()) return "values were read";
        prefs->SetInt("coins", 1);
        // The settings in the file may be fine: they are not replaced.
        if (prefs->Save()) return "the save wrote over the file";
        if (prefs->GetInt("coins") != 1) return "the value was not kept in memory";
        if (fs::exists(dir / "prefs.json.corrupt")) return "set aside as corrupt";
        if (!TempFiles().empty()) return "a temporary file was left";
        return {};
    };
    h.ExpectError("it is left as it is and this run keeps its settings in memory");
    std::string failure;
    if (::geteuid() != 0) {
        failure = attempt();
    } else {
        // The child must be able to enter and write in the folder after giving up root; otherwise
        // the folder, and not the file's own permissions, would cause the failure.
        fs::permissions(dir.Path(), fs::perms::all);
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const uid_t nobody = 65534;
            // The group ids are changed before the user ids, because a process that has given up
            // root may no longer change its groups.
            std::string text =
                ::setresgid(nobody, nobody, nobody) == 0 && ::setresuid(nobody, nobody, nobody) == 0
                    ? attempt()
                    : "cannot drop root";
            // Success sends nothing, so the parent's text stays empty. The odd "(void)!" quiets
            // the warning about an ignored result.
            if (!text.empty()) (void)!::write(out[1], text.data(), text.size());
            ::_exit(0);
        }
        ::close(out[1]);
        char buffer[4096];
        // Runs until read returns 0, which needs every write end closed: the parent has closed its
        // own above, and the child's goes when it exits.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, n);
        ::close(out[0]);
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(failure, "");
    // Gives the owner access again, without which the test itself could not read the file to
    // compare it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFileBytes(file), old);
}

TEST_F(FilePrefsTest, AFileLargerThanTheCapIsSetAsideUnreadAndNoLargerFileIsWritten) {
    const fs::path file = dir / "prefs.json";
    const std::string valid = eng::SerializePrefs({{"coins", 5}});
    // Valid settings padded with blanks: only the size is wrong.
    const std::string atCap = valid + std::string(eng::kMaxPrefsFileBytes - valid.size(), ' ');
    WriteFileBytes(file, atCap);
    // This start also makes the last good copy, which the oversized file below falls back on.
    EXPECT_EQ(Open(file)->GetInt("coins"), 5) << "a file of exactly the cap is read";

    h.ExpectError(file.string() + " is larger than " + std::to_string(eng::kMaxPrefsFileBytes) +
                  " bytes; kept as " + (dir / "prefs.json.corrupt").string());
    // One blank more gives the cap plus 1, the smallest size that has to be refused.
    WriteFileBytes(file, atCap + " ");
    auto prefs = Open(file);
    EXPECT_EQ(prefs->Values(), (PrefMap{{"coins", 5}})) << "the copy of the file read whole before";
    EXPECT_EQ(fs::file_size(dir / "prefs.json.corrupt"), eng::kMaxPrefsFileBytes + 1);
    // The parser applies the limit by itself as well, not just the backend when it reads the file.
    EXPECT_FALSE(eng::ParsePrefsText(atCap + " "));

    // Values that would make a file the next start sets aside are not saved; the old file stays.
    prefs->SetInt("coins", 6);
    ASSERT_TRUE(prefs->Save());
    h.ExpectError("a settings file may hold; not saved");
    // The text alone is as long as the cap, so with the JSON around it the file would be too
    // large.
    prefs->SetString("huge", std::string(eng::kMaxPrefsFileBytes, 'x'));
    EXPECT_FALSE(prefs->Save());
    EXPECT_EQ(eng::ParsePrefsText(ReadFileBytes(file)), (PrefMap{{"coins", 6}}));
}

TEST_F(FilePrefsTest, AFewNumberedCorruptCopiesAreKeptTheOldestDropped) {
    const fs::path file = dir / "prefs.json";
    h.ExpectError("is corrupt; kept as");
    // Two incidents more than there are places, so the two oldest have to drop out. Were the
    // constant 3, incidents 1 to 5 would leave 5 in ".corrupt", 4 in ".corrupt.1" and 3 in
    // ".corrupt.2".
    for (int incident = 1; incident <= kKeptCorruptCopies + 2; ++incident) {
        WriteFileBytes(file, "broken " + std::to_string(incident));
        Open(file);
    }
    const int last = kKeptCorruptCopies + 2;
    EXPECT_EQ(ReadFileBytes(dir / "prefs.json.corrupt"), "broken " + std::to_string(last));
    for (int n = 1; n < kKeptCorruptCopies; ++n)
        EXPECT_EQ(ReadFileBytes(dir / ("prefs.json.corrupt." + std::to_string(n))),
                  "broken " + std::to_string(last - n));
    // The plain name takes one of the places, so the highest number in use is one below the
    // constant.
    EXPECT_FALSE(fs::exists(dir / ("prefs.json.corrupt." + std::to_string(kKeptCorruptCopies))));

    // A copy that cannot move on (a folder in its way) is not written over: the new file stays.
    fs::remove(dir / ("prefs.json.corrupt." + std::to_string(kKeptCorruptCopies - 1)));
    // A non-empty folder takes the last place, so the copy before it cannot be renamed there and
    // the whole shift has to stop.
    fs::create_directories(dir / ("prefs.json.corrupt." + std::to_string(kKeptCorruptCopies - 1)) / "x");
    h.ExpectError("is corrupt and cannot be set aside");
    WriteFileBytes(file, "broken again");
    Open(file);
    EXPECT_EQ(ReadFileBytes(dir / "prefs.json.corrupt"), "broken " + std::to_string(last));
    // Neither copy has moved. This needs a constant of at least 3: with 2, the folder made above
    // would itself be ".corrupt.1".
    EXPECT_EQ(ReadFileBytes(dir / "prefs.json.corrupt.1"), "broken " + std::to_string(last - 1));
}

TEST_F(FilePrefsTest, ASecondInstanceOnTheFolderReadsButNeverWrites) {
    const fs::path file = dir / "prefs.json";
    // Holds the folder from here until its reset below; while it lives, the others can read but
    // not write.
    auto first = Open(file);
    first->SetInt("coins", 10);
    ASSERT_TRUE(first->Save());

    auto second = Open(file);
    EXPECT_TRUE(h.log().Contains("Stored settings: another instance of the game is using the data folder " +
                                 dir.Path().string() +
                                 "; this one keeps its settings in memory and saves nothing"));
    EXPECT_EQ(second->GetInt("coins"), 10) << "it starts from the first one's settings";
    EXPECT_FALSE(static_cast<FilePrefsBackend&>(second->Backend()).Writable());
    second->SetInt("coins", 99);
    EXPECT_FALSE(second->Save());
    EXPECT_EQ(second->GetInt("coins"), 99) << "kept in memory";
    first->SetInt("coins", 11);
    EXPECT_TRUE(first->Save());
    EXPECT_EQ(eng::ParsePrefsText(ReadFileBytes(file)), (PrefMap{{"coins", 11}}));

    // A corrupt file is not moved while another instance holds the folder.
    WriteFileBytes(file, "broken");
    h.ExpectError("is corrupt; left as it is while another instance uses the folder");
    // A further instance, gone at the end of the statement. It finds the folder held, so it may
    // not move the broken file.
    Open(file);
    EXPECT_EQ(ReadFileBytes(file), "broken");

    // The second takes the folder at its first save after the first has gone.
    WriteFileBytes(file, eng::SerializePrefs({{"coins", 11}}));
    EXPECT_FALSE(second->Save());
    // Destroying the first instance frees the folder. The second notices at its next save, with no
    // need to be opened again.
    first.reset();
    h.log().Clear();
    EXPECT_TRUE(second->Save());
    EXPECT_TRUE(h.log().Contains("Stored settings: the other instance has left the data folder")) << h.log().Dump();
    EXPECT_TRUE(static_cast<FilePrefsBackend&>(second->Backend()).Writable());
    // The second writes its own map as it stands, so its 99 replaces the 11 saved by the first;
    // the two are not merged.
    EXPECT_EQ(eng::ParsePrefsText(ReadFileBytes(file)), (PrefMap{{"coins", 99}}));

    // Once both have gone, the next instance writes.
    WriteFileBytes(file, "broken");
    // Leaves the folder free, so the third may set the broken file aside: the expected message is
    // now "kept as" and no longer "left as it is".
    second.reset();
    h.ExpectError("is corrupt; kept as");
    auto third = Open(file);
    third->SetInt("coins", 12);
    EXPECT_TRUE(third->Save());
}

TEST_F(FilePrefsTest, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
    const fs::path file = dir / "prefs.json";
    const fs::path victim = dir / "victim.txt";
    WriteFileBytes(victim, "keep me");
    auto prefs = Open(file);
    // Planted after the open, because a start removes leftover temporary files and would take the
    // link away before the save.
    fs::create_symlink(victim, dir / "prefs.json.tmp");
    prefs->SetInt("coins", 3);
    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(ReadFileBytes(victim), "keep me");
    // Renaming the link into place would also spare the victim, but the settings file would then
    // be a link to it.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(eng::ParsePrefsText(ReadFileBytes(file)), (PrefMap{{"coins", 3}}));
}

TEST_F(FilePrefsTest, AFileNameWithoutAFolderIsWrittenInTheWorkingFolder) {
    // The working folder belongs to the whole process, so it is put back before the test ends.
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    {
        auto prefs = Open("prefs.json");
        prefs->SetInt("coins", 2);
        EXPECT_TRUE(prefs->Save());
    }
    fs::current_path(before);
    EXPECT_EQ(eng::ParsePrefsText(ReadFileBytes(dir / "prefs.json")), (PrefMap{{"coins", 2}}));
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable, which is not the same as setting it to an empty text.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the text, since the pointer from getenv may no longer be valid once the variable
        // is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Held as a pointer, not copied, so the name must outlive this object; the string literals
    // used below do.
    const char* name_;
    // Empty when the variable was not set, so the destructor removes it instead of leaving an
    // empty one.
    std::optional<std::string> old_;
};

TEST(DefaultDataDirectory, FollowsXdgDataHomeThenHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/home/kid", "/data/xdg/quillo"},
        {nullptr, "/home/kid", "/home/kid/.local/share/quillo"},
        {"", "/home/kid", "/home/kid/.local/share/quillo"},
        {"relative/xdg", "/home/kid", "/home/kid/.local/share/quillo"},  // a relative one is ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Both variables are put back at the end of each round, so no case sees the values of the
        // one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(eng::DefaultDataDirectory("quillo"), fs::path(c.expected));
    }
    // With neither variable set there is no home to build on, and the result falls back to a
    // folder in the working one.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(eng::DefaultDataDirectory("quillo"), fs::current_path() / "quillo");
}

}  // namespace
