// The games' helpers: index wrapping, colours, clamps, searches and order shifts over object trees,
// fades that end in an active state, the safe tween stop and the ballistic throw.
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/MathExtensions.h"
#include "game_core/common/NameMark.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

using Ext = Extensions::Extensions;

// Tests the helpers in two groups. Plain tests cover pure functions on values; the fixture tests
// run in scene A, because they need the engine for objects, tweens, routines, random numbers or
// expected errors. Those tests build small trees with Node, call a helper on the root and read
// back names, sorting orders, alpha or active states. Where an effect takes time, the harness has
// to be stepped before the result can be read.
class GameExtensions : public GameCoreTest {
protected:
    void SetUp() override { StartInSceneA(); }

    // Adds a sprite only when an order is given, so leaving it out makes a node without a
    // renderer, which the order shifts and fades must pass over.
    eng::GameObject* Node(const char* name, eng::GameObject* parent = nullptr,
                          std::optional<int> order = {}) {
        eng::GameObject* o = eng::GameObject::Create(name, parent);
        if (order) o->AddComponent<eng::SpriteRenderer>()->SetSortingOrder(*order);
        return o;
    }
    // Reads through the renderer unchecked, so it may be called only on nodes made with an order.
    static int Order(eng::GameObject* o) { return o->GetComponent<eng::SpriteRenderer>()->SortingOrder(); }
};

TEST(GameExtensionsPure, CyclicIndexWrapsBothWays) {
    // Only the list's size matters here; its five elements are all zero.
    const std::vector<int> five(5);
    struct Case {
        int origin, delta, expected;
    };
    // The result is origin plus delta, wrapped into 0..4: 2 - 7 = -5 gives 0, and 1 + 12 = 13
    // gives 3. The smallest int cannot be negated without overflow, so it catches a wrap that
    // flips the sign first; 2 plus it is one below a multiple of five, hence 4.
    for (const Case c : {Case{0, -1, 4}, Case{4, 1, 0}, Case{2, -7, 0}, Case{1, 12, 3}, Case{3, 0, 3},
                         Case{0, -5, 0}, Case{2, std::numeric_limits<int>::min(), 4}}) {
        EXPECT_EQ(Ext::GetCyclicIndexByDelta(five, c.origin, c.delta), c.expected)
            << "origin " << c.origin << " delta " << c.delta;
    }
}

TEST(GameExtensionsPure, ListsOfIntegersCountDown) {
    // The list runs from n - 1 down to 0, and zero or a negative count gives an empty list instead
    // of an error.
    EXPECT_EQ(Ext::ToListOfIntegers(3), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(Ext::ToListOfIntegers(0).empty());
    EXPECT_TRUE(Ext::ToListOfIntegers(-4).empty());
    const int array[] = {4, 5};
    EXPECT_EQ(Ext::ToList(array), (std::vector<int>{4, 5}));
    std::vector<int> list{1, 2};
    EXPECT_EQ(Ext::GetLastAndRemove(list), 2);
    EXPECT_EQ(Ext::GetLastAndRemove(list), 1);
    EXPECT_EQ(Ext::GetLastAndRemove(list), 0) << "an empty list gives the default value";
    EXPECT_TRUE(list.empty());
}

TEST(GameExtensionsPure, HexColours) {
    struct Case {
        const char* hex;
        eng::Color expected;
    };
    // The prefix may be #, 0x or absent, and letter case does not matter. Alpha is read only when
    // all eight digits are there: 80 in hex is 128, so alpha is 128 / 255; otherwise it is 1.
    const Case cases[] = {
        {"#FF000080", {1, 0, 0, 128 / 255.0f}},
        {"#00ff00", {0, 1, 0, 1}},
        {"0x0000FF", {0, 0, 1, 1}},
        {"336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
        {"abcdef", {0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 1}},
        {"#3366991", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},  // 7 characters: no alpha
    };
    for (const Case& c : cases) EXPECT_EQ(Ext::HexToColor(c.hex), c.expected) << c.hex;
    // Too few digits, non-hex letters and an inner space are refused. "-10000" has the right
    // length of six, but a general number parser would take its minus sign, so each character has
    // to be a hex digit.
    for (const char* bad : {"#12345", "", "GG0000", "#12 456", "-10000"})
        EXPECT_THROW(Ext::HexToColor(bad), std::invalid_argument) << bad;
    // Each channel takes two upper-case digits, so 0x0A keeps its leading zero; the alpha 0x12 is
    // dropped.
    EXPECT_EQ(Ext::ColorToHex({0x0A, 0xBC, 0xFF, 0x12}), "0ABCFF");
}

TEST(GameExtensionsPure, NormalizeClamps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value, min, max, expected;
    };
    // The last two cases fix what an ordinary clamp leaves open. NaN compares false with
    // everything and must still give min, and with the bounds reversed (min 4, max 2) the upper
    // bound wins: 1 gives 2.
    for (const Case c : {Case{5, 0, 3, 3}, Case{-1, 0, 3, 0}, Case{2.5f, 0, 3, 2.5f}, Case{nan, 0, 3, 0},
                         Case{1, 4, 2, 2}}) {
        EXPECT_EQ(MathExtensions::Normalize(c.value, c.min, c.max), c.expected) << c.value;
    }
    EXPECT_EQ(MathExtensions::Normalize(5, 0, 3), 3);
    EXPECT_EQ(MathExtensions::Normalize(-1, 0, 3), 0);
    EXPECT_EQ(MathExtensions::Normalize(2, 5, 1), 1);
    // The distance from (0, 0) to (3, 4) is 5, and 5 / 2 = 2.5.
    EXPECT_FLOAT_EQ(MathExtensions::GetTimeBySpeed({0, 0, 0}, {3, 4, 0}, 2), 2.5f);
}

TEST_F(GameExtensions, EmptyListHasNoCyclicIndex) {
    // The error has to be announced before the call that logs it.
    h.ExpectError("GetCyclicIndexByDelta on an empty list");
    EXPECT_EQ(Ext::GetCyclicIndexByDelta(std::vector<int>{}, 0, 1), -1);
}

TEST_F(GameExtensions, ShuffleGivesEveryOrderAndEraseRandomGotEmptiesTheList) {
    std::map<std::vector<int>, int> orders;
    // Three elements have 6 orders, so 1200 shuffles give about 200 of each. The floor of 120 lies
    // some six standard deviations below that, so a fair shuffle practically never fails while a
    // clearly biased one does.
    for (int i = 0; i < 1200; ++i) {
        std::vector<int> list{0, 1, 2};
        Ext::Shuffle(list);
        ++orders[list];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) EXPECT_GT(count, 120) << "orders are about equally likely";

    std::vector<int> list{1, 2, 3};
    int sum = 0;
    while (!list.empty()) sum += Ext::EraseRandomGot(list);
    EXPECT_EQ(sum, 6);
    // Unlike GetLastAndRemove, which gives a default value, drawing from an empty list throws.
    EXPECT_THROW(Ext::EraseRandomGot(list), std::out_of_range);
}

TEST_F(GameExtensions, NameSearchLooksAtChildrenThenBelowFromTheLastChild) {
    eng::GameObject* root = Node("Root");
    eng::GameObject* a = Node("A", root);
    eng::GameObject* b = Node("B", root);
    Node("plate_a", a);
    eng::GameObject* underB = Node("plate_b", b);
    // Neither A nor B matches, so the search goes deeper, beginning with the last child: plate_b
    // under B is found before plate_a under A.
    EXPECT_EQ(Ext::FindByNamePartInChildren(root->transform(), "plate"), &underB->transform());
    EXPECT_EQ(Ext::FindByNamePartInChildren(root->transform(), "Root"), nullptr) << "never the node itself";

    eng::GameObject* direct = Node("a_plate_too", root);
    EXPECT_EQ(Ext::FindByNamePartInChildren(root->transform(), "plate"), &direct->transform())
        << "a direct child wins over deeper ones";

    // The lower-case search lowers the names, not the search text; a Cyrillic С lowers too.
    eng::GameObject* sauce = Node(
        "SAU\xD0\xA1"
        "E_KETCHUP",
        b);
    // The literals are split because a hex escape swallows every hex digit after it: an E directly
    // behind \xA1 would become part of the escape. In UTF-8 the capital is D0 A1 and its
    // lower-case form D1 81.
    EXPECT_EQ(Ext::FindByNamePartToLowerInChildren(root->transform(),
                                                   "sau\xD1\x81"
                                                   "e"),
              &sauce->transform());
    EXPECT_EQ(Ext::FindByNamePartToLowerInChildren(root->transform(), "SAU"), nullptr);
    EXPECT_EQ(Ext::FindByNamePartInChildren(root->transform(), "SAUCE"), nullptr)
        << "the Latin C does not match";
}

TEST_F(GameExtensions, OrderShiftsSkipOnlyIgnoredDirectChildren) {
    eng::GameObject* root = Node("Root", nullptr, 10);
    eng::GameObject* kept = Node("Kept", root, 20);
    eng::GameObject* ignored = Node("Ignored", root, 30);
    eng::GameObject* underIgnored = Node("UnderIgnored", ignored, 31);
    eng::GameObject* grandchild = Node("Grandchild", kept, 21);
    Node("NoSprite", root);

    // Ignoring Ignored leaves its whole branch alone, so UnderIgnored stays at 31. The ignore list
    // is consulted for the root's direct children only, which is why naming Grandchild has no
    // effect.
    Ext::ChangeOrderRecursively(root->transform(), 5, {&ignored->transform(), &grandchild->transform()});
    EXPECT_EQ(Order(root), 15);
    EXPECT_EQ(Order(kept), 25);
    EXPECT_EQ(Order(grandchild), 26) << "an ignored grandchild still shifts";
    EXPECT_EQ(Order(ignored), 30);
    EXPECT_EQ(Order(underIgnored), 31);

    // With no ignore list the shift reaches the whole tree, the formerly ignored branch included:
    // 31 becomes 26.
    Ext::ChangeOrder(root->transform(), -5);
    EXPECT_EQ(Order(root), 10);
    EXPECT_EQ(Order(underIgnored), 26);

    std::stack<eng::SpriteRenderer*> stack;
    Ext::GetComponentsInChildrenRecursively(root->transform(), stack);
    std::vector<std::string> names;
    // Popping reads the pushes backwards: Grandchild, Kept, UnderIgnored, Ignored went in.
    // NoSprite has no renderer and adds nothing.
    while (!stack.empty()) {
        names.push_back(stack.top()->gameObject().Name());
        stack.pop();
    }
    // Each child lies above its descendants; the node itself is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Ignored", "UnderIgnored", "Kept", "Grandchild"}));
}

TEST_F(GameExtensions, FadeToActiveEndsWithAlphaBackAndTheStateAsked) {
    eng::GameObject* root = Node("Root", nullptr, 0);
    eng::GameObject* child = Node("Child", root, 0);
    eng::GameObject* bare = Node("Bare", root);
    child->SetActive(false);
    bare->SetActive(false);
    // A start alpha of 0.8 tells restoring the old value apart from simply setting 1.
    root->GetComponent<eng::SpriteRenderer>()->SetColor({1, 1, 1, 0.8f});

    Ext::FadeToActiveRecursively(root->transform(), 0, 0.5f, false);
    // Stops inside the half-second fade: alpha is already falling, but the object must stay active
    // until the fade ends.
    h.Step(15);
    EXPECT_LT(root->GetComponent<eng::SpriteRenderer>()->GetColor().a, 0.8f);
    EXPECT_TRUE(root->ActiveSelf());
    h.Step(30);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_TRUE(child->ActiveSelf()) << "children are faded with `active` true";
    EXPECT_FALSE(bare->ActiveSelf()) << "a node without a sprite keeps its state";
    EXPECT_FLOAT_EQ(root->GetComponent<eng::SpriteRenderer>()->GetColor().a, 0.8f);
    EXPECT_FLOAT_EQ(child->GetComponent<eng::SpriteRenderer>()->GetColor().a, 1.0f);

    eng::GameObject* other = Node("Other", nullptr, 0);
    eng::Tween wait = Ext::FadeRecursively(other->transform(), 0.25f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(wait.Duration(), 0.5f);
    h.Step(40);
    // A plain fade leaves the alpha at its target, whereas the fade to an active state puts the
    // old alpha back.
    EXPECT_FLOAT_EQ(other->GetComponent<eng::SpriteRenderer>()->GetColor().a, 0.25f);
}

TEST_F(GameExtensions, KillIfPlayingLeavesPausedTweensAlone) {
    // The timers share this counter, so a total of 1 further down also proves that the paused one
    // never completed.
    int completed = 0;
    eng::Tween paused = eng::tween::Timer(1).OnComplete([&completed] { ++completed; });
    paused.Pause();
    Ext::KillIfPlaying(paused, true);
    EXPECT_TRUE(paused.IsActive());
    EXPECT_EQ(completed, 0);

    eng::Tween playing = eng::tween::Timer(1).OnComplete([&completed] { ++completed; });
    Ext::KillIfPlaying(playing, true);
    EXPECT_FALSE(playing.IsActive());
    EXPECT_EQ(completed, 1) << "complete runs the completion";
    // A tween already killed and an empty handle are both accepted and do nothing, so callers need
    // not check first.
    Ext::KillIfPlaying(playing, true);
    Ext::KillIfPlaying(eng::TweenHandle{}, true);
    EXPECT_EQ(completed, 1);

    // Without `complete` (its default) it is only killed.
    eng::Tween plain = eng::tween::Timer(1).OnComplete([&completed] { ++completed; });
    Ext::KillIfPlaying(plain);
    EXPECT_FALSE(plain.IsActive());
    EXPECT_EQ(completed, 1);
}

// Exists only to start routines on; its type is registered before it is added to an object.
class ThrowHost : public eng::Component {};

TEST_F(GameExtensions, ThrowFliesToAnUpperTargetAndSkipsALowerOne) {
    h.engine().Types().Add<ThrowHost>("ThrowHost");
    eng::GameObject* host = Node("Host");
    auto* component = host->AddComponent<ThrowHost>();
    eng::GameObject* cup = Node("Cup");
    cup->transform().SetPosition({0, 0, 0});

    bool landed = false;
    component->StartRoutine(
        Ext::ProjectileMotion(cup->transform(), {3, 2}, {0, 0}, false, [&] { landed = true; }));
    // The callback writes to a local by reference, so the test has to stay in this scope until the
    // flight has ended; 300 steps bound the wait.
    EXPECT_TRUE(h.StepUntil([&] { return landed; }, 300));
    // The flight ends above the target's x. The throw as tuned adds the rise to the launch's vertical
    // speed and still comes down short of it: for (3, 2) the arc ends at about 1.28.
    EXPECT_NEAR(cup->transform().Position().x, 3, 0.1f);
    EXPECT_NEAR(cup->transform().Position().y, 1.28f, 0.1f);

    // Lower than the start, or straight above it: no arc lands there, so the next step comes at once.
    for (const eng::Vector2 target : {eng::Vector2{3, -2}, eng::Vector2{0, 2}}) {
        // The targets are offsets from where the cup now lies. The callback must run inside
        // StartRoutine itself, since no frame is stepped before the check, and the cup must not
        // have moved at all.
        bool next = false;
        const eng::Vector3 before = cup->transform().Position();
        component->StartRoutine(Ext::ProjectileMotion(cup->transform(), eng::Vector2(before.XY()) + target,
                                                      {0, 0}, false, [&] { next = true; }));
        EXPECT_TRUE(next) << target.x << "," << target.y;
        EXPECT_EQ(cup->transform().Position(), before);
    }
}

TEST_F(GameExtensions, ANameMarkIsAddedAtTheEndAndCutAtItsFirstPlace) {
    namespace Mark = Extensions::NameMark;
    struct Case {
        const char* name;
        int adds;
        const char* marked;
        const char* cut;
    };
    // Adding twice stacks the mark, yet one cut clears both, because everything from the first
    // mark onwards goes. Cutting a name without the mark leaves it as it was.
    for (const Case& c : {Case{"start_point_left_1", 1, "start_point_left_1_employed", "start_point_left_1"},
                          Case{"seat", 2, "seat_employed_employed", "seat"},
                          Case{"plain", 0, "plain", "plain"}}) {
        eng::GameObject* point = Node(c.name);
        for (int i = 0; i < c.adds; ++i) Mark::Add(*point, "_employed");
        EXPECT_EQ(point->Name(), c.marked);
        EXPECT_EQ(Mark::Has(*point, "_employed"), c.adds > 0) << c.name;
        Mark::Cut(*point, "_employed");
        EXPECT_EQ(point->Name(), c.cut);
        EXPECT_FALSE(Mark::Has(*point, "_employed")) << c.name;
    }
    eng::GameObject* place = Node("place_2_employed");
    // "place_2" is 7 characters long, so the mark falls off; a length beyond the end of the name
    // changes nothing.
    Mark::KeepFirst(*place, 7);
    EXPECT_EQ(place->Name(), "place_2");
    Mark::KeepFirst(*place, 50);
    EXPECT_EQ(place->Name(), "place_2");
    // A name longer than the join's room is still marked whole.
    eng::GameObject* longName = Node(std::string(300, 'p').c_str());
    Mark::Add(*longName, "_employed");
    EXPECT_EQ(longName->Name(), std::string(300, 'p') + "_employed");
}

}  // namespace
