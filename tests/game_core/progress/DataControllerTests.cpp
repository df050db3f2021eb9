// The progress store: stored keys byte for byte, events in their order, lists that survive damage,
// and progress that survives a restart on the same data folder.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_core/common/MemberName.h"
#include "game_core/progress/DataController.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

using Info = DataController::LocationInfo;

// Runs the progress store on a fresh game and reads its effects in two ways: the events it raises
// and the keys it leaves in the settings.
class ProgressStore : public GameCoreTest {
protected:
    void SetUp() override {
        for (const char* scene : {"CafeFeeding", "LevelSelection"})
            h.DefineScene(scene, {{"objects", nlohmann::json::array()}});
        StartInSceneA();
    }
    eng::Prefs& prefs() { return h.engine().Settings(); }
    // Only for known locations; for others the store returns null, which must not be dereferenced.
    static Info& Record(LocationType location) { return *DataController::GetLocationInfo(location); }
    // The store as the next run reads it from the same stored settings.
    static void Reload() { DataController::ResetForNewRun(); }

    // The events, in the order raised.
    std::vector<std::string> events;
    // Call it after the preparing steps of a test, so that their events do not appear in the list.
    void Listen() {
        DataController::OnLocationOpened.Add(
            [this](LocationType l) { events.push_back("opened " + Name(l)); });
        DataController::OnLocationClosed.Add(
            [this](LocationType l) { events.push_back("closed " + Name(l)); });
        DataController::OnGameTypeOpened.Add([this](LocationType l, GameType g) {
            // The suffix notes whether the list already held the game at the moment of the event,
            // which reveals if the event comes before or after the change.
            events.push_back("open " + Name(l) + " " + std::to_string(static_cast<int>(g)) +
                             (Record(l).IsGameTypeOpen(g) ? " (listed)" : ""));
        });
        DataController::OnGameTypeFinished.Add([this](LocationType l, GameType g) {
            events.push_back("finish " + Name(l) + " " + std::to_string(static_cast<int>(g)) +
                             (Record(l).IsGameTypeFinished(g) ? " (listed)" : ""));
        });
        DataController::OnGameTypeClosed.Add([this](LocationType l, GameType g) {
            events.push_back("close " + Name(l) + " " + std::to_string(static_cast<int>(g)));
        });
    }
    static std::string Name(LocationType l) { return std::string(Extensions::MemberName(l)); }
    // Every stored progress key with its value as text.
    std::map<std::string, std::string> ProgressKeys() {
        std::map<std::string, std::string> out;
        for (const auto& [key, value] : prefs().Values()) {
            // The search from position 0 backwards matches only at the start of the key, so a key
            // with the prefix further in is left out.
            if (key.rfind("LOCATION_", 0) != 0 && key != "lastFinishedLocation") continue;
            // A stored value may be of several types and is turned into text for comparison. Int 1
            // and string "1" look the same here, so a test that cares about the type must ask the
            // settings directly.
            std::visit(
                [&](const auto& v) {
                    std::ostringstream text;
                    text << v;
                    out[key] = text.str();
                },
                value);
        }
        return out;
    }
};

TEST_F(ProgressStore, AnEmptyStoreIsAllClosed) {
    for (const auto& [location, name] : eng::EnumNames<LocationType>::Get()) {
        const Info& info = Record(location);
        EXPECT_FALSE(info.IsOpened()) << name;
        for (const GameType g : {GameType::GAME_FEEDER, GameType::GAME_FINDER, GameType::GAME_SORTER}) {
            EXPECT_FALSE(info.IsGameTypeOpen(g));
            EXPECT_FALSE(info.IsGameTypeFinished(g));
        }
    }
    EXPECT_EQ(DataController::levelsInformation().size(), 5u);
    // The number 9 is no location; the store answers null instead of making a record for it.
    EXPECT_EQ(DataController::GetLocationInfo(static_cast<LocationType>(9)), nullptr);
    EXPECT_TRUE(ProgressKeys().empty()) << "reading writes nothing";
}

TEST_F(ProgressStore, OpeningRaisesBeforeTheListChangesAndEveryTime) {
    Listen();
    Record(LocationType::LOCATION_CAFE).OpenGameType(GameType::GAME_FEEDER);
    // The location is open by now, so only the game's event is raised again, this time with the
    // game already listed. The stored text stays "0", without a repeat.
    Record(LocationType::LOCATION_CAFE).OpenGameType(GameType::GAME_FEEDER);
    EXPECT_EQ(events, (std::vector<std::string>{"opened LOCATION_CAFE", "open LOCATION_CAFE 0",
                                                "open LOCATION_CAFE 0 (listed)"}));
    EXPECT_EQ(ProgressKeys(), (std::map<std::string, std::string>{{"LOCATION_CAFE_is_location_opened", "1"},
                                                                  {"LOCATION_CAFE_gametypes_opened", "0"}}));
    EXPECT_EQ(prefs().GetInt("LOCATION_CAFE_is_location_opened", -1), 1) << "stored as an int";
    // Writing a key and saving the file are separate steps, and the store does only the first.
    EXPECT_FALSE(prefs().SaveRequested()) << "the store asks for no save of its own";
}

TEST_F(ProgressStore, TheFirstGameOfTheChainLeavesExactlyTheseKeys) {
    // The scene matters because a finish that is not forced records the name of the active scene
    // as lastFinishedLocation.
    h.LoadScene("CafeFeeding");
    Record(LocationType::LOCATION_CAFE).OpenGameType(GameType::GAME_FEEDER);
    Record(LocationType::LOCATION_CAFE).FinishGameType(GameType::GAME_FEEDER, false);
    Record(LocationType::LOCATION_BEACH).OpenGameType(GameType::GAME_SORTER);
    EXPECT_EQ(ProgressKeys(), (std::map<std::string, std::string>{
                                  {"LOCATION_CAFE_is_location_opened", "1"},
                                  {"LOCATION_CAFE_gametypes_opened", "0"},
                                  {"LOCATION_CAFE_gametypes_finished", "0"},
                                  {"LOCATION_BEACH_is_location_opened", "1"},
                                  {"LOCATION_BEACH_gametypes_opened", "2"},
                                  {"lastFinishedLocation", "CafeFeeding"},
                              }));
}

TEST_F(ProgressStore, FinishedTextIsWrittenFromTheTopDown) {
    // Set before the record is first asked for, so the store takes these values in without a
    // Reload.
    prefs().SetString("LOCATION_FAIR_gametypes_finished", "0 2");
    prefs().SetString("lastFinishedLocation", "FairFind");
    Listen();
    Info& fair = Record(LocationType::LOCATION_FAIR);
    fair.FinishGameType(GameType::GAME_FINDER, true);
    // The stored "0 2" is pushed from left to right, which puts 2 on top. The new 1 goes above it,
    // and writing from the top down gives "1 2 0".
    EXPECT_EQ(prefs().GetString("LOCATION_FAIR_gametypes_finished"), "1 2 0");
    EXPECT_EQ(prefs().GetString("lastFinishedLocation"), "FairFind") << "a forced finish leaves it";
    EXPECT_EQ(events, (std::vector<std::string>{"finish LOCATION_FAIR 1"})) << "raised before the push";
    EXPECT_FALSE(fair.IsOpened()) << "finishing opens nothing";

    h.LoadScene("LevelSelection");
    // The game is finished already, so the stack keeps its three entries, but the active scene is
    // still recorded because this finish is not forced.
    fair.FinishGameType(GameType::GAME_FINDER, false);
    EXPECT_EQ(prefs().GetString("lastFinishedLocation"), "LevelSelection");
    EXPECT_EQ(prefs().GetString("LOCATION_FAIR_gametypes_finished"), "1 2 0") << "no repeat in the stack";

    Reload();
    // Reading the text back reverses the order of the stack but loses no game.
    for (const GameType g : {GameType::GAME_FEEDER, GameType::GAME_FINDER, GameType::GAME_SORTER})
        EXPECT_TRUE(Record(LocationType::LOCATION_FAIR).IsGameTypeFinished(g));
}

TEST_F(ProgressStore, ClosingOneGameClosesTheLocation) {
    Info& circus = Record(LocationType::LOCATION_CIRCUS);
    circus.OpenGameType(GameType::GAME_FEEDER);
    circus.OpenGameType(GameType::GAME_SORTER);
    circus.FinishGameType(GameType::GAME_SORTER, true);
    Listen();
    // The location closes before the game does, as the order of the events shows, and only the
    // sorter leaves the list "0 2".
    circus.CloseGameType(GameType::GAME_SORTER);
    EXPECT_EQ(events, (std::vector<std::string>{"closed LOCATION_CIRCUS", "close LOCATION_CIRCUS 2"}));
    EXPECT_EQ(prefs().GetInt("LOCATION_CIRCUS_is_location_opened", -1), 0);
    EXPECT_EQ(prefs().GetString("LOCATION_CIRCUS_gametypes_opened"), "0");

    Reload();
    const Info& again = Record(LocationType::LOCATION_CIRCUS);
    EXPECT_FALSE(again.IsOpened());
    // A closed location may still list open games: the feeder was not closed itself, so it stays
    // in the list over a restart.
    EXPECT_TRUE(again.IsGameTypeOpen(GameType::GAME_FEEDER));
    EXPECT_TRUE(again.IsGameTypeFinished(GameType::GAME_SORTER)) << "the finished stack is untouched";
}

TEST_F(ProgressStore, AThrowingHandlerEndsTheOperation) {
    DataController::OnGameTypeOpened.Add([](LocationType, GameType) { throw std::runtime_error("handler"); });
    // The steps run in the order location, event, list. The exception from the event therefore
    // leaves the location open and keeps the game out of both the list and the settings.
    EXPECT_THROW(Record(LocationType::LOCATION_BEACH).OpenGameType(GameType::GAME_FINDER),
                 std::runtime_error);
    EXPECT_FALSE(Record(LocationType::LOCATION_BEACH).IsGameTypeOpen(GameType::GAME_FINDER));
    // "none" is the default passed in, so getting it back means the key was not written.
    EXPECT_EQ(prefs().GetString("LOCATION_BEACH_gametypes_opened", "none"), "none");
    EXPECT_TRUE(Record(LocationType::LOCATION_BEACH).IsOpened())
        << "the location was opened before the raise";
}

TEST_F(ProgressStore, DamagedStoredValuesKeepTheirValidPiecesAndAreLogged) {
    struct Case {
        std::string text;
        std::vector<GameType> expected;
        bool logged;
    };
    using G = GameType;
    // Pieces are split at blanks and judged one by one: a bad piece is dropped and logged, the
    // good ones keep their order. In "7 -1 1" only 1 is a game type, and in "2 2 1" the second 2
    // is dropped as a repeat. A number too large for an int is refused like any other bad piece.
    const Case cases[] = {
        {"", {}, false},
        {"0  2", {G::GAME_FEEDER, G::GAME_SORTER}, false},  // two blanks: an empty piece
        {" 1 ", {G::GAME_FINDER}, false},
        {"0  x 2", {G::GAME_FEEDER, G::GAME_SORTER}, true},
        {"2 2 1", {G::GAME_SORTER, G::GAME_FINDER}, true},  // a repeat would survive a close
        {"7 -1 1", {G::GAME_FINDER}, true},
        {"+1 1.5 0x1 99999999999", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        h.log().Clear();
        // The key is passed only so that the message can name it; the text does not come from the
        // settings here.
        EXPECT_EQ(DataController::ParseGameTypes(c.text, "LOCATION_CAFE_gametypes_opened"), c.expected);
        EXPECT_EQ(h.log().Contains("DataController: stored LOCATION_CAFE_gametypes_opened holds"), c.logged);
    }

    h.ExpectError("DataController: stored");
    prefs().SetString("LOCATION_FOREST_gametypes_opened", "1 1 x");
    // A flag other than 0 or 1 reads as closed, even though 5 is not zero.
    prefs().SetInt("LOCATION_FOREST_is_location_opened", 5);
    prefs().SetString("LOCATION_FOREST_gametypes_finished", "2 zz");
    Reload();
    Info& forest = Record(LocationType::LOCATION_FOREST);
    EXPECT_FALSE(forest.IsOpened());
    EXPECT_TRUE(h.log().Contains("LOCATION_FOREST_is_location_opened is 5, not 0 or 1"));
    EXPECT_TRUE(forest.IsGameTypeFinished(GameType::GAME_SORTER));
    // The damaged list "1 1 x" was read as a single finder. Had both copies been kept, closing one
    // would have left the game open.
    forest.CloseGameType(GameType::GAME_FINDER);
    EXPECT_FALSE(forest.IsGameTypeOpen(GameType::GAME_FINDER)) << "closed for good, no second copy left";
    EXPECT_EQ(prefs().GetString("LOCATION_FOREST_gametypes_opened", "none"), "");
}

TEST(ProgressAcrossRuns, ProgressSurvivesARestartOnTheSameDataFolder) {
    // Declared outside both runs, so it collects the messages of the first, including its
    // shutdown, as well as those of the second.
    eng::LogCapture log;
    DataFolder data("restart");
    {
        // The inner block ends the first run, and its shutdown writes the settings. The second run
        // must not start before that, or it would find nothing stored.
        GameRun run(data.path());
        DataController::GetLocationInfo(LocationType::LOCATION_CAFE)->OpenGameType(GameType::GAME_FEEDER);
        DataController::GetLocationInfo(LocationType::LOCATION_CAFE)
            ->FinishGameType(GameType::GAME_FEEDER, false);
        DataController::GetLocationInfo(LocationType::LOCATION_BEACH)->OpenGameType(GameType::GAME_SORTER);
        // No save was asked for: quitting saves.
    }
    {
        GameRun run(data.path());
        // Records are looked up afresh in this run; pointers from the first one must not be
        // carried over.
        const auto* cafe = DataController::GetLocationInfo(LocationType::LOCATION_CAFE);
        const auto* beach = DataController::GetLocationInfo(LocationType::LOCATION_BEACH);
        EXPECT_TRUE(cafe->IsOpened());
        EXPECT_TRUE(cafe->IsGameTypeFinished(GameType::GAME_FEEDER));
        EXPECT_TRUE(beach->IsOpened());
        EXPECT_TRUE(beach->IsGameTypeOpen(GameType::GAME_SORTER));
        EXPECT_FALSE(beach->IsGameTypeFinished(GameType::GAME_SORTER));
        // No other scene was loaded, so the finish recorded the name of the starting scene.
        EXPECT_EQ(run.engine().Settings().GetString("lastFinishedLocation"), "A");
    }
    EXPECT_EQ(log.CountOfType(eng::LogType::Error), 0u) << log.Dump();
}

TEST(ProgressAcrossRuns, ACorruptSettingsFileIsSetAsideAndTheStoreStartsEmpty) {
    eng::LogCapture log;
    DataFolder data("corrupt");
    // The text breaks off inside the second key, while the first entry is whole and says the cafe
    // is open. The closed cafe below thus shows that nothing is picked out of a damaged file.
    const std::string damaged = R"({"LOCATION_CAFE_is_location_opened": {"int": 1}, "LOCATION_CA)";
    // The unnamed stream closes at the end of this statement, so the file is completely written
    // before the run opens it.
    std::ofstream(data.path() / "prefs.json") << damaged;
    {
        GameRun run(data.path());
        EXPECT_FALSE(DataController::GetLocationInfo(LocationType::LOCATION_CAFE)->IsOpened());
        EXPECT_TRUE(log.Contains("is corrupt")) << log.Dump();
        EXPECT_TRUE(log.Contains("starting with defaults")) << log.Dump();
    }
    // The damaged file is kept beside, byte for byte, for whoever can mend it.
    std::ifstream aside(data.path() / "prefs.json.corrupt");
    // Checked first because a missing file would otherwise show up only as a difference in
    // content.
    ASSERT_TRUE(aside.good());
    std::stringstream kept;
    kept << aside.rdbuf();
    EXPECT_EQ(kept.str(), damaged);
}

}  // namespace
