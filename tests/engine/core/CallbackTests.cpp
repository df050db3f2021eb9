// Callbacks held inline: what a small target costs (no allocation), what a large one still does, and
// that copies, moves and assignments keep every target alive exactly as long as a holder needs it.
#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "support/HeapCount.h"

namespace {

using heapcount::During;

// Heap allocations a path makes through the block pool; under AddressSanitizer the pool keeps no
// blocks, so there the count says nothing.
std::uint64_t FromThePool(std::uint64_t allocations) {
    return eng::kBlockPoolKeepsBlocks ? allocations : 0;
}

// A target that counts its live copies and can be told to throw when copied.
template <std::size_t Bytes>
struct Counted {
    static inline int live = 0;
    static inline bool throwOnCopy = false;
    std::array<unsigned char, Bytes> payload{};
    int value = 0;
    explicit Counted(int v) : value(v) { ++live; }
    Counted(const Counted& o) : payload(o.payload), value(o.value) {
        if (throwOnCopy) throw std::runtime_error("copy");
        ++live;
    }
    Counted(Counted&& o) noexcept : payload(o.payload), value(o.value) { ++live; }
    ~Counted() { --live; }
    int operator()(int x) const { return value + x; }
};

using Small = Counted<16>;   // kept inside
using Large = Counted<200>;  // kept on the heap
using Fn = eng::InlineFunction<int(int)>;
static_assert(Fn::kStoresInline<Small> && !Fn::kStoresInline<Large>);

template <class Target>
class InlineFunctionTargets : public ::testing::Test {};
using Targets = ::testing::Types<Small, Large>;
TYPED_TEST_SUITE(InlineFunctionTargets, Targets);

TYPED_TEST(InlineFunctionTargets, CopiesMovesAndAssignmentsKeepEachTargetExactlyOnce) {
    using T = TypeParam;
    {
        Fn a{T(1)};
        EXPECT_EQ(T::live, 1);
        Fn b = a;  // a copy of its own
        EXPECT_EQ(T::live, 2);
        Fn c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(T::live, 2);
        EXPECT_EQ(c(10), 11);
        b = Fn{T(5)};  // the old target goes
        EXPECT_EQ(T::live, 2);
        EXPECT_EQ(b(10), 15);
        b = c;
        EXPECT_EQ(b(0), 1);
        c = nullptr;
        EXPECT_EQ(T::live, 1);
        b = std::move(b);  // self-move keeps it
        EXPECT_EQ(b(0), 1);
        b.swap(c);
        EXPECT_FALSE(b);
        EXPECT_EQ(c(0), 1);
    }
    EXPECT_EQ(T::live, 0);
}

TYPED_TEST(InlineFunctionTargets, ACopyThatThrowsLeavesTheDestinationAsItWas) {
    using T = TypeParam;
    {
        Fn source{T(1)};
        Fn dest{T(2)};
        T::throwOnCopy = true;
        EXPECT_THROW(dest = source, std::runtime_error);
        EXPECT_THROW(Fn{source}, std::runtime_error);
        T::throwOnCopy = false;
        EXPECT_EQ(dest(0), 2);
        EXPECT_EQ(T::live, 2);
    }
    EXPECT_EQ(T::live, 0);
}

TEST(InlineFunction, SmallTargetsNeverAllocateAndLargeOnesAllocateOncePerCopy) {
    EXPECT_EQ(During([] {
                  Fn a{Small(1)};
                  Fn b = a;
                  Fn c = std::move(b);
                  a = c;
                  EXPECT_EQ(a(1) + c(1), 4);
              }),
              0u);
    EXPECT_EQ(During([] {
                  Fn a{Large(1)};       // one
                  Fn b = a;             // two
                  Fn c = std::move(b);  // a move takes the pointer
                  EXPECT_EQ(c(1), 2);
              }),
              2u);
}

TEST(InlineFunction, NullAndEmptyTargetsMakeAnEmptyCallable) {
    int (*none)(int) = nullptr;
    EXPECT_FALSE(Fn{none});
    EXPECT_FALSE(Fn{std::function<int(int)>{}});
    EXPECT_FALSE(Fn{Fn{}});
    EXPECT_THROW(Fn{}(1), std::bad_function_call);
    // A wrapped std::function is called through, with what it holds.
    EXPECT_EQ(Fn{std::function<int(int)>([](int x) { return x * 2; })}(4), 8);
}

struct Listener : eng::Object {
    int calls = 0;
    void Hit() { ++calls; }
    void Other() {}
};

TEST(Delegates, BoundMembersAndLambdasOfAFewPointersNeverAllocate) {
    Listener l;
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    eng::Delegate<> bound, lambda;
    EXPECT_EQ(During([&] {
                  bound = eng::Bind(&l, &Listener::Hit);
                  lambda = eng::Delegate<>([&a, &b, &c, &d, &e] { ++a, ++b, ++c, ++d, ++e; });
                  const eng::Delegate<> copy = bound;
                  EXPECT_EQ(copy, bound);
                  EXPECT_EQ(copy.Invoke(), eng::InvokeResult::Called);
                  EXPECT_EQ(lambda.Invoke(), eng::InvokeResult::Called);
              }),
              0u);
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(a + e, 2);
}

TEST(Delegates, ALargeCaptureStillCallsAndKeepsItsIdentityAndTarget) {
    auto target = std::make_unique<Listener>();
    std::array<int, 64> big{};
    big[63] = 7;
    int seen = 0;
    const auto keyed = eng::Delegate<>::Keyed(
        target.get(), [big, &seen] { seen = big[63]; }, target.get(), 3);
    const eng::Delegate<> copy = keyed;
    EXPECT_EQ(copy, keyed);
    EXPECT_EQ(copy.Invoke(), eng::InvokeResult::Called);
    EXPECT_EQ(seen, 7);
    target.reset();
    EXPECT_EQ(copy.Invoke(), eng::InvokeResult::TargetGone);
}

TEST(Events, AWarmEventSubscribesRaisesAndUnsubscribesWithoutAllocating) {
    Listener l1, l2;
    eng::Event<> ev;
    const auto cycle = [&] {
        ev += eng::Bind(&l1, &Listener::Hit);
        ev += eng::Bind(&l2, &Listener::Hit);
        ev.Raise();
        ev -= eng::Bind(&l1, &Listener::Hit);
        ev.Raise();
        ev.Clear();
    };
    cycle();  // the list's room
    EXPECT_EQ(FromThePool(During(cycle)), 0u);
    EXPECT_EQ(l1.calls, 2);
    EXPECT_EQ(l2.calls, 4);
    // An event made after another has gone takes the blocks that one gave back.
    {
        eng::Event<> gone;
        gone += eng::Bind(&l2, &Listener::Other);
    }
    EXPECT_EQ(FromThePool(During([&] {
                  eng::Event<> fresh;
                  fresh += eng::Bind(&l1, &Listener::Hit);
                  fresh.Raise();
              })),
              0u);
    EXPECT_EQ(l1.calls, 3);
    // An event given room before play takes its first subscriptions in it.
    eng::Event<> reserved;
    reserved.Reserve(4);
    EXPECT_EQ(reserved.Count(), 0u);
    EXPECT_EQ(FromThePool(During([&] {
                  for (int i = 0; i < 4; ++i) reserved += eng::Bind(&l1, &Listener::Hit);
                  reserved.Raise();
              })),
              0u);
    EXPECT_EQ(l1.calls, 7);

    // A handler that subscribes and unsubscribes while being raised changes a copy of the list: the
    // raise goes on with the list it began with, and after the first time that costs nothing either.
    eng::Event<> busy;
    int late = 0;
    const eng::Delegate<> lateHandler = eng::Bind(&l2, &Listener::Other);
    busy += eng::Delegate<>([&] {
        busy += lateHandler;
        busy -= lateHandler;
        ++late;
    });
    busy.Raise();
    busy.Raise();  // the list and its spare both have their room
    EXPECT_EQ(FromThePool(During([&] { busy.Raise(); })), 0u);
    EXPECT_EQ(late, 3);
    EXPECT_EQ(busy.Count(), 1u);
}

TEST(Events, AHandlerDroppedDuringARaiseIsLetGoWhenTheRaiseEnds) {
    eng::Event<> ev;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    int key = 0;  // the held handler's identity
    bool calledDuring = false;
    ev += eng::Delegate<>([&] {
        ev -= eng::Delegate<>::Keyed(&key, [] {});
        calledDuring = !watch.expired();  // the raise still holds it
    });
    ev += eng::Delegate<>::Keyed(&key, [captured] { ++*captured; });
    captured.reset();
    ev.Raise();
    EXPECT_TRUE(calledDuring);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(Events, AHandlerMayDestroyTheEventItIsRaisedFrom) {
    auto ev = std::make_unique<eng::Event<>>();
    int after = 0;
    *ev += eng::Delegate<>([&] {
        ev->Add([] {});  // the raise's list is replaced, then the event goes
        ev.reset();
    });
    *ev += eng::Delegate<>([&] { ++after; });
    ev->Raise();
    EXPECT_EQ(after, 1);  // the rest of the list it began with still ran
}

TEST(Events, ACopyIsIndependentOfItsSource) {
    eng::Event<> a;
    int n = 0;
    a += eng::Delegate<>([&] { ++n; });
    eng::Event<> b = a;
    b += eng::Delegate<>([&] { n += 10; });
    a.Raise();
    EXPECT_EQ(n, 1);
    b.Raise();
    EXPECT_EQ(n, 12);
    a = b;
    a.Clear();
    EXPECT_EQ(b.Count(), 2u);
}

}  // namespace
