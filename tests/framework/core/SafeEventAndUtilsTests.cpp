// Safe events and the framework's utilities.
#include <chrono>
#include <stdexcept>

#include "framework/core/OrientationMonitor.h"
#include "framework/core/SafeEvent.h"
#include "framework/core/Utils.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {

// Covers an event type that outlives faulty handlers, and the small helpers around it. The event
// tests add handlers, invoke, and compare both what ran and how many handlers are left, since a
// handler that throws or whose target is gone is dropped during the walk. The time tests replace
// the global clock with one they move by hand. The orientation test runs two harnesses with
// different build settings, because those settings decide whether turns are watched at all.
class SafeEventTest : public FrameworkTest {};

class Counter : public eng::Component {
public:
    int n = 0;
    void Hit(int v) { n += v; }
};

enum class Fruit { Apple, Pear, Plum };

}  // namespace

// A specialization has to stand in a namespace that encloses the template, so it is outside the
// unnamed one. It must also come before the first use of the names of Fruit.
template <>
struct eng::EnumNames<Fruit> {
    static const std::vector<std::pair<Fruit, std::string_view>>& Get() {
        // Built on the first call and kept, so the returned reference stays valid.
        static const std::vector<std::pair<Fruit, std::string_view>> n = {
            {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"}};
        return n;
    }
};

TEST_F(SafeEventTest, AHandlerIsHeldOnceByItsIdentity) {
    StartInSceneA();
    auto* c = eng::GameObject::Create("C")->AddComponent<Counter>();
    SafeEvent<int> e;
    e += eng::Bind(c, &Counter::Hit);
    // A second binding of the same component and method is a different delegate object but equal
    // to the first, so it is not added. The removal below finds the handler by the same equality.
    e += eng::Bind(c, &Counter::Hit);
    EXPECT_EQ(e.Count(), 1);
    e += eng::Delegate<int>();  // empty: ignored
    EXPECT_EQ(e.Count(), 1);
    e.Invoke(2);
    EXPECT_EQ(c->n, 2);
    e -= eng::Bind(c, &Counter::Hit);
    EXPECT_FALSE(e);
    // Invoking an event without handlers is allowed and does nothing.
    e.Invoke(2);
    EXPECT_EQ(c->n, 2);
}

TEST_F(SafeEventTest, AThrowingHandlerIsLoggedAndDroppedTheOthersRun) {
    StartInSceneA();
    h.ExpectError("SafeEvent");
    std::vector<int> ran;
    SafeEvent<> e;
    e += eng::Delegate<>([&] { ran.push_back(1); });
    e += eng::Delegate<>([&] {
        ran.push_back(2);
        // The throw ends only this handler: it is logged and removed, and the walk goes on to the
        // third. The second Invoke then runs just 1 and 3.
        throw std::logic_error("second");
    });
    e += eng::Delegate<>([&] { ran.push_back(3); });
    e.Invoke();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // The log does not use the C++ type name: a logic_error appears as InvalidOperationError.
    EXPECT_TRUE(h.log().ContainsExact("SafeEvent InvalidOperationError - second"));
    EXPECT_EQ(e.Count(), 2);
    e.Invoke();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST_F(SafeEventTest, AHandlerWhoseTargetDiedIsDroppedNotCalled) {
    StartInSceneA();
    h.ExpectError("SafeEvent remove with TargetInvocationException: ");
    auto* c = eng::GameObject::Create("C")->AddComponent<Counter>();
    SafeEvent<int> e;
    e += eng::Bind(c, &Counter::Hit);
    int other = 0;
    e += eng::Delegate<int>([&](int v) { other += v; });
    // Only the component dies and its object stays. That is enough for Invoke to log the handler
    // and remove it without calling it.
    eng::Destroy(c);
    e.Invoke(1);
    EXPECT_EQ(e.Count(), 1);
    EXPECT_EQ(other, 1);
}

TEST_F(SafeEventTest, ChangesDuringAWalk) {
    StartInSceneA();
    SafeEvent<> e;
    std::vector<std::string> ran;
    // These two are kept in variables because adding and removing go by identity. A new lambda
    // with the same body would not match.
    const eng::Delegate<> late([&] { ran.push_back("late"); });
    const eng::Delegate<> third([&] { ran.push_back("third"); });
    // The first handler appends one (reached in this walk) and removes the third (not called).
    e += eng::Delegate<>([&] {
        ran.push_back("first");
        e += late;
        e -= third;
    });
    e += eng::Delegate<>([&] { ran.push_back("second"); });
    e += third;
    // The walk follows the live list: after the first handler it holds first, second and late, so
    // third is gone before its turn and late is still ahead.
    e.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "late"}));

    // Added by the last handler: not reached until the next walk.
    SafeEvent<> f;
    int added = 0;
    f += eng::Delegate<>([&] { f += eng::Delegate<>([&] { ++added; }); });
    f.Invoke();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(f.Count(), 2);
}

TEST_F(SafeEventTest, InvokeAndClearKeepsWhatIsAddedMeanwhile) {
    StartInSceneA();
    SafeEvent<int> e;
    int sum = 0;
    // The first call adds 1 to the sum and leaves only the handler added meanwhile. The second
    // call runs that one, which adds 10 and nothing new to the list, so the sum is 11 and the
    // event is empty.
    e += eng::Delegate<int>([&](int v) {
        sum += v;
        e += eng::Delegate<int>([&](int w) { sum += 10 * w; });
    });
    e.InvokeAndClear(1);
    EXPECT_EQ(sum, 1);
    EXPECT_EQ(e.Count(), 1);
    e.InvokeAndClear(1);
    EXPECT_EQ(sum, 11);
    EXPECT_EQ(e.Count(), 0);
    e.InvokeAndClear(1);  // nothing
    EXPECT_EQ(sum, 11);
}

TEST(UtilsTest, UnencodeHtmlRemovesReferences) {
    // A reference runs from the ampersand and hash to the next semicolon and is deleted, not
    // decoded: the slash that x2F stands for does not appear in the result. Without a semicolon
    // the text stays as it is, even after an earlier reference was removed.
    const std::pair<std::string, std::string> cases[] = {
        {"a&#1;b&#x2F;c", "abc"}, {"&#abc", "&#abc"}, {"x&#y", "x&#y"},   {"&#1;&#2;", ""},
        {"a&#1;b&#c", "ab&#c"},   {"", ""},           {"plain", "plain"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utils::UnencodeHtml(in), out) << in;
}

TEST(UtilsTest, ToEnumTakesMemberNamesIgnoringCaseOnly) {
    EXPECT_EQ(Utils::ToEnum("pear", Fruit::Apple), Fruit::Pear);
    EXPECT_EQ(Utils::ToEnum("PLUM", Fruit::Apple), Fruit::Plum);
    // An unknown name gives the fallback that was passed in, so a caller cannot tell it from a
    // real match with that member.
    EXPECT_EQ(Utils::ToEnum("xyz", Fruit::Pear), Fruit::Pear);
    EXPECT_EQ(Utils::ToEnum("2", Fruit::Pear), Fruit::Pear);  // numbers are not names
    EXPECT_EQ(Utils::ToEnum("", Fruit::Plum), Fruit::Plum);
    std::set<std::string> set;
    Utils::Add(set, Fruit::Plum);
    // The set receives the member's name as text, not its number.
    EXPECT_EQ(set.count("Plum"), 1u);
}

TEST(UtilsTest, SmallHelpers) {
    EXPECT_EQ(Utils::ConvertToString(std::vector<int>{}), "Length = 0\n");
    EXPECT_EQ(Utils::ConvertToString(std::vector<std::string>{"a", "b"}), "Length = 2\n0:\ta\n1:\tb\n");
    EXPECT_EQ(Utils::CopyAndAddToEnd(std::vector<int>{}, 4), (std::vector<int>{4}));
    EXPECT_EQ(Utils::CopyAndAddToEnd(std::vector<int>{1, 2}, 3), (std::vector<int>{1, 2, 3}));
    // The difference divided by the last argument: (3 - 1) / 0.5 = 4. For vectors the distance is
    // used, here 5 / 2 = 2.5. A divisor of 0 gives 0 instead of infinity.
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(1.0f, 3.0f, 0.5f), 4.0f);
    EXPECT_EQ(Utils::CalcMultiplier(1.0f, 3.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(eng::Vector2{0, 0}, eng::Vector2{3, 4}, 2.0f), 2.5f);
    EXPECT_EQ(Utils::CalcMultiplier(eng::Vector2{0, 0}, eng::Vector2{3, 4}, 0.0f), 0.0f);
    EXPECT_TRUE(GetEditorPrefs::Bool("any", true));
}

TEST(UtilsTest, ShufflesArePermutationsAndCopiesLeaveTheOriginal) {
    eng::testing::Harness h(FrameworkOptions());
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<int> original = v;
    // With true the shuffle works on a copy and leaves the argument untouched, while ShuffleThis
    // below changes it in place.
    const std::vector<int> copy = Utils::Shuffle(v, true);
    EXPECT_EQ(v, original);
    EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), original.begin()));
    bool moved = false;
    // A fair shuffle of eight elements may return the same order, once in 40320 times. Up to five
    // tries make a false failure practically impossible.
    for (int i = 0; i < 5 && !moved; ++i) {
        Utils::ShuffleThis(v);
        moved = v != original;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), original.begin()));
}

class TimeStampTest : public FrameworkTest {
protected:
    void SetUp() override {
        StartInSceneA();
        saved_ = Utils::now;
        // Reads the member on each call, so a test moves time by changing clock. The hook refers
        // to this fixture and must not outlive it.
        Utils::now = [this] { return clock; };
    }
    void TearDown() override {
        // Put back before the base class ends the harness, so no later code reads the clock of a
        // finished test.
        Utils::now = saved_;
        FrameworkTest::TearDown();
    }
    std::chrono::system_clock::time_point clock =
        std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours(9);

private:
    std::function<std::chrono::system_clock::time_point()> saved_;
};

TEST_F(TimeStampTest, StoredTextFormAndTheSpanRule) {
    using namespace std::chrono;
    // 1970-01-01 UTC is 621355968000000000 ticks after 0001-01-01; bit 63 marks a local time.
    EXPECT_EQ(Utils::TimeStampText(system_clock::time_point{}), "-8602016068854775808");
    // As a signed number, bit 63 counts as -9223372036854775808. Adding the 621355968000000000
    // ticks gives the text above, and parsing has to undo both.
    EXPECT_EQ(Utils::ParseTimeStamp("-8602016068854775808"), system_clock::time_point{});

    Utils::SetCurrentTimeToPref("stamp");
    // The span must be exceeded, not just reached: zero elapsed time does not pass a span of zero.
    // Throughout this test the default is the opposite of the expected answer, so falling back to
    // it would be noticed.
    EXPECT_FALSE(Utils::HasTimePassed("stamp", system_clock::duration::zero(), true));  // same tick
    // One microsecond is ten ticks of 100 ns, so the stored form can hold the difference.
    clock += microseconds(1);
    EXPECT_TRUE(Utils::HasTimePassed("stamp", system_clock::duration::zero(), false));
    EXPECT_FALSE(Utils::HasTimePassed("stamp", 1, true));
    clock += hours(48);
    EXPECT_TRUE(Utils::HasTimePassed("stamp", 1, false));

    // The stamp is saved at the next frame.
    const int before = h.storedPrefs().saves;
    h.Step();
    EXPECT_EQ(h.storedPrefs().saves, before + 1);
}

TEST_F(TimeStampTest, UnreadableStampsGiveTheDefault) {
    eng::Prefs& prefs = h.engine().Settings();
    // Both defaults are tried, so an implementation that returned a fixed answer would fail one of
    // the rounds.
    for (bool def : {true, false}) {
        EXPECT_EQ(Utils::HasTimePassed("absent", 0, def), def);
        prefs.SetString("empty", "");
        EXPECT_EQ(Utils::HasTimePassed("empty", 0, def), def);
        prefs.SetString("junk", "abc");
        EXPECT_EQ(Utils::HasTimePassed("junk", 0, def), def);
        // Begins like a valid number. The whole text has to parse, so the readable start is not
        // used.
        prefs.SetString("partial", "-86020abc");
        EXPECT_EQ(Utils::HasTimePassed("partial", 0, def), def);
    }
}

TEST(OrientationMonitorTest, OnlyABuildThatTurnsBothWaysReportsEachTurnOnce) {
    using O = eng::ScreenOrientation;
    // Landscape only (the default): subscriptions are ignored and the service never exists.
    {
        // The block ends this harness before the second one starts with other build settings.
        eng::testing::Harness h(FrameworkOptions());
        h.DefineScene("A", {{"objects", nlohmann::json::array()}});
        h.Start("A");
        int turns = 0;
        // The subscription is dropped, so no handler that refers to the local counter remains
        // after the block.
        OrientationMonitor::OnOrientationChanged += eng::Delegate<>([&] { ++turns; });
        EXPECT_FALSE(OrientationMonitor::HasAgent());
        h.engine().App().facts.orientation = O::Portrait;
        h.Step(2);
        EXPECT_EQ(turns, 0);
    }
    // Allowing portrait in addition to the default landscape gives a build that turns both ways,
    // and only then does subscribing create the agent.
    eng::testing::Harness h(FrameworkOptions({.facts = {.autorotateToPortrait = true}}));
    h.DefineScene("A", {{"objects", nlohmann::json::array()}});
    h.Start("A");
    h.Step();
    h.ExpectError("Changed");
    int turns = 0;
    eng::Delegate<> count([&] { ++turns; });
    OrientationMonitor::OnOrientationChanged += count;
    ASSERT_TRUE(OrientationMonitor::HasAgent());
    EXPECT_TRUE(OrientationMonitor::IsLandscape());
    // The orientation at the time of subscribing is the starting point, so a frame without a
    // change reports nothing.
    h.Step();
    EXPECT_EQ(turns, 0);
    h.engine().App().facts.orientation = O::PortraitUpsideDown;
    // The new orientation holds for three frames but is reported once, since only a switch between
    // landscape and portrait counts.
    h.Step(3);
    EXPECT_EQ(turns, 1);
    EXPECT_FALSE(OrientationMonitor::IsLandscape());
    EXPECT_EQ(h.log().Count("Changed"), 1u);
    h.engine().App().facts.orientation = O::Portrait;  // still portrait: no turn
    h.Step();
    EXPECT_EQ(turns, 1);
    h.engine().App().facts.orientation = O::LandscapeRight;
    h.Step();
    EXPECT_EQ(turns, 2);

    // Without a handler the check sleeps.
    OrientationMonitor::OnOrientationChanged -= count;
    EXPECT_FALSE(OrientationMonitor::Agent()->Enabled());
    h.engine().App().facts.orientation = O::Portrait;
    h.Step();
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}
