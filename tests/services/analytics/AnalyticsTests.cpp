// The analytics hub and its two sinks on the analytics stand-ins: the launch and screen events, the
// name check, the parameter typing, failures, the game mode and the framework's hooks.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/scenes/GoToSceneButton.h"
#include "framework/scenes/SceneLoader.h"
#include "services/ServicesPlatform.h"
#include "services/ServicesTest.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/EngineAnalyticsSink.h"
#include "services/analytics/MobileAnalyticsSink.h"

using Quillo::AnalyticsEvents;
using Quillo::AnalyticsManager;
using Fields = AnalyticsManager::Fields;

namespace {

// Both sinks write into one shared record list of the platform, told apart by the service names
// "engine" and "mobile". The tests drive the hub through scenes or direct calls and then read that
// list back, so an event sent earlier in a test stays in it until Clear() is called.
class AnalyticsTest : public ServicesTest {
protected:
    // Keeps the order in which the records are listed, so an index stands for the order of
    // sending, and skips records of another kind. The records are copied, so a result stays usable
    // after the list is cleared.
    std::vector<eng::AnalyticsRecord> Events(const char* service) {
        std::vector<eng::AnalyticsRecord> out;
        for (auto& r : eng::Platform().AnalyticsRecords().RecordsOf(service))
            if (r.kind == "event") out.push_back(r);
        return out;
    }
    // Started, with the launch's events dropped.
    void StartQuiet() {
        // The launch sends its screen event with the first scene and "StartApplication" one frame
        // later, so the list may only be cleared after stepping. Cleared too early, a launch event
        // would turn up in a test's own counts.
        h.Start("ForestFeeding");
        h.Step(2);
        eng::Platform().AnalyticsRecords().Clear();
    }
    static std::string Text(const eng::AnalyticsRecord& r, const char* key) {
        const eng::AnalyticsValue* v = r.Param(key);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
    }
};

TEST_F(AnalyticsTest, LaunchAndSceneChangesReachBothSinks) {
    h.Start("ForestFeeding");
    h.Step();
    // The first scene's screen event, then "StartApplication" at the next frame; the mobile sink
    // subscribes only after the first scene loaded.
    auto engine = Events("engine");
    // An ASSERT, because the lines below index into the vector and would read past its end if an
    // event were missing.
    ASSERT_EQ(engine.size(), 2u);
    EXPECT_EQ(engine[0].name, "LogScreen");
    EXPECT_EQ(Text(engine[0], "screen"), "ForestFeeding");
    EXPECT_EQ(engine[1].name, "StartApplication");
    EXPECT_TRUE(engine[1].params.empty());
    auto mobile = Events("mobile");
    ASSERT_EQ(mobile.size(), 1u);
    EXPECT_EQ(mobile[0].name, "StartApplication");

    // Without this the launch's records would still be counted, and the two checks for exactly one
    // event per sink would fail.
    eng::Platform().AnalyticsRecords().Clear();
    ASSERT_TRUE(SwitchTo("CafeFind"));
    engine = Events("engine");
    mobile = Events("mobile");
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(Text(engine[0], "screen"), "CafeFind");
    ASSERT_EQ(mobile.size(), 1u);
    // One scene change takes two shapes: the engine sink gets the name under "screen", while the
    // mobile sink gets a "screen_view" event with a class and a name.
    EXPECT_EQ(mobile[0].name, "screen_view");
    EXPECT_EQ(Text(mobile[0], "screen_class"), "game.scene");
    EXPECT_EQ(Text(mobile[0], "screen_name"), "CafeFind");
}

TEST_F(AnalyticsTest, EventNamesMustHoldOneToFortyCharacters) {
    StartQuiet();
    h.ExpectError("Invalid parameter name");
    // The longest name that passes. With the calls below both limits are tried from both sides: 0
    // and 41 characters are refused, 1 and 40 go through.
    const std::string forty(40, 'e');
    AnalyticsManager::Log("", std::nullopt);
    AnalyticsManager::Log(forty + "x", std::nullopt);
    // Two refused names give two messages although two sinks are subscribed, so the check is made
    // once per event and not once per sink.
    EXPECT_EQ(h.log().Count("Analytics ► Invalid parameter name: Param names can be 1..40 characters long!"),
              2u);
    EXPECT_TRUE(Events("mobile").empty());
    AnalyticsManager::Log("e", std::nullopt);
    AnalyticsManager::Log(forty, std::nullopt);
    auto mobile = Events("mobile");
    ASSERT_EQ(mobile.size(), 2u);
    EXPECT_EQ(mobile[1].name, forty);
}

TEST_F(AnalyticsTest, TheMobileSinkTypesEveryParameter) {
    StartQuiet();
    // The mobile checks below read the parameters by position, so the order of these fields and
    // the indexes p[0] to p[5] have to change together.
    AnalyticsManager::Log("Custom", Fields{{"text", std::string("  ") + std::string(150, 'a') + " "},
                                           {"none", std::monostate{}},
                                           {"count", 7},
                                           {"big", std::int64_t{5'000'000'000}},
                                           {"ratio", 0.5f},
                                           {"flag", true}});
    auto mobile = Events("mobile");
    ASSERT_EQ(mobile.size(), 1u);
    const auto& p = mobile[0].params;
    ASSERT_EQ(p.size(), 6u);
    // The value has 2 blanks, 150 letters and 1 blank, 153 characters in all. Blanks are trimmed
    // before the cut to 100; the other way round only 98 letters would be left.
    EXPECT_EQ(std::get<std::string>(p[0].second), std::string(100, 'a'));
    // A field without a value is sent as the integer 0 and not dropped, which is why six
    // parameters are expected.
    EXPECT_EQ(std::get<std::int64_t>(p[1].second), 0);
    EXPECT_EQ(std::get<std::int64_t>(p[2].second), 7);
    EXPECT_EQ(std::get<std::int64_t>(p[3].second), 5'000'000'000);  // passed whole, the event not lost
    // 0.5 has an exact binary form, so widening the float to double changes nothing and a plain
    // equality check holds. A ratio such as 0.1f would need a tolerance.
    EXPECT_EQ(std::get<double>(p[4].second), 0.5);
    EXPECT_EQ(std::get<std::string>(p[5].second), "True");
    // The engine sink keeps texts, floats and ints; other values go as text.
    auto engine = Events("engine");
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(*engine[0].Param("count")), 7);
    EXPECT_EQ(std::get<double>(*engine[0].Param("ratio")), 0.5);
    // The same 64-bit number that the mobile sink passes as an integer arrives here as its decimal
    // text; only "count", an int, stays a number.
    EXPECT_EQ(Text(engine[0], "big"), "5000000000");
    EXPECT_EQ(Text(engine[0], "flag"), "True");
}

TEST_F(AnalyticsTest, AnEmptyValueSendsTheBareEvent) {
    StartQuiet();
    // An empty value means no parameters at all, which both sinks accept. That differs from a
    // field list that lacks the screen, which SinkFailuresAreTheirOwn shows being refused.
    AnalyticsManager::Log(AnalyticsEvents::LogScreen, "");
    auto engine = Events("engine");
    auto mobile = Events("mobile");
    ASSERT_EQ(engine.size(), 1u);
    ASSERT_EQ(mobile.size(), 1u);
    EXPECT_EQ(engine[0].name, "LogScreen");
    EXPECT_TRUE(engine[0].params.empty());
    // The bare event keeps its own name on the mobile sink, whereas a scene change reaches that
    // sink as "screen_view".
    EXPECT_EQ(mobile[0].name, "LogScreen");
}

TEST_F(AnalyticsTest, OffADeviceNothingIsSent) {
    // Has to be set before Start, because the launch already sends events. The scene change
    // further down covers the screen events as well.
    Quillo::ServicesPlatform::standInsActAsDevice = false;
    h.Start("ForestFeeding");
    h.Step(2);
    ASSERT_TRUE(SwitchTo("CafeFind"));
    EXPECT_TRUE(Events("engine").empty());
    EXPECT_TRUE(Events("mobile").empty());
}

TEST_F(AnalyticsTest, AFailingSinkKeepsTheEventFromNoOtherSink) {
    StartQuiet();
    h.ExpectError("sink broke");
    // Subscribed after the launch, so it stands behind both real sinks until the mobile one is
    // moved below.
    AnalyticsManager::AddLogEventHandler(
        AnalyticsManager::EventHandler([](const std::string&, const AnalyticsManager::OptionalFields&) {
            throw std::runtime_error("sink broke");
        }));
    // Added last, but the engine sink was first: a sink added before it must still get the event too.
    AnalyticsManager::RemoveLogEventHandler(
        AnalyticsManager::EventHandler(&Quillo::MobileAnalyticsSink::Log));
    // The order is now engine sink, throwing handler, mobile sink. One event each in "engine" and
    // "mobile" thus shows that the exception harms neither the handler before it nor the one after
    // it.
    AnalyticsManager::AddLogEventHandler(AnalyticsManager::EventHandler(&Quillo::MobileAnalyticsSink::Log));
    AnalyticsManager::Log("Promo", std::nullopt);
    EXPECT_EQ(Events("engine").size(), 1u);
    EXPECT_EQ(Events("mobile").size(), 1u);
    EXPECT_TRUE(h.log().Contains("sink broke"));
}

TEST_F(AnalyticsTest, SinkFailuresAreTheirOwn) {
    StartQuiet();
    h.ExpectError("LogScreen without");
    // A LogScreen event that has fields needs the screen among them. Both sinks refuse this one
    // and log under their own names, so the engine sink's failure did not keep the mobile sink
    // from running.
    AnalyticsManager::Log("LogScreen", Fields{{"other", 1}});
    EXPECT_TRUE(Events("engine").empty());
    EXPECT_TRUE(Events("mobile").empty());
    EXPECT_TRUE(h.log().Contains("EngineAnalyticsSink ► "));
    EXPECT_TRUE(h.log().Contains("MobileAnalyticsSink ► "));
}

TEST_F(AnalyticsTest, GameModeAndTheScreenNameHook) {
    StartQuiet();
    // A game mode other than 0 is appended to the scene's name, here "CafeFind" and 2 to
    // "CafeFind_2".
    AnalyticsManager::game_mode = 2;
    ASSERT_TRUE(SwitchTo("CafeFind"));
    EXPECT_EQ(Text(Events("engine").back(), "screen"), "CafeFind_2");

    // The game mode is still 2, yet the result is "Renamed" and not "Renamed_2": the hook gets the
    // name with its suffix and has the last word on it.
    AnalyticsManager::OnScreenViewLog = [](std::string& name, const eng::SceneInfo&) { name = "Renamed"; };
    ASSERT_TRUE(SwitchTo("LevelSelection"));
    EXPECT_EQ(Text(Events("engine").back(), "screen"), "Renamed");

    // The earlier screen events must go first, since the check is that no event is recorded. A
    // hook that empties the name suppresses the event.
    eng::Platform().AnalyticsRecords().Clear();
    AnalyticsManager::OnScreenViewLog = [](std::string& name, const eng::SceneInfo&) { name.clear(); };
    ASSERT_TRUE(SwitchTo("CafeFind"));
    EXPECT_TRUE(Events("engine").empty());

    h.ExpectError("hook broke");
    // The hook works on the name by reference, so what it wrote before throwing stays. The event
    // still goes out as "Half", and the exception is only logged.
    AnalyticsManager::OnScreenViewLog = [](std::string& name, const eng::SceneInfo&) {
        name = "Half";
        throw std::runtime_error("hook broke");
    };
    ASSERT_TRUE(SwitchTo("LevelSelection"));
    EXPECT_EQ(Text(Events("engine").back(), "screen"), "Half");
    EXPECT_TRUE(h.log().Contains("AnalyticsManager OnScreenViewLog"));
}

TEST_F(AnalyticsTest, TheSceneButtonResetsTheGameMode) {
    h.DefineScene(
        "Menu",
        {{"objects",
          nlohmann::json::array(
              {{{"name", "Go"},
                {"components", nlohmann::json::array(
                                   {{{"type", "GoToSceneButton"},
                                     {"fields", {{"resetGameMode", true}, {"target", "CafeFind"}}}}})}}})}});
    h.Start("Menu");
    h.Step();
    // Set after the launch so that only the click can bring it back to 0. The check stands before
    // any further step, so the reset has to happen within Click() itself.
    AnalyticsManager::game_mode = 3;
    eng::PointerEventData data;
    h.Find("Go")->GetComponent<Quillo::SceneManagement::GoToSceneButton>()->Click(data);
    EXPECT_EQ(AnalyticsManager::game_mode, 0);
    ASSERT_TRUE(StepUntilClear());
    // Had the mode still been 3 when the new scene was reported, the name would read "CafeFind_3".
    EXPECT_EQ(Text(Events("engine").back(), "screen"), "CafeFind");
}

TEST_F(AnalyticsTest, TheSimulatedTransitionWithOffersSendsItsScreen) {
    StartQuiet();
    // The test defines no scene called "Shop"; the name passed in is what has to come back as the
    // screen.
    Quillo::SceneLoader::SimulateTransition("Shop", eng::Delegate<>(), -1);
    ASSERT_TRUE(StepUntilClear());
    auto engine = Events("engine");
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(Text(engine[0], "screen"), "Shop");
}

// A plain TEST with its own harness, because the data folder is part of the options and has to be
// known before the harness is built.
TEST(AnalyticsFile, TheEventsAreWrittenAsJsonLinesInTheDataFolder) {
    const auto dir = std::filesystem::temp_directory_path() / "quillo-services-analytics";
    // Clears what an aborted run may have left behind, so that the lines read below come from this
    // run alone.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::testing::HarnessOptions o;
    o.facts.dataDirectory = dir;
    eng::testing::Harness h(ServicesOptions(std::move(o)));
    h.DefineScene("ForestFeeding", {{"objects", nlohmann::json::array()}});
    h.Start("ForestFeeding");
    h.Step(2);
    std::ifstream in(eng::Platform().AnalyticsRecords().File());
    std::vector<nlohmann::json> lines;
    // parse() throws on a line that is not valid JSON, so a single broken line fails the test and
    // not only a missing event.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // Both texts must occur in the same line, but anywhere in it. The check therefore does not
    // depend on the key names used in the file.
    const auto has = [&](const char* service, const char* name) {
        for (const auto& j : lines)
            if (j.dump().find(service) != std::string::npos && j.dump().find(name) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("engine", "StartApplication"));
    EXPECT_TRUE(has("mobile", "StartApplication"));
    EXPECT_TRUE(has("engine", "ForestFeeding"));
    std::filesystem::remove_all(dir);
}

}  // namespace
