/*
 * Checks the engine's core pieces one by one: object handles, delegates, events, the log, random
 * numbers, type names and the maths rules. The handle and delegate tests share one small object
 * type, whose lifetime they end by hand to see what a reference or a bound call does afterwards.
 * Tests that log switch the console off first and on again at the end, because that switch is
 * static and outlives the test. Random draws start from fixed seeds, so a failure repeats on the
 * next run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace {

// Hit and Other have the same signature, so two delegates bound to one Thing can differ only in
// the function they name.
struct Thing : eng::Object {
    int calls = 0;
    void Hit() { ++calls; }
    void Other() { calls += 10; }
};

TEST(Handles, StaleHandleNeverMatchesTheSlotsNextOccupant) {
    auto first = std::make_unique<Thing>();
    const eng::Ref<Thing> ref(first.get());
    const eng::Handle old = ref.GetHandle();
    first.reset();
    EXPECT_FALSE(ref);
    auto second = std::make_unique<Thing>();  // likely reuses the slot
    const eng::Ref<Thing> ref2(second.get());
    // Holds whether or not the slot was reused: a handle to the dead object must differ from one
    // to the object that now lives there.
    EXPECT_NE(old, ref2.GetHandle());
    EXPECT_FALSE(ref);  // still none, even though the slot is alive again
    EXPECT_TRUE(ref2);
    // Dead handles stay comparable inside containers.
    std::vector<eng::Ref<Thing>> list{ref, ref2};
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& r) { return r.IsAlive(); }), 1);
}

TEST(Delegates, IdentityIsTheSameFunctionOnTheSameObject) {
    Thing a, b;
    // Each Bind builds a new delegate, so equality has to come from the object and the function,
    // not from the delegate instance.
    EXPECT_EQ(eng::Bind(&a, &Thing::Hit), eng::Bind(&a, &Thing::Hit));
    EXPECT_NE(eng::Bind(&a, &Thing::Hit), eng::Bind(&b, &Thing::Hit));
    EXPECT_NE(eng::Bind(&a, &Thing::Hit), eng::Bind(&a, &Thing::Other));
    // Lambdas: copies are equal, separate lambdas are not, an explicit key makes them equal.
    eng::Delegate<> l1([] {});
    eng::Delegate<> l2([] {});
    eng::Delegate<> copy = l1;
    EXPECT_EQ(l1, copy);
    EXPECT_NE(l1, l2);
    // The two lambdas have different types; the key &a and the number 7 alone make these equal,
    // and 8 in the next line is enough to separate them.
    EXPECT_EQ(eng::Delegate<>::Keyed(&a, [] {}, nullptr, 7), eng::Delegate<>::Keyed(&a, [] {}, nullptr, 7));
    EXPECT_NE(eng::Delegate<>::Keyed(&a, [] {}, nullptr, 7), eng::Delegate<>::Keyed(&a, [] {}, nullptr, 8));
}

TEST(Delegates, ADestroyedTargetIsSkippedAndReported) {
    auto t = std::make_unique<Thing>();
    auto d = eng::Bind(t.get(), &Thing::Hit);
    EXPECT_EQ(d.Invoke(), eng::InvokeResult::Called);
    EXPECT_EQ(t->calls, 1);
    t.reset();
    // A gone target and a delegate that never had one give different results, so a caller can tell
    // them apart.
    EXPECT_EQ(d.Invoke(), eng::InvokeResult::TargetGone);
    EXPECT_FALSE(d.IsTargetAlive());
    EXPECT_EQ(eng::Delegate<>().Invoke(), eng::InvokeResult::Empty);
}

TEST(Events, RaiseWalksASnapshotAndRemoveTakesTheLastEqualSubscription) {
    eng::Event<int> ev;
    std::vector<std::string> seen;
    // Both delegates are named because the handler below needs copies equal to the subscribed
    // ones; a lambda written again would not match.
    eng::Delegate<int> late([&](int) { seen.push_back("late"); });
    eng::Delegate<int> second([&](int) { seen.push_back("second"); });
    ev.Add([&](int v) {
        seen.push_back("first " + std::to_string(v));
        ev.Add(late);       // added during the raise: not called in it
        ev.Remove(second);  // removed during the raise: still called in it
    });
    ev.Add(second);
    // The raise starts with the list first, second. The first handler turns it into first, late,
    // yet the walk goes on over the old list, so "second" is seen and "late" is not.
    ev.Raise(1);
    EXPECT_THAT(seen, ::testing::ElementsAre("first 1", "second"));

    // Duplicates are one more call each; Remove takes one of them.
    eng::Event<> dup;
    int n = 0;
    eng::Delegate<> inc([&] { ++n; });
    dup.Add(inc);
    dup.Add(inc);
    dup.Raise();
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(dup.Remove(inc));
    // One of the two subscriptions is left, so n goes from 2 to 3.
    dup.Raise();
    EXPECT_EQ(n, 3);
}

TEST(Events, AThrowingHandlerEndsThePlainRaiseButNotTheIsolatedOne) {
    eng::LogCapture log;
    eng::Log::SetConsoleEnabled(false);
    eng::Event<> ev;
    int after = 0;
    ev.Add([] { throw std::runtime_error("boom"); });
    ev.Add([&] { ++after; });
    EXPECT_THROW(ev.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
    // The same list again: the throw is caught and logged under the given prefix, and the next
    // handler runs, taking after from 0 to 1.
    ev.RaiseIsolated("notice");
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("notice: RuntimeError - boom"));
    eng::Log::SetConsoleEnabled(true);
}

TEST(Log, LinesFromOtherThreadsReachSubscribersOnlyWhenDelivered) {
    eng::Log::SetConsoleEnabled(false);
    eng::LogCapture log;
    // The join makes sure the line has been logged before the check, so its absence shows that it
    // is waiting for delivery, not that the worker was late.
    std::thread([] { eng::Log::Warning("from worker"); }).join();
    EXPECT_FALSE(log.Contains("from worker"));
    eng::Log::DeliverPending();
    EXPECT_TRUE(log.Contains("from worker"));
    log.Expect("expected");
    // Logged on the test's own thread, these reach the capture without DeliverPending. The text
    // "expected" covers the first by part of its line, which leaves only "surprise".
    eng::Log::Error("expected failure");
    eng::Log::Error("surprise");
    ASSERT_EQ(log.UnexpectedErrors().size(), 1u);
    EXPECT_EQ(log.UnexpectedErrors()[0].text, "surprise");
    eng::Log::SetConsoleEnabled(true);
}

TEST(RandomSource, RangesHonourTheirEndsAndSeedsRepeat) {
    eng::Random r(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int ex = r.RangeExclusive(0, 3);
        ASSERT_GE(ex, 0);
        ASSERT_LT(ex, 3);
        const int in = r.RangeInclusive(0, 3);
        sawLow |= in == 0;
        sawHigh |= in == 3;
        const float f = r.RangeFloat(-1, 1);
        ASSERT_GE(f, -1);
        ASSERT_LE(f, 1);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its low end.
    EXPECT_EQ(r.RangeExclusive(5, 5), 5);
    eng::Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());
}

struct LocalType {};

TEST(TypeNames, RegisteredNamesWinAndStandardExceptionsHaveFixedNames) {
    eng::RegisterTypeName(typeid(LocalType), "Quillo.SceneManagement.TransitionHandlerMain");
    EXPECT_EQ(eng::FullTypeName<LocalType>(), "Quillo.SceneManagement.TransitionHandlerMain");
    // The short name is what follows the last dot of the registered one; Thing, never registered,
    // gives its plain name without the namespace.
    EXPECT_EQ(eng::ShortTypeName<LocalType>(), "TransitionHandlerMain");
    EXPECT_EQ(eng::ShortTypeName<Thing>(), "Thing");
    EXPECT_EQ(eng::ExceptionTypeName(std::invalid_argument("x")), "ArgumentError");
    EXPECT_EQ(eng::ExceptionTypeName(std::out_of_range("x")), "OutOfRangeError");
    EXPECT_EQ(eng::ExceptionTypeName(std::runtime_error("x")), "RuntimeError");
}

TEST(MathRules, EulerReadsBackNormalisedAndRoundingIsHalfToEven) {
    const struct {
        eng::Vector3 in, out;
    } cases[] = {{{0, 0, 90}, {0, 0, 90}}, {{0, 0, -90}, {0, 0, 270}}, {{0, 180, 0}, {0, 180, 0}},
                 {{30, 40, 50}, {30, 40, 50}}, {{0, 0, 360}, {0, 0, 0}}};
    for (const auto& c : cases) {
        // Angles come back in the range from 0 up to 360, so -90 reads as 270 and 360 as 0. The
        // comparison does not wrap: 359.9999 in place of 0 would fail.
        const eng::Vector3 e = eng::Quaternion::Euler(c.in).EulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(e.y, c.out.y, 1e-3);
        EXPECT_NEAR(e.z, c.out.z, 1e-3);
    }
    // A tie goes to the even neighbour: rounding halves up would give 3 here, and rounding them
    // away from zero would give -1 for -0.5.
    EXPECT_EQ(eng::math::RoundToInt(2.5f), 2);
    EXPECT_EQ(eng::math::RoundToInt(3.5f), 4);
    EXPECT_EQ(eng::math::RoundToInt(-0.5f), 0);
    // Vector equality tolerates differences below 1e-5.
    EXPECT_EQ(eng::Vector3(1, 1, 1), eng::Vector3(1, 1, 1.000001f));
    EXPECT_FALSE(eng::Vector3(1, 1, 1) == eng::Vector3(1, 1, 1.001f));
}

}  // namespace
