/*
 * Records events through both analytics services and checks them in memory and in a file of JSON
 * lines. A call adds its record at once, while the file is written at the end of a frame, at
 * engine shutdown or when a recorder is destroyed. The fixture gives the engine a temporary data
 * folder; the last test runs without one and expects no file path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/PlatformServices.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test processes running at the same time apart, and the removal clears what
// an earlier run left. The folder itself is not created here.
fs::path FreshFolder() {
    const fs::path p = fs::temp_directory_path() / ("quillo-analytics-test-" + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}

class AnalyticsTest : public EngineTest {
protected:
    AnalyticsTest() : EngineTest({.facts = {.dataDirectory = FreshFolder()}}) {}
    // The base class's harness is still alive in this destructor, so the path can be read from the
    // engine's facts.
    ~AnalyticsTest() override { fs::remove_all(h.engine().App().facts.dataDirectory); }
};

TEST_F(AnalyticsTest, BothServicesRecordTypedEventsInMemoryAndAsJsonLines) {
    eng::PlatformServices& p = eng::Platform();
    p.EngineAnalytics().CustomEvent("StartApplication");
    // Passed as screen, then a, to show that the record comes out sorted by key instead.
    p.EngineAnalytics().CustomEvent("LogScreen", {{"screen", std::string("ForestFind")}, {"a", 1.5}});
    p.EngineAnalytics().SetLimitUserTracking(true);
    // 5000000000 does not fit in 32 bits, and the quotes and Cyrillic letters must survive JSON
    // escaping and UTF-8.
    p.MobileAnalytics().LogScreenView("game.scene", "Кафе \"1\"", {{"extra", std::int64_t{5000000000}}});
    p.MobileAnalytics().LogEvent("Custom", {{"z", std::int64_t{1}}, {"b", 0.25}, {"t", std::string("x")}});

    const auto& records = p.AnalyticsRecords().Records();
    // Five calls give five records, since the tracking setting is recorded as well.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].service, "engine");
    EXPECT_TRUE(records[0].params.empty());
    ASSERT_EQ(records[1].params.size(), 2u);
    EXPECT_EQ(records[1].params[0].first, "a");  // the engine service sends a map, in key order
    EXPECT_EQ(std::get<std::string>(*records[1].Param("screen")), "ForestFind");
    EXPECT_TRUE(p.EngineAnalytics().LimitUserTracking());
    EXPECT_EQ(records[2].kind, "setting");
    EXPECT_EQ(records[3].name, "screen_view");
    EXPECT_EQ(records[3].params[0].first, "screen_class");
    EXPECT_EQ(records[3].params[1].first, "screen_name");
    EXPECT_EQ(std::get<std::int64_t>(*records[3].Param("extra")), 5000000000);
    EXPECT_EQ(records[4].params[0].first, "z");  // the SDK keeps the order given

    // The frame's lines reach the file together at its end.
    EXPECT_FALSE(fs::exists(p.AnalyticsRecords().File()));
    h.Step();
    std::ifstream in(p.AnalyticsRecords().File());
    std::vector<nlohmann::json> lines;
    // Parses each line on its own; a record broken across lines would make the parser throw.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3]["service"], "mobile");
    EXPECT_EQ(lines[3]["params"][1]["value"], "Кафе \"1\"");
    // Compares the whole object, so an additional key would fail too. Extra parameters come after
    // the two screen ones, hence index 2.
    EXPECT_EQ(lines[3]["params"][2], (nlohmann::json{{"name", "extra"}, {"type", "int"}, {"value", 5000000000}}));
    EXPECT_EQ(lines[4]["params"][1]["type"], "float");
    EXPECT_EQ(lines[4]["params"][1]["value"], 0.25);
}

// Lines recorded after the last frame (a quit notice's records) are not lost: the engine's shutdown
// writes them, and a recorder going away writes what it still holds.
TEST_F(AnalyticsTest, LinesRecordedAfterTheLastFrameReachTheFileAtShutdown) {
    h.Step();
    eng::Platform().MobileAnalytics().LogEvent("first");
    h.Step();
    eng::Platform().MobileAnalytics().LogEvent("at_quit");
    // Copied before Shutdown, so the path is at hand without asking the platform services
    // afterwards.
    const fs::path file = eng::Platform().AnalyticsRecords().File();
    h.engine().Shutdown();
    // Opens the file anew on each call, so the second use sees what the separate recorder added.
    const auto lines = [&] {
        std::ifstream in(file);
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    };
    EXPECT_EQ(lines(), (std::vector<std::string>{"first", "at_quit"}));

    {
        // Built from the same facts, so it writes to the same file; no frame runs for it, and
        // leaving the block is what writes its record.
        eng::AnalyticsRecorder alone(h.engine().App().facts);
        alone.Record({.service = "engine", .kind = "event", .name = "last"});
    }
    EXPECT_EQ(lines().back(), "last");
}

TEST(AnalyticsWithoutDataFolder, KeepsRecordsInMemoryOnly) {
    eng::testing::Harness h;
    eng::Platform().MobileAnalytics().LogEvent("StartApplication");
    EXPECT_EQ(eng::Platform().AnalyticsRecords().Records().size(), 1u);
    // An empty path is how the recorder tells that it has no file, while the record above is still
    // kept.
    EXPECT_TRUE(eng::Platform().AnalyticsRecords().File().empty());
}

}  // namespace
