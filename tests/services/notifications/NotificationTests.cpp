// Local notifications: the record's JSON, the plug-in calls on the native bridge's stand-in, the local
// times from the wall clock, the scene component's scheduling and the developer menu's entries.
#include <gmock/gmock.h>

#include <chrono>

#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "services/ServicesPlatform.h"
#include "services/notifications/NativeNotifications.h"
#include "services/notifications/NotificationBuilder.h"
#include "tests/services/ServicesTest.h"
#include "tests/support/Controls.h"

using namespace Quillo;
using namespace std::chrono;
using ::testing::ElementsAre;

namespace {

using Builder = NativeNotifications::Builder;

// Counts from the calendar day in UTC and adds hours and minutes, so the expected values do not
// depend on the zone of the machine running the tests.
system_clock::time_point Utc(int y, unsigned m, unsigned d, int hh, int mm) {
    return sys_days(year_month_day(year(y), month(m), day(d))) + hours(hh) + minutes(mm);
}
std::int64_t Ms(system_clock::time_point t) {
    return eng::WallClock::UtcMillis(t);
}

// The clock stands still at 13:30 UTC, so target times can be compared to the millisecond. The
// tests read both the plug-in calls made and the notifications that came to be scheduled, since a
// call can be made and still fail.
class NotificationTest : public ServicesTest {
protected:
    explicit NotificationTest(eng::ApplicationFacts facts = {}) : ServicesTest({.facts = facts}) {
        // 5 May 2026, 15:30 local time in a zone two hours ahead of UTC.
        eng::WallClock::SetNow([] { return Utc(2026, 5, 5, 13, 30); });
        eng::WallClock::SetUtcOffset(minutes(120));
    }
    // The clock and its offset are static state that outlives the test; left in place they would
    // shift the times of tests that run later in the same process.
    ~NotificationTest() override { eng::WallClock::Reset(); }

    // Lists the calls in order, including those that failed or found no class, so its length
    // counts attempts and not successes.
    std::vector<std::string> Methods() {
        std::vector<std::string> out;
        for (const eng::NativeCall& c : eng::Native().CallsOf(NativeNotifications::native_android_class_name))
            out.push_back(c.method);
        return out;
    }
    // A reference to the live list: something scheduled later shows up in it, and an entry held by
    // reference depends on the list not changing.
    const std::vector<nlohmann::json>& Scheduled() { return eng::Platform().Notifications().Scheduled(); }
    // The developer menu's button labelled `label`.
    eng::GameObject* TextControl(const std::string& label) { return ControlLabelled(h, label); }

    // A scene holding one notification component.
    void DefineNotifyScene(const std::string& name, nlohmann::json info, nlohmann::json texts) {
        // The object is called "Notify" whatever the scene is called. The two arguments become the
        // component's fields as they are, so a test can leave out the id or the texts.
        h.DefineScene(
            name, {{"objects",
                    {{{"name", "Notify"},
                      {"components",
                       {{{"type", "NotificationBuilder"},
                         {"fields", {{"info", std::move(info)}, {"localizedText", std::move(texts)}}}}}}}}}});
    }
};

}  // namespace

TEST(WallClock, NextLocalMidnightPlusMinutesInAFixedZone) {
    eng::WallClock::SetUtcOffset(minutes(120));
    // The first case step by step: 13:30 UTC is 15:30 local, the next local midnight is 22:00 UTC,
    // and 600 minutes later it is 08:00 UTC on 6 May. In the last case 1500 minutes are 25 hours,
    // so 22:00 UTC on 28 February becomes 23:00 UTC on the 29th.
    struct Case {
        system_clock::time_point now;
        std::int64_t minutes;
        system_clock::time_point due;
    } cases[] = {
        {Utc(2026, 5, 5, 13, 30), 600, Utc(2026, 5, 6, 8, 0)},      // 6 May 10:00 local
        {Utc(2026, 5, 5, 22, 30), 0, Utc(2026, 5, 6, 22, 0)},       // already 6 May 00:30 local: 7 May
        {Utc(2026, 12, 31, 12, 0), 90, Utc(2026, 12, 31, 23, 30)},  // across the year: 1 Jan 01:30 local
        {Utc(2028, 2, 28, 12, 0), 1500, Utc(2028, 2, 29, 23, 0)},   // leap day, and minutes past a day
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::WallClock::NextLocalMidnight(c.now, c.minutes), c.due)
            << Ms(c.now) << " +" << c.minutes;
    // West of UTC the local date lags behind: 02:00 UTC is 21:00 on 4 May, so the next midnight is
    // 00:00 on 5 May, which is 05:00 UTC.
    eng::WallClock::SetUtcOffset(minutes(-300));
    EXPECT_EQ(eng::WallClock::NextLocalMidnight(Utc(2026, 5, 5, 2, 0), 0), Utc(2026, 5, 5, 5, 0));
    // This test has no fixture to undo the offset, so it does so itself.
    eng::WallClock::Reset();
}

TEST_F(NotificationTest, TheRecordIsWrittenByTheJsonWriterWithItsKeysInOrder) {
    h.Start("ForestFeeding");
    Builder b(77, "Bear's \"picnic\"", "Come back!\nWe miss you");
    // The seconds are turned into milliseconds: 1.5 becomes 1500 on top of the current time, and
    // 60 becomes a repeat rate of 60000. Sound is written as 0 or 1, not as a JSON boolean.
    b.DelaySeconds(1.5).RepeatSeconds(60).OpenUrl("https://quillo.games").Sound(false);
    EXPECT_EQ(
        b.ToJsonText(),
        "{\"id\":77,\"title\":\"Bear's \\\"picnic\\\"\",\"message\":\"Come back!\\nWe miss you\","
        "\"targetTime\":" +
            std::to_string(Ms(Utc(2026, 5, 5, 13, 30)) + 1500) +
            ",\"repeatRate\":60000,\"intentInfo\":\"\",\"sound\":0,\"visibleIcon\":1,"
            "\"url\":\"https://quillo.games\",\"backgroundName\":\"quillo_style_1\","
            "\"smallIconName\":\"ic_notify_small_gamepad\",\"styleName\":\"quillo_notification_default\"}");
    // Without an id the record draws one from 50 to 1499. The number itself varies, so only the
    // range can be checked.
    const Builder drawn("t", "m");
    EXPECT_GE(drawn.id, 50);
    EXPECT_LE(drawn.id, 1499);
}

TEST_F(NotificationTest, BuildCancelsTheObsoleteOnesOnceThenSchedules) {
    h.Start("ForestFeeding");
    // Build() is the step that reaches the plug-in; the first one also cancels the obsolete
    // notifications before it schedules its own.
    EXPECT_TRUE(Builder(5, "a", "b").DelayMillis(1000).Build());
    EXPECT_TRUE(Builder("c", "d").DelayMillis(1000).Build());
    EXPECT_THAT(Methods(),
                ElementsAre("cancelObsoleteNotifications", "initNotification", "initNotification"));
    // The mark is kept in the settings, and the second Build() above therefore made no further
    // cancel call.
    EXPECT_EQ(h.engine().Settings().GetInt("ObsoleteNotifications"), 1);
    ASSERT_EQ(Scheduled().size(), 2u);
    EXPECT_EQ(Scheduled()[0]["id"], 5);
    EXPECT_GE(Scheduled()[1]["id"].get<int>(), 50);  // drawn for the record without one
    EXPECT_EQ(Scheduled()[0]["targetTime"], Ms(Utc(2026, 5, 5, 13, 30)) + 1000);

    // Without a target time nothing is scheduled.
    h.ExpectError("NativeNotifications: Unable to build a notification without target time.");
    // Fails before anything is added, so the count stays at the two scheduled above.
    EXPECT_FALSE(Builder(6, "a", "b").Build());
    EXPECT_EQ(Scheduled().size(), 2u);
}

TEST_F(NotificationTest, AMissingPluginIsReportedOnceAndNothingIsMarkedDone) {
    // Set before the first plug-in call, since that call is the one that finds out whether the
    // class exists.
    eng::Native().SetClassMissing(NativeNotifications::native_android_class_name, true);
    h.ExpectError("NativeNotifications: com.dezurododadiz.notification.Notification class not found");
    h.Start("ForestFeeding");
    EXPECT_FALSE(Builder(5, "a", "b").DelayMillis(1000).Build());
    EXPECT_FALSE(Builder(6, "a", "b").DelayMillis(1000).Build());
    EXPECT_EQ(Methods().size(), 1u);  // the first call found no class; no call after it
    // The flag is shared by all calls to the plug-in. Once it is false, Build() returns false and
    // the query below returns an empty text, neither of them trying the bridge again.
    EXPECT_FALSE(NativeNotifications::valid_class);
    // The obsolete ones were not cancelled, so a later start tries again.
    EXPECT_FALSE(h.engine().Settings().HasKey("ObsoleteNotifications"));
    EXPECT_EQ(NativeNotifications::GetAllNotifications(), "");
}

TEST_F(NotificationTest, AFailedCallIsLoggedWithTheMethodAndEndsTheCalls) {
    h.Start("ForestFeeding");
    // Goes through while the plug-in still works, so the failure below comes from the one method
    // redefined after it.
    Builder(5, "a", "b").DelayMillis(1000).Build();
    h.ExpectError("NativeNotifications: Exeption in method cancelNotificationById with 2 args\n");
    // Here the class is found but the method fails, which is a different case from the missing
    // class and is logged with the method's name and argument count.
    eng::Native().DefineClass(NativeNotifications::native_android_class_name,
                              {{"cancelNotificationById", {true, [](const eng::NativeCall&) {
                                                               return eng::NativeResult::Failed("boom");
                                                           }}}});
    NativeNotifications::CancelById(5);
    EXPECT_FALSE(NativeNotifications::valid_class);
    // The flag is already down, so this makes no call, and the failed cancel remains the last
    // entry in the list.
    NativeNotifications::CancelAllNotifications();
    EXPECT_EQ(Methods().back(), "cancelNotificationById");
}

TEST_F(NotificationTest, TheSceneComponentSchedulesTomorrowsNotificationInTheDevicesLanguage) {
    h.engine().App().facts.systemLanguage = "German";
    // The target time is in minutes after the next local midnight: 600 is 10:00 local, or 08:00
    // UTC in the fixture's zone.
    DefineNotifyScene("Notify", {{"targetTime", 600}, {"id", 300}},
                      {{{"lang", "English"}, {"title", "Come and play"}, {"message", "The animals wait"}},
                       {{"lang", "German"}, {"title", "Komm spielen"}, {"message", "Die Tiere warten"}}});
    h.Start("Notify");
    // The component builds after a delay of about three seconds. At 2.8 seconds nothing may be
    // scheduled yet; the 0.4 after the scene change takes the total past the delay.
    h.StepSeconds(2.8f);
    EXPECT_TRUE(Scheduled().empty());
    h.LoadScene("ForestFeeding");  // leaving the scene does not stop the build
    h.StepSeconds(0.4f);
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0]["title"], "Komm spielen");
    EXPECT_EQ(Scheduled()[0]["message"], "Die Tiere warten");
    EXPECT_EQ(Scheduled()[0]["targetTime"], Ms(Utc(2026, 5, 6, 8, 0)));
    EXPECT_EQ(Scheduled()[0]["id"], 300);
}

TEST_F(NotificationTest, EveryMainMenuLoadGetsTheDailyReminderWhichIsScheduledOnce) {
    h.engine().App().facts.systemLanguage = "Russian";
    h.DefineScene("MainMenu", {{"objects", nlohmann::json::array()}});  // the menu's own types live above
    h.Start("MainMenu");
    // The scene was defined without objects, so this one was added when the menu loaded.
    ASSERT_NE(h.Find("DailyNotification"), nullptr);
    h.StepSeconds(3.2f);
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0]["title"], "Зверята ждут!");
    EXPECT_EQ(Scheduled()[0]["targetTime"], Ms(Utc(2026, 5, 6, 16, 0)));  // 18:00 local tomorrow
    // The reminder has a fixed id, so the mark left by the first scheduling is found again when
    // the menu loads a second time.
    EXPECT_EQ(Scheduled()[0]["id"], 100);
    // Back to the menu: a second reminder object, but the repeating one is already scheduled.
    h.LoadScene("ForestFeeding");
    // The object goes with its scene, so what prevents a second scheduling later cannot be the
    // object itself; it has to be the stored mark.
    EXPECT_EQ(h.Find("DailyNotification"), nullptr);
    h.LoadScene("MainMenu");
    h.StepSeconds(3.2f);
    EXPECT_EQ(Scheduled().size(), 1u);
}

TEST_F(NotificationTest, TheTextFallsBackToEnglishThenToTheFirst) {
    using L = Languages::Language;
    // English not first, so that its fallback cannot pass for the fallback to the first text.
    const std::vector<NotificationBuilder::LocalizedNotify> deEn{{L::German, "de", ""},
                                                                 {L::English, "en", ""}};
    const std::vector<NotificationBuilder::LocalizedNotify> ruDe{{L::Russian, "ru", ""},
                                                                 {L::German, "de", ""}};
    // The four calls go down the order of choice: the language asked for, English asked for
    // directly, English as the fallback, and the first text where English is missing too.
    EXPECT_EQ(NotificationBuilder::SelectText(deEn, L::German)->title, "de");
    EXPECT_EQ(NotificationBuilder::SelectText(deEn, L::English)->title, "en");
    EXPECT_EQ(NotificationBuilder::SelectText(deEn, L::French)->title, "en");
    EXPECT_EQ(NotificationBuilder::SelectText(ruDe, L::French)->title, "ru");
    // With no texts there is nothing to fall back to, so the result tests false and a caller has
    // to check it before reading a title.
    EXPECT_FALSE(NotificationBuilder::SelectText({}, L::French));
}

TEST_F(NotificationTest, ARepeatingNotificationKeepsOneStableIdAcrossStartsAndIsScheduledOnce) {
    const nlohmann::json texts = {{{"lang", "English"}, {"title", "Daily"}, {"message", "Play today"}}};
    // No id is given, so the component has to derive one. The repeat rate is in milliseconds:
    // 86,400,000 is 24 hours.
    DefineNotifyScene("Notify", {{"targetTime", 600}, {"repeatRate", 86'400'000}}, texts);
    h.Start("Notify");
    h.StepSeconds(3.2f);
    ASSERT_EQ(Scheduled().size(), 1u);
    const int id = Scheduled()[0]["id"].get<int>();
    // The message is left empty here although the scene has "Play today", and the ids still agree,
    // so the message plays no part in the id. Rewording it keeps the id, and with it the mark that
    // the notification is already scheduled.
    EXPECT_EQ(id, NotificationBuilder::StableId("Notify", {{Languages::Language::English, "Daily", ""}}));
    EXPECT_GE(id, 50);
    EXPECT_LE(id, 1499);
    // The id is part of the key. A drawn id would give a new key at each start, and the repeating
    // notification would be added again and again.
    EXPECT_EQ(h.engine().Settings().GetString("BuildNotify_" + std::to_string(id)), "1");
    // The next start finds it scheduled and adds none.
    h.LoadScene("Notify");
    h.StepSeconds(3.2f);
    EXPECT_EQ(Scheduled().size(), 1u);
    // Two starts made one scheduling call, so the second one stopped before it reached the
    // plug-in.
    EXPECT_THAT(Methods(), ElementsAre("cancelObsoleteNotifications", "initNotification"));
}

TEST_F(NotificationTest, ARepeatingNotificationIsMarkedOnlyOnceScheduled) {
    // With an empty list no text can be chosen, so the build ends before the plug-in is called.
    DefineNotifyScene("NoText", {{"targetTime", 600}, {"repeatRate", 1000}, {"id", 400}},
                      nlohmann::json::array());
    h.ExpectError("NotificationBuilder: localized text for not found.");
    h.Start("NoText");
    h.StepSeconds(3.2f);
    // The mark stops later starts from scheduling, so writing it after a failed build would lose
    // the notification for good.
    EXPECT_FALSE(h.engine().Settings().HasKey("BuildNotify_400"));

    // A plug-in call that fails leaves it unmarked too.
    h.ExpectError("NativeNotifications: Exeption in method initNotification with 2 args\n");
    // The cancel of obsolete notifications comes before the scheduling call, so it has to succeed
    // here for the failure to happen in initNotification.
    eng::Native().DefineClass(
        NativeNotifications::native_android_class_name,
        {{"initNotification",
          {true, [](const eng::NativeCall&) { return eng::NativeResult::Failed("full"); }}},
         {"cancelObsoleteNotifications",
          {true, [](const eng::NativeCall&) { return eng::NativeResult::Done(); }}}});
    Quillo::NotificationBuilder::Request request;
    request.info.id = 400;
    request.info.repeatRate = 1000;
    request.localizedText = {{Languages::Language::English, "t", "m"}};
    // Called directly, without a scene or its delay, so the return value can be checked along with
    // the missing mark.
    EXPECT_FALSE(NotificationBuilder::Build(request));
    EXPECT_FALSE(h.engine().Settings().HasKey("BuildNotify_400"));
}

TEST_F(NotificationTest, TheDeveloperMenuListsTheScheduledOnesAndItsTestPushSchedulesAndQuits) {
    // A game scene with the menu's trigger: six taps and the code open the menu.
    const nlohmann::json camera = {{"name", "Main Camera"},
                                   {"tag", "MainCamera"},
                                   {"position", {0, 0, -10}},
                                   {"components", {{{"type", "Camera"}}}}};
    // The collider gives the taps something to hit; the second component is the one that counts
    // them.
    const nlohmann::json trigger = {
        {"name", "Trigger"},
        {"components",
         {{{"type", "BoxCollider2D"}, {"fields", {{"size", {2, 2}}}}}, {{"type", "HiddenInformation"}}}}};
    h.DefineScene("Game", {{"objects", {camera, trigger}}});
    h.Start("Game");
    h.Step();
    // Scheduled before the menu is opened, so that its information text has a record to list.
    ASSERT_TRUE(Builder(5, "Daily", "Play today").DelayMillis(1000).Build());
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(eng::testing::TapObject(h, h.Find("Trigger")));
    // The characters of digits are used as key codes directly. Each press gets a frame of its own,
    // so that the keys arrive one after the other.
    for (char d : std::string("7392")) {
        eng::Input::InjectKeyPress(static_cast<eng::KeyCode>(d));
        h.Step();
    }
    ASSERT_TRUE(eng::testing::TapObject(h, TextControl("Enter")));
    // The menu fills in after it opens: its view has to exist and the loading sign inside it has
    // to be gone before the text is searched.
    ASSERT_TRUE(h.StepUntil(
        [&] { return h.Find("HiddenMenu/RectView") && !h.Find("HiddenMenu/RectView/Loading"); }, 20));
    // The information text holds the scheduled record.
    bool listed = false;
    std::vector<eng::Text*> texts;
    h.engine().Scenes().FindComponents(texts, eng::FindScope::LoadedScenes);
    // Searches the texts of the loaded scenes for a piece of the record's JSON, so the check does
    // not depend on which object shows it.
    for (eng::Text* t : texts) listed |= t->text.find("\"title\":\"Daily\"") != std::string::npos;
    EXPECT_TRUE(listed);

    ASSERT_TRUE(eng::testing::TapObject(h, TextControl("Test Push")));
    // Quitting is only requested, so the test goes on and can still read what was scheduled.
    EXPECT_TRUE(h.engine().App().QuitRequested());
    ASSERT_EQ(Scheduled().size(), 2u);
    const nlohmann::json& test = Scheduled().back();
    // Lies outside the range of 50 to 1499 for drawn ids, so the test push cannot take the place
    // of a notification with a drawn id.
    EXPECT_EQ(test["id"], 10020);
    EXPECT_EQ(test["title"], "Test Title");
    EXPECT_EQ(test["message"], "Test message");
    // Ten seconds after the fixed time of the clock, given in milliseconds.
    EXPECT_EQ(test["targetTime"], Ms(Utc(2026, 5, 5, 13, 30)) + 10'000);
}

namespace {
class NotificationTestiOS : public NotificationTest {
protected:
    NotificationTestiOS() : NotificationTest({.platform = eng::RuntimePlatform::IPhonePlayer}) {}
};
}  // namespace

TEST_F(NotificationTestiOS, OffAndroidNoPluginCallIsMade) {
    DefineNotifyScene("Notify", {{"targetTime", 600}},
                      {{{"lang", "English"}, {"title", "t"}, {"message", "m"}}});
    h.Start("Notify");
    // Steps past the component's delay, so that its build has had the chance to call the plug-in.
    h.StepSeconds(3.2f);
    // The target time is set, so the false comes from the platform and not from an incomplete
    // record.
    EXPECT_FALSE(Builder(5, "a", "b").DelayMillis(1000).Build());
    NativeNotifications::CreateTestNotificationAndQuit();
    // With the scene component, a direct build and the test push tried, not even a failed call is
    // listed: the platform is checked before the bridge is used.
    EXPECT_TRUE(eng::Native().CallsOf(NativeNotifications::native_android_class_name).empty());
    EXPECT_TRUE(Scheduled().empty());
}
