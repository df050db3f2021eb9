// Random bags: each pass hands out every element once, distinct values never come twice in a row
// (also across a reshuffle), and the cyclic list walks its list from the back.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_core/common/CyclicList.h"
#include "game_core/common/RandomList.h"
#include "game_core/common/RangeI.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

using Extensions::CyclicList;
using Extensions::RandomList;
using Extensions::RangeI;

// Draws from the bags and ranges and checks the order of what comes out. Shuffles take their
// numbers from the engine's generator, so tests that compare draws or cover several shuffles seed
// it first. A bag remembers the value drawn last, which keeps a new pass from opening with the
// value that closed the one before. Adding, removing and resetting act on the pass under way, so
// these tests depend on how many draws came before.
class RandomBag : public GameCoreTest {};

// Only invalid_argument is caught; an exception of another type escapes and fails the test. The
// fixed text for no exception lets both outcomes be compared as strings.
template <class F>
std::string ThrownMessage(F&& f) {
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST_F(RandomBag, TooSmallBagsAndRangesThrow) {
    const std::string tooFew = "Received list contains one or none elements.";
    EXPECT_EQ(ThrownMessage([] { RandomList<int>{7}; }), tooFew);
    EXPECT_EQ(ThrownMessage([] { RandomList<int>(std::vector<int>{}); }), tooFew);
    EXPECT_EQ(ThrownMessage([] { CyclicList<int>{7}; }), tooFew);
    EXPECT_EQ(ThrownMessage([] { RangeI(4, 4); }), "Max random is less or equals min.");
    EXPECT_EQ(ThrownMessage([] { RangeI(5, 3); }), "Max random is less or equals min.");
    EXPECT_EQ(ThrownMessage([] { RandomList<int>{7, 8}; }), "(nothing thrown)");
}

TEST_F(RandomBag, OneValueRangeAlwaysGivesIt) {
    for (const int m : {-3, 0, 7}) {
        // The upper bound is exclusive, so this range holds m alone. A range may have a single
        // value, though a bag needs two elements, and it then has to repeat itself.
        RangeI range(m, m + 1);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(range.GetRandom(), m);
    }
}

TEST_F(RandomBag, TwoValuesAlternateStartingWithTheNonDefault) {
    // The beach feeding scene sends the cupid with every second customer, beginning with the first.
    for (const std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        h.engine().Rng().Seed(seed);
        RandomList<int> bag{0, 1};
        RangeI range(4, 6);
        for (int i = 0; i < 8; ++i) {
            // The bag starts as if 0 had just been drawn, so 1 must come first and 0 closes the
            // pass; the next pass may not open with 0, so 1 leads again. The range 4..5 does the
            // same with its minimum 4, whatever the seed.
            EXPECT_EQ(bag.Get(), (i % 2 == 0) ? 1 : 0) << "seed " << seed << " draw " << i;
            EXPECT_EQ(range.GetRandom(), (i % 2 == 0) ? 5 : 4) << "seed " << seed << " draw " << i;
        }
    }
}

TEST_F(RandomBag, EveryPassIsAPermutationAndNoValueRepeatsBackToBack) {
    const std::vector<int> values{3, 0, 8, 5, 1};
    for (const std::uint64_t seed : {1u, 7u, 42u}) {
        h.engine().Rng().Seed(seed);
        RandomList<int> bag(values);
        // Gives 10 to 14, five values like the bag, so one inner loop is a full pass of both.
        RangeI range(10, 15);
        // -1 is in neither set, so the first comparison cannot fail by accident.
        int lastBag = -1, lastRange = -1;
        for (int pass = 0; pass < 200; ++pass) {
            std::vector<int> seenBag, seenRange;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const int b = bag.Get(), r = range.GetRandom();
                EXPECT_NE(b, lastBag) << "seed " << seed << " pass " << pass;
                EXPECT_NE(r, lastRange) << "seed " << seed << " pass " << pass;
                lastBag = b;
                lastRange = r;
                seenBag.push_back(b);
                seenRange.push_back(r);
                if (pass == 0 && i == 0) {
                    EXPECT_NE(b, 0) << "the default value counts as drawn before the first draw";
                    EXPECT_NE(r, 10) << "min counts as drawn before the first draw";
                }
            }
            std::sort(seenBag.begin(), seenBag.end());
            std::sort(seenRange.begin(), seenRange.end());
            EXPECT_EQ(seenBag, (std::vector<int>{0, 1, 3, 5, 8}));
            EXPECT_EQ(seenRange, (std::vector<int>{10, 11, 12, 13, 14}));
        }
    }
}

TEST_F(RandomBag, TextsHaveNoDefaultToSkip) {
    // An empty name is a value like any other: over many bags it sometimes comes first.
    int emptyFirst = 0;
    for (int i = 0; i < 200; ++i) {
        RandomList<std::string> bag{"", "qv-1", "qv-2"};
        // If the empty text were skipped like a number's default, the count would stay 0. An equal
        // chance gives about 67 of 200, far above the limit of 20.
        if (bag.Get().empty()) ++emptyFirst;
    }
    EXPECT_GT(emptyFirst, 20);
}

TEST_F(RandomBag, AddJoinsThePassAndRemoveKeepsAtLeastTwo) {
    RandomList<int> bag{1, 2};
    const int first = bag.Get();
    bag.Add(3);
    EXPECT_EQ(bag.Count(), 3);
    std::vector<int> rest{bag.Get(), bag.Get()};
    std::sort(rest.begin(), rest.end());
    // If 1 came first, the pass still owes 2 and the added 3; if 2 came first, 1 and 3.
    std::vector<int> expected{first == 1 ? 2 : 1, 3};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rest, expected) << "the added element comes up in the pass under way";

    bag.Remove(2);
    EXPECT_EQ(bag.Count(), 2);
    // Twenty draws from two elements are ten whole passes, so the pair drawn further down is again
    // one complete pass and must hold both 1 and 3.
    for (int i = 0; i < 20; ++i) EXPECT_NE(bag.Get(), 2);
    bag.Remove(1);  // refused: the bag would hold one element
    EXPECT_EQ(bag.Count(), 2);
    std::vector<int> both{bag.Get(), bag.Get()};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<int>{1, 3}));
}

TEST_F(RandomBag, RemoveTakesTheElementOutOfThePassUnderWay) {
    RandomList<int> bag{1, 2, 3, 4};
    const int first = bag.Get();
    // Picks an element that has not been drawn yet; otherwise its absence from the rest of the
    // pass would prove nothing.
    const int victim = first == 4 ? 3 : 4;
    bag.Remove(victim);
    EXPECT_EQ(bag.Count(), 3);
    for (int i = 0; i < 2; ++i) EXPECT_NE(bag.Get(), victim);
}

TEST_F(RandomBag, ResetDrawsAsANewBagWould) {
    // A cafe client restarts its bags at each visit: the draws must be those of a bag made afresh.
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        for (const int drawnBefore : {0, 1, 3, 4}) {
            RandomList<int> reused{1, 2, 3, 4};
            for (int i = 0; i < drawnBefore; ++i) reused.Get();
            // The seed is set just before the reset, and again just before the new bag is built,
            // so that both shuffle with the same numbers. The reset must also forget the old order
            // and the last value drawn, or the sequences would part.
            h.engine().Rng().Seed(seed);
            reused.Reset();
            std::vector<int> again;
            // Six draws from four elements run into a second pass, so the reshuffle is compared
            // too.
            for (int i = 0; i < 6; ++i) again.push_back(reused.Get());
            h.engine().Rng().Seed(seed);
            RandomList<int> fresh{1, 2, 3, 4};
            std::vector<int> expected;
            for (int i = 0; i < 6; ++i) expected.push_back(fresh.Get());
            EXPECT_EQ(again, expected) << "seed " << seed << ", " << drawnBefore << " drawn before the reset";
        }
}

TEST_F(RandomBag, CyclicListWalksFromTheBackAndWraps) {
    CyclicList<int> list{1, 2, 3};
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(list.Get());
    EXPECT_EQ(got, (std::vector<int>{3, 2, 1, 3, 2, 1}));

    EXPECT_EQ(list.Get(), 3);
    list.Add(9);  // during a pass: the very next one
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get(), 9);
    EXPECT_EQ(list.Get(), 2);
    EXPECT_EQ(list.Get(), 1);
    EXPECT_EQ(list.Get(), 9) << "the next pass walks the whole list, the added element last in it";

    // The 9 of this pass is already drawn, so 3 and 1 remain once 2 is gone, and the walk then
    // wraps to 9 at the back.
    list.Remove(2);
    got.clear();
    for (int i = 0; i < 3; ++i) got.push_back(list.Get());
    EXPECT_EQ(got, (std::vector<int>{3, 1, 9}));
    CyclicList<int> two{5, 6};
    // Refused, as in the random bag: one element would be too few.
    two.Remove(5);
    EXPECT_EQ(two.Count(), 2);
}

}  // namespace
