// The finder core on a small scene of its own: candidates with circle colliders in pools, placement,
// the tap match with its reservation, the default flight and arrival, the hint.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/TimeController.h"
#include "games/finding/Finding.h"
#include "games/finding/core/BaseFinderController.h"

namespace {

// The core with its protected steps opened for the tests.
class TestFinder : public BaseFinderController {
public:
    FindTypes types;
    using BaseFinderController::HasScenePrefix;
    using BaseFinderController::FoundAllTest;
    using BaseFinderController::RunFindChain;
    void Update() override {}
    // What the game's own step at the end of a chain saw.
    int signals = 0;
    bool landedAtSignal = false;
    void OnFindSignal() override {
        ++signals;
        landedAtSignal = CurrentObject() && !CurrentObject()->ActiveSelf();
    }
};

using Finder = BaseFinderController;

// A candidate: inactive, a sprite and a circle collider of radius 0.3.
nlohmann::json Candidate(const std::string& name, float x, float y, int order = 3) {
    return {{"name", name},
            {"active", false},
            {"position", {x, y, 0}},
            {"components",
             {{{"type", "SpriteRenderer"}, {"fields", {{"size", {0.5, 0.5}}, {"sortingOrder", order}}}},
              {{"type", "CircleCollider2D"}, {"fields", {{"radius", 0.3}}}}}}};
}

// A bush far from the rest holding two inactive flowers.
nlohmann::json BushWithFlowers() {
    nlohmann::json bush = Candidate("core_forest_bluecampanula_bush", 6, -6);
    bush["children"] = {{{"name", "flower_a"}, {"active", false}}, {{"name", "flower_b"}, {"active", false}}};
    return bush;
}

class FinderCoreTest : public GameCoreTest {
protected:
    FinderCoreTest() {
        Quillo::SetupFinding(h.engine());
        h.engine().Types().Add<TestFinder>("TestFinder");
    }

    // Scene "CoreFind": pools "Balls" (4 candidates far apart) and "Hats" (2 of the same name, far
    // apart), a wide pool "Many" of 20, "Bushes" (a lone flower and a bush of two), and an enabled
    // blocker collider next to Balls/#0.
    void Open() {
        nlohmann::json balls = nlohmann::json::array(), many = nlohmann::json::array();
        for (int i = 0; i < 4; ++i)
            balls.push_back(Candidate("core_beach_ball_" + std::to_string(i), 3.0f * i, 0));
        for (int i = 0; i < 20; ++i)
            many.push_back(Candidate("core_circus_package_" + std::to_string(i), 2.0f * i, 10));
        nlohmann::json blocker = Candidate("Blocker", 0.4f, -0.2f);
        blocker["active"] = true;
        h.DefineScene(
            "CoreFind",
            {{"objects",
              {{{"name", "Main Camera"},
                {"tag", "MainCamera"},
                {"position", {0, 0, -10}},
                {"components", {{{"type", "Camera"}, {"fields", {{"orthographicSize", 8}}}}}}},
               {{"name", "Balls"}, {"children", balls}},
               {{"name", "Hats"},
                {"children", {Candidate("core_beach_hat", -4, 4), Candidate("core_beach_hat", 4, 4)}}},
               {{"name", "Many"}, {"children", many}},
               {{"name", "Bushes"},
                {"children", {Candidate("core_forest_bluecampanula", -6, -6), BushWithFlowers()}}},
               {{"name", "Logo"}, {"position", {0, 6, 0}}},
               blocker,
               {{"name", "Finder"}, {"components", {{{"type", "TestFinder"}}}}}}}});
        h.Start("CoreFind");
        h.Step();
        finder = h.Find("Finder")->GetComponent<TestFinder>();
        ASSERT_NE(finder, nullptr);
    }
    Finder::FindItemObject& Type(const char* pool, int target, ItemsToFind item) {
        return Finder::InitFindItemType(finder->types, h.Find(pool), target, 0, item, h.Find("Logo"),
                                        nullptr);
    }
    void Reset(const char* pool) {
        for (int i = 0; i < h.Find(pool)->ChildCount(); ++i) h.Find(pool)->Child(i)->SetActive(false);
        finder->types.clear();
    }
    eng::Collider2D* ColliderOf(const char* pool, int index) {
        return h.Find(pool)->Child(index)->GetComponent<eng::Collider2D>();
    }

    TestFinder* finder = nullptr;
};

TEST_F(FinderCoreTest, RandomPlacementShowsOneToFourCopiesWithEqualOddsAndAtLeastTheTarget) {
    Open();
    h.Find("Blocker")->SetActive(false);
    // 1 to 4 copies for a target of 1; a target of 3 gives 3 or 4.
    for (const auto& [target, low] : std::array<std::pair<int, int>, 2>{{{1, 1}, {3, 3}}}) {
        std::array<int, 5> counts{};
        constexpr int kRuns = 2000;
        for (int run = 0; run < kRuns; ++run) {
            Reset("Balls");
            Type("Balls", target, ItemsToFind::BEACH_BALL);
            Finder::InitFindTypeObjects(finder->types, 0.5f);
            const auto placed = finder->types[0]->ItemObjectsOnSceene.size();
            ASSERT_GE(placed, static_cast<std::size_t>(low));
            ASSERT_LE(placed, 4u);
            ++counts[placed];
        }
        const double expected = static_cast<double>(kRuns) / (5 - low);
        for (int n = low; n <= 4; ++n)
            EXPECT_NEAR(counts[static_cast<std::size_t>(n)], expected, expected * 0.15)
                << "target " << target << ", " << n;
    }
}

TEST_F(FinderCoreTest, FixedPlacementActivatesExactlyTheTargetOfDistinctCandidates) {
    Open();
    Type("Many", 15, ItemsToFind::CIRCUS_PACKAGE);
    Finder::InitFindTypeObjectsFixedCounts(finder->types, 0.5f);
    const auto& placed = finder->types[0]->ItemObjectsOnSceene;
    std::set<eng::GameObject*> distinct;
    for (const auto& p : placed) {
        EXPECT_TRUE(p->ActiveSelf());
        distinct.insert(p.Get());
    }
    EXPECT_EQ(placed.size(), 15u);
    EXPECT_EQ(distinct.size(), 15u);
}

TEST_F(FinderCoreTest, ACandidateNextToAnEnabledColliderIsNeverPlaced) {
    Open();
    for (int run = 0; run < 200; ++run) {
        Reset("Balls");
        Type("Balls", 3, ItemsToFind::BEACH_BALL);
        Finder::InitFindTypeObjectsFixedCounts(finder->types, 0.5f);
        for (const auto& p : finder->types[0]->ItemObjectsOnSceene) ASSERT_NE(p->Name(), "core_beach_ball_0");
    }
}

// A scene that cannot hold what is asked ends with a logged error and what fits, never a hang.
TEST_F(FinderCoreTest, PlacementThatCannotSucceedStopsWithAnError) {
    Open();
    struct Case {
        const char* what;
        int target;
        bool fixed;
        std::size_t placed;
        const char* error;
    };
    // Balls/#0 is blocked, so three balls are free.
    const Case cases[] = {
        {"more than four at random", 6, false, 3, "wants 6 objects"},
        {"too few free candidates", 4, true, 3, "only 3 of 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset("Balls");
        Type("Balls", c.target, ItemsToFind::BEACH_BALL);
        h.ExpectError(c.error);
        if (c.target > 4) h.ExpectError("only 3 of 6");
        if (c.fixed)
            Finder::InitFindTypeObjectsFixedCounts(finder->types, 0.5f);
        else
            Finder::InitFindTypeObjects(finder->types, 0.5f);
        EXPECT_EQ(finder->types[0]->ItemObjectsOnSceene.size(), c.placed);
    }
}

// Blue campanulas grow in bushes: only a bush is placed, with its flowers, and the flowers are
// what the child looks for.
TEST_F(FinderCoreTest, BlueCampanulasArePlacedAsBushesWhoseFlowersAreWanted) {
    Open();
    Type("Bushes", 1, ItemsToFind::FOREST_BLUECAMPANULA);
    Finder::InitFindTypeObjectsFixedCounts(finder->types, 0.5f);
    eng::GameObject* bush = h.Find("Bushes")->Child(1);
    EXPECT_TRUE(bush->ActiveSelf());
    EXPECT_FALSE(h.Find("Bushes")->Child(0)->ActiveSelf());
    const auto& placed = finder->types[0]->ItemObjectsOnSceene;
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].Get(), bush->Child(0));
    EXPECT_EQ(placed[1].Get(), bush->Child(1));
    EXPECT_TRUE(bush->Child(0)->ActiveSelf() && bush->Child(1)->ActiveSelf());
}

TEST_F(FinderCoreTest, TheTapMatchTakesTheFirstCandidateOfTheNameAndRefusesWhatItMust) {
    Open();
    Finder::FindItemObject& balls = Type("Balls", 1, ItemsToFind::BEACH_BALL);
    Finder::FindItemObject& hats = Type("Hats", 1, ItemsToFind::BEACH_HAT);
    for (int i = 1; i < 4; ++i) h.Find("Balls")->Child(i)->SetActive(true);
    h.Find("Hats")->Child(0)->SetActive(true);
    h.Find("Hats")->Child(1)->SetActive(true);

    // The scene's prefix is "core": a wanted name without it is refused.
    h.Find("Balls")->Child(3)->SetName("beach_ball_3");
    EXPECT_TRUE(finder->TouchController(ColliderOf("Balls", 3), finder->types, false).IsNone());

    // Two hats of one name: a tap on the second takes the first.
    eng::Tween tap = finder->TouchController(ColliderOf("Hats", 1), finder->types, false);
    ASSERT_FALSE(tap.IsNone());
    EXPECT_EQ(finder->CurrentObject(), h.Find("Hats")->Child(0));
    EXPECT_EQ(finder->CurrentType(), &hats);
    // The 0 s signal completes at the next update, not inside the call.
    EXPECT_TRUE(tap.IsActive());
    h.Step();
    EXPECT_FALSE(tap.IsActive());

    // A second tap while the only outstanding ball flies fails the count test.
    ASSERT_FALSE(finder->TouchController(ColliderOf("Balls", 1), finder->types, false).IsNone());
    finder->FindingItemObject(10);
    EXPECT_EQ(balls.currentFindingCount, 1);
    EXPECT_TRUE(finder->TouchController(ColliderOf("Balls", 2), finder->types, false).IsNone());
    EXPECT_EQ(finder->CurrentObject(), h.Find("Balls")->Child(1));

    // After the landing the type is complete: its other copies stay and are refused.
    h.StepSeconds(2.5f);
    EXPECT_TRUE(balls.ItemIsFound);
    EXPECT_EQ(balls.targetFindingCount, 0);
    EXPECT_EQ(balls.currentFindingCount, 0);
    EXPECT_FALSE(h.Find("Balls")->Child(1)->ActiveSelf());
    EXPECT_TRUE(h.Find("Balls")->Child(2)->ActiveSelf());
    EXPECT_TRUE(finder->TouchController(ColliderOf("Balls", 2), finder->types, false).IsNone());
}

TEST_F(FinderCoreTest, TheDefaultFlightPunchesThenMovesToTheLogoAndSignalsASecondLater) {
    Open();
    Finder::FindItemObject& hats = Type("Hats", 1, ItemsToFind::BEACH_HAT);
    eng::GameObject* hat = h.Find("Hats")->Child(0);
    hat->SetActive(true);
    ASSERT_FALSE(finder->TouchController(ColliderOf("Hats", 0), finder->types, false).IsNone());
    eng::Tween signal = finder->FindingItemObject(4);  // (-4, 4) to (0, 6): sqrt(20) / 4 s of move
    auto* sprite = hat->GetComponent<eng::SpriteRenderer>();
    EXPECT_EQ(sprite->SortingOrder(), 3 + 15);
    EXPECT_EQ(sprite->SortingLayerName(), "Canvas");
    EXPECT_FALSE(hat->GetComponent<eng::Collider2D>()->Enabled());
    const float move = std::sqrt(20.0f) / 4;
    EXPECT_NEAR(signal.Duration(), move + 1, 1e-4);
    h.StepSeconds(0.95f);
    EXPECT_NEAR(hat->transform().Position().x, -4, 1e-3);  // still punching where it was
    h.StepSeconds(move + 0.1f);
    EXPECT_FALSE(hat->ActiveSelf());
    EXPECT_TRUE(hats.ItemIsFound);
}

// The chain ends with the game's own step once both the landing and the signal have come (the
// signal a second after the landing here), then the found-all test.
TEST_F(FinderCoreTest, TheChainRunsTheGamesStepOnceAfterTheLandingAndItsSignal) {
    Open();
    Type("Hats", 1, ItemsToFind::BEACH_HAT);
    h.Find("Hats")->Child(0)->SetActive(true);
    int ends = 0;
    finder->AllElementsFoundEvent += eng::Delegate<>([&] { ++ends; });
    finder->RunFindChain(ColliderOf("Hats", 0), finder->types, 100);
    h.StepSeconds(0.5f);
    EXPECT_EQ(finder->signals, 0);
    h.StepSeconds(1.0f);
    EXPECT_EQ(finder->signals, 1);
    EXPECT_TRUE(finder->landedAtSignal);
    EXPECT_EQ(ends, 1);
    h.StepSeconds(2);
    EXPECT_EQ(finder->signals, 1);
}

// The last object landing wins only while some of the time is left: at the very end the time over
// ends the game instead, so the two never both run.
TEST_F(FinderCoreTest, EverythingFoundEndsTheGameOnlyWhileMoreThanAThousandthOfTheTimeIsLeft) {
    Open();
    Type("Hats", 1, ItemsToFind::BEACH_HAT).ItemIsFound = true;
    int ends = 0;
    finder->AllElementsFoundEvent += eng::Delegate<>([&] { ++ends; });
    const struct {
        float shareLeft;
        int ends;
    } cases[] = {{0.5f, 1}, {0.0015f, 1}, {0.0008f, 0}, {0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shareLeft);
        ends = 0;
        TimeController::Instance()->TimeToArrowAngle(c.shareLeft);
        finder->FoundAllTest(finder->types);
        EXPECT_EQ(ends, c.ends);
    }
}

TEST_F(FinderCoreTest, TheHintPulsesTheFirstActiveObjectOfTheLastOpenTypeAndRestoresItsOrder) {
    Open();
    Finder::FindItemObject& a = Type("Balls", 1, ItemsToFind::BEACH_BALL);
    Type("Many", 1, ItemsToFind::CIRCUS_PACKAGE).ItemIsFound = true;
    Finder::FindItemObject& c = Type("Hats", 1, ItemsToFind::BEACH_HAT);
    for (auto* t : {&a, &c}) {
        for (auto& candidate : t->AllItemObjects) {
            t->ItemObjectsOnSceene.push_back(candidate);
            candidate->SetActive(true);
        }
    }
    c.ItemObjectsOnSceene[0]->SetActive(false);  // a taken one is passed over
    eng::GameObject* pulsing = Finder::FindHelpObject(finder->types);
    ASSERT_EQ(pulsing, h.Find("Hats")->Child(1));

    auto* sprite = pulsing->GetComponent<eng::SpriteRenderer>();
    EXPECT_TRUE(finder->StopShowingHelp(pulsing).IsNone());  // nothing pulses yet
    finder->ShowHelpObject(pulsing);
    EXPECT_TRUE(finder->isShowingHelp);
    EXPECT_EQ(sprite->SortingOrder(), 200);
    h.StepSeconds(3.1f);
    EXPECT_FALSE(finder->isShowingHelp);
    EXPECT_EQ(sprite->SortingOrder(), 3);
    EXPECT_NEAR(pulsing->transform().LocalScale().x, 1, 1e-4);

    a.ItemIsFound = c.ItemIsFound = true;
    EXPECT_EQ(Finder::FindHelpObject(finder->types), nullptr);
    EXPECT_TRUE(Finder::IsAllObjectsFound({}));
}

// A tap on another object than the pulsing one must leave the tapped one as it is and give the
// pulsing one its order and scale back.
TEST_F(FinderCoreTest, StoppingTheHintFromAnotherObjectRestoresThePulsingOne) {
    Open();
    eng::GameObject* pulsing = h.Find("Hats")->Child(0);
    eng::GameObject* tapped = h.Find("Hats")->Child(1);
    pulsing->SetActive(true);
    tapped->SetActive(true);
    tapped->transform().SetLocalScale({2, 2, 1});
    finder->ShowHelpObject(pulsing);
    h.StepSeconds(0.4f);  // mid-punch
    eng::Tween back = finder->StopShowingHelp(tapped);
    ASSERT_FALSE(back.IsNone());
    h.StepSeconds(0.6f);
    EXPECT_EQ(pulsing->GetComponent<eng::SpriteRenderer>()->SortingOrder(), 3);
    EXPECT_NEAR(pulsing->transform().LocalScale().x, 1, 1e-4);
    EXPECT_EQ(tapped->GetComponent<eng::SpriteRenderer>()->SortingOrder(), 3);
    EXPECT_NEAR(tapped->transform().LocalScale().x, 2, 1e-4);
    EXPECT_FALSE(finder->isShowingHelp);
}

TEST_F(FinderCoreTest, NamesMatchTypesByTheirStemsInListOrder) {
    Open();
    Type("Balls", 1, ItemsToFind::BEACH_BALL);
    Type("Hats", 1, ItemsToFind::BEACH_HAT);
    EXPECT_EQ(Finder::GetFindTypeByObjectName("x_beach_hat_2", finder->types), finder->types[1].get());
    EXPECT_EQ(Finder::GetFindTypeByObjectName("BEACH_HAT", finder->types), nullptr);
    EXPECT_EQ(Finder::GetFindTypeByEnum("BEACH_HAT", finder->types), finder->types[1].get());
    EXPECT_FALSE(Finder::IsObjectOfSomeFindType("beach_ship", finder->types));
    EXPECT_TRUE(TestFinder::HasScenePrefix("Core_thing"));
    EXPECT_FALSE(TestFinder::HasScenePrefix("cor_thing"));
}

}  // namespace
