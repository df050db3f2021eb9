#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/platform/PlatformServices.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using eng::NativeArg;
using eng::NativeResult;
using Status = eng::NativeResult::Status;

const char* kNotify = eng::NotificationStandIn::kClassName;
const char* kVibration = eng::VibrationStandIn::kClassName;

// Gives a path of this process's own and deletes what an earlier run left there. It does not
// create the folder.
fs::path FreshFolder(const char* name) {
    const fs::path p = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}

// A line that is not valid JSON throws from parse and so fails the test.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class NativeBridgeTest : public EngineTest {
protected:
    // The data directory has to be in the facts before the engine starts, so it goes through the
    // base constructor. A folder with old records would upset the line counts below.
    NativeBridgeTest() : EngineTest({.facts = {.dataDirectory = FreshFolder("quillo-native-test")}}) {}
    // This body runs before the base class is torn down, so the engine can still be asked for the
    // path.
    ~NativeBridgeTest() override { fs::remove_all(h.engine().App().facts.dataDirectory); }
    eng::NativeBridge& bridge = eng::Native();
};

TEST_F(NativeBridgeTest, NotificationsAreScheduledAndCancelledAndWrittenAsJsonLines) {
    // Titles are translated texts: quotes and Cyrillic must survive the record's JSON.
    const nlohmann::json record = {{"id", 77},          {"title", "Come \"back\""}, {"message", "Привет"},
                                   {"targetTime", 1700000000000LL}, {"repeatRate", 0}};
    EXPECT_TRUE(bridge.CallStaticWithActivity(kNotify, "cancelObsoleteNotifications").Ok());
    EXPECT_TRUE(bridge.CallStaticWithActivity(kNotify, "initNotification", {record.dump()}).Ok());
    nlohmann::json other = record;
    other["id"] = 78;
    EXPECT_TRUE(bridge.CallStaticWithActivity(kNotify, "initNotification", {other.dump()}).Ok());
    nlohmann::json again = record;
    again["title"] = "replaced";
    // The same id as the first record, 77: the new one replaces it and moves to the end, which is
    // why 78 is listed first below.
    EXPECT_TRUE(bridge.CallStaticWithActivity(kNotify, "initNotification", {again.dump()}).Ok());

    const NativeResult all = bridge.CallStaticWithActivity(kNotify, "getAllSavedNotificationsString");
    ASSERT_TRUE(all.Ok());
    const nlohmann::json listed = nlohmann::json::parse(all.value.value_or("null"));
    ASSERT_EQ(listed.size(), 2u);  // one record per id
    EXPECT_EQ(listed[0]["id"], 78);
    EXPECT_EQ(listed[1]["title"], "replaced");

    EXPECT_TRUE(bridge.CallStaticWithActivity(kNotify, "cancelNotificationById", {std::int64_t{78}}).Ok());
    EXPECT_EQ(eng::Platform().Notifications().Scheduled().size(), 1u);
    EXPECT_TRUE(bridge.CallStaticWithActivity(kNotify, "cancelAllNotification").Ok());
    EXPECT_TRUE(eng::Platform().Notifications().Scheduled().empty());

    const auto lines = ReadLines(eng::Platform().Notifications().File());
    // One line for cancelObsolete, three for schedule, one for cancel and one for cancelAll.
    // Replacing a record adds a line and does not rewrite the old one, and listing the records
    // writes nothing.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["action"], "cancelObsolete");
    EXPECT_EQ(lines[1]["action"], "schedule");
    EXPECT_EQ(lines[1]["notification"], record);
    EXPECT_EQ(lines[4], (nlohmann::json{{"action", "cancel"}, {"id", 78}}));
    EXPECT_EQ(lines[5]["action"], "cancelAll");

    eng::Platform().Notifications().lastIntent = "open:shop";
    EXPECT_EQ(bridge.CallStaticWithActivity(kNotify, "getLastIntentContent").value, "open:shop");
}

TEST_F(NativeBridgeTest, FailuresComeBackAsValuesAndAreRecorded) {
    struct Case {
        const char* what;
        const char* cls;
        const char* method;
        bool activity;
        std::vector<NativeArg> args;
        Status status;
        const char* error;
    };
    // Just the unknown class gives ClassMissing. Once the class is found, a wrong method, a wrong
    // use of the activity or bad arguments all give CallFailed, and the error text tells them
    // apart.
    const std::vector<Case> cases = {
        {"unknown class", "com.example.Nothing", "x", false, {}, Status::ClassMissing, "not found"},
        {"unknown method", kVibration, "Buzz", false, {}, Status::CallFailed, "no static method Buzz"},
        {"activity to vibration", kVibration, "Vibrate", true, {std::int64_t{20}}, Status::CallFailed,
         "takes no activity"},
        {"no activity to notification", kNotify, "cancelAllNotification", false, {}, Status::CallFailed,
         "takes the activity first"},
        {"text for a number", kVibration, "Vibrate", false, {std::string("20")}, Status::CallFailed,
         "wrong arguments"},
        {"not JSON", kNotify, "initNotification", true, {std::string("{id: 1")}, Status::CallFailed,
         "not a JSON object"},
        {"no target time", kNotify, "initNotification", true, {std::string(R"({"id": 5, "targetTime": 0})")},
         Status::CallFailed, "no target time"},
    };
    for (const Case& c : cases) {
        // The activity is not part of the argument list; which of the two calls is used decides
        // whether it is passed.
        const NativeResult r = c.activity ? bridge.CallStaticWithActivity(c.cls, c.method, c.args)
                                          : bridge.CallStatic(c.cls, c.method, c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        ASSERT_FALSE(bridge.Calls().empty());
        // The bridge records a call even when it found no class to send it to.
        EXPECT_EQ(bridge.Calls().back().method, c.method);
        EXPECT_EQ(bridge.Calls().back().status, c.status) << c.what;
    }
    EXPECT_TRUE(eng::Platform().Notifications().Scheduled().empty());
    EXPECT_TRUE(eng::Platform().Vibration().Buzzes().empty());
}

TEST_F(NativeBridgeTest, MissingSwitchAndVibrationRecord) {
    // Makes a class that does exist answer as if it were absent, until it is switched back.
    bridge.SetClassMissing(kVibration, true);
    EXPECT_EQ(bridge.CallStatic(kVibration, "Vibrate", {std::int64_t{40}}).status, Status::ClassMissing);
    bridge.SetClassMissing(kVibration, false);
    EXPECT_TRUE(bridge.CallStatic(kVibration, "Vibrate", {std::int64_t{40}}).Ok());
    EXPECT_TRUE(bridge.CallStatic(kVibration, "VibratePattern", {std::vector<std::int64_t>{0, 30, 60, 30}}).Ok());
    EXPECT_TRUE(bridge.CallStatic(kVibration, "Stop").Ok());
    // A reference, not a copy: the last check of this test reads the same list again after the
    // refused call. There are three entries because the call made while the class was missing
    // never got here.
    const auto& buzzes = eng::Platform().Vibration().Buzzes();
    ASSERT_EQ(buzzes.size(), 3u);
    EXPECT_EQ(buzzes[0].milliseconds, std::vector<std::int64_t>{40});
    EXPECT_EQ(buzzes[1].milliseconds, (std::vector<std::int64_t>{0, 30, 60, 30}));
    EXPECT_EQ(buzzes[2].kind, eng::VibrationStandIn::Buzz::Kind::Stop);

    // One more than the buzzes, since the bridge also keeps the call that found no class.
    const auto calls = bridge.CallsOf(kVibration);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].status, Status::ClassMissing);
    EXPECT_FALSE(calls[1].withActivity);
    EXPECT_EQ(std::get<std::int64_t>(calls[1].args.at(0)), 40);

    // Off the main thread: refused and reported, the stand-in is not reached.
    NativeResult offThread;
    // The join comes before the result is read, so the other thread has finished writing it.
    std::thread([&] { offThread = bridge.CallStatic(kVibration, "Stop"); }).join();
    EXPECT_EQ(offThread.status, Status::CallFailed);
    h.ExpectError("called off the main thread");
    h.Step();
    EXPECT_TRUE(h.log().Contains("called off the main thread"));
    EXPECT_EQ(buzzes.size(), 3u);
}

}  // namespace
