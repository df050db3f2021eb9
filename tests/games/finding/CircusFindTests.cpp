// The circus's finding game on its shipped scene: the tornado and the packages fading in, the bin
// rising and opening, taps and arcs into the bin, the first landing's hush, the hint, both ends once,
// scripted players, and the busiest moment drawn through the window's software renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "engine/window/DesktopWindow.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "games/finding/Finding.h"
#include "games/finding/circus/CircusFindController.h"
#include "tests/games/finding/FindingDrawn.h"

namespace {

using Circus = CircusFindController;

class CircusFindTest : public GameCoreTest {
protected:
    CircusFindTest() { Quillo::SetupFinding(h.engine()); }

    void Open() {
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.Start("CircusFind");
        h.Step();
        circus = h.Find("SceneController")->GetComponent<Circus>();
        ASSERT_NE(circus, nullptr);
    }
    void OpenSearch() {
        Open();
        ASSERT_TRUE(h.StepUntil([&] { return circus->isReadyToFind(); }, 60 * 5));
    }
    Circus::FindItemObject& Packages() { return *circus->objectsToFind()[0]; }
    eng::GameObject* Package(int index) { return Packages().ItemObjectsOnSceene[static_cast<std::size_t>(index)].Get(); }
    void Tap(eng::GameObject* object) { ASSERT_TRUE(eng::testing::TapObject(h, object)); }
    std::size_t Plays(std::string_view clip) {
        return eng::AudioSystem::Find()->Headless().Count(eng::AudioCallKind::Play, clip);
    }
    std::string Counter() { return h.Find("PackageCounter/circus_package_logo/count")->GetComponent<eng::Text>()->text; }
    eng::Vector3 Bin() { return h.Find("Bin")->transform().Position(); }

    Circus* circus = nullptr;
};

TEST_F(CircusFindTest, StarsFollowThePercentageCollected) {
    const struct {
        int found, stars;
    } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {14, 2}, {15, 3}};
    for (const auto& c : cases) EXPECT_EQ(Circus::SetStarsCount(c.found, 15), c.stars) << c.found;
}

TEST_F(CircusFindTest, FifteenDistinctPackagesArePlacedTransparentAndTheCounterShowsFifteen) {
    Open();
    ASSERT_EQ(circus->objectsToFind().size(), 1u);
    EXPECT_EQ(Packages().itemTypeName, "CIRCUS_PACKAGE");
    EXPECT_EQ(Packages().targetFindingCount, 15);
    EXPECT_EQ(Packages().itemLogoTarget.Get(), h.Find("Bin/find_target"));
    EXPECT_EQ(Counter(), "15");
    const auto& placed = Packages().ItemObjectsOnSceene;
    ASSERT_EQ(placed.size(), 15u);
    std::set<eng::GameObject*> distinct;
    for (const auto& p : placed) {
        distinct.insert(p.Get());
        EXPECT_TRUE(p->ActiveSelf());
    }
    EXPECT_EQ(distinct.size(), 15u);
    EXPECT_LT(placed[0]->GetComponent<eng::SpriteRenderer>()->color.a, 0.2f) << "they fade in";
}

TEST_F(CircusFindTest, TheWheelTurnsTenDegreesASecondWithItsCabinsUpright) {
    Open();
    eng::Transform& wheel = h.Find("WheelStand/BigWheel")->transform();
    const float before = wheel.LocalEulerAngles().z;
    h.StepSeconds(2);
    EXPECT_NEAR(wheel.LocalEulerAngles().z - before, 20, 0.3f);
    eng::GameObject* cabins = h.Find("WheelStand/BigWheel/Cabins");
    ASSERT_GT(cabins->ChildCount(), 0);
    for (int i = 0; i < cabins->ChildCount(); ++i) {
        const float z = cabins->Child(i)->transform().EulerAngles().z;
        EXPECT_NEAR(std::min(z, 360 - z), 0, 1e-2);
    }
}

// The tornado passes while the packages fade in one after another; taps do nothing meanwhile. Then the
// bin rises and opens, the counter drops in, and the hint clock starts only when it has arrived.
TEST_F(CircusFindTest, TheTornadoPassesThenTheBinRisesAndTheSearchOpens) {
    Open();
    const float t = circus->tornadoSeconds();
    ASSERT_GT(t, 0);
    EXPECT_EQ(Plays("yragan"), 1u);
    EXPECT_EQ(Plays("Dojdi"), 1u);
    eng::GameObject* tornado = h.Find("Tornado");
    EXPECT_TRUE(tornado->GetComponent<eng::Animator>()->Enabled());
    const float tornadoStart = tornado->transform().Position().x;
    Tap(Package(0));
    EXPECT_EQ(Plays("vubor nyjnux predmetov"), 0u);
    h.StepSeconds(t / 2);
    EXPECT_GT(tornado->transform().Position().x, tornadoStart) << "it sweeps across";
    EXPECT_FALSE(circus->isReadyToFind());
    ASSERT_TRUE(h.StepUntil([&] { return circus->isReadyToFind(); }, 60 * 3));
    EXPECT_FALSE(tornado->ActiveSelf());
    EXPECT_FALSE(tornado->GetComponent<eng::Animator>()->Enabled());
    EXPECT_EQ(circus->lastFoundTime(), 0) << "the hint clock waits for the counter";
    EXPECT_EQ(Plays("cv_qv-58"), 1u);
    EXPECT_GT(TimeController::Instance()->LeftTime(), 59);
    const float counterTop = h.Find("PackageCounter")->transform().Position().y;
    h.StepSeconds(1.05f);
    EXPECT_NEAR(Bin().y, -3.85f, 1e-3);
    h.StepSeconds(1.0f);
    EXPECT_NEAR(h.Find("Bin/bin_lid")->transform().LocalPosition().x, -1.45f, 1e-3);
    EXPECT_NEAR(h.Find("Bin/bin_lid")->transform().LocalEulerAngles().z, 360 - 9, 1e-2);
    EXPECT_NEAR(h.Find("PackageCounter")->transform().Position().y, counterTop - 1.7f * (2.05f / 2), 0.3f);
    ASSERT_TRUE(h.StepUntil([&] { return circus->lastFoundTime() != 0; }, 60));
    for (const auto& p : Packages().ItemObjectsOnSceene)
        EXPECT_FLOAT_EQ(p->GetComponent<eng::SpriteRenderer>()->color.a, 1);
    ASSERT_TRUE(h.StepUntil([&] { return Plays("cv_qv-59") == 1; }, 60 * 5));
}

TEST_F(CircusFindTest, TheFirstTapAfterTheTornadoIsTakenEvenBeforeTheCounterHasDropped) {
    OpenSearch();
    eng::GameObject* package = Package(3);
    Tap(package);
    EXPECT_EQ(Plays("vubor nyjnux predmetov"), 1u);
    EXPECT_EQ(Packages().currentFindingCount, 1);
    EXPECT_FALSE(package->GetComponent<eng::CircleCollider2D>()->Enabled());
    EXPECT_EQ(package->GetComponent<eng::SpriteRenderer>()->SortingOrder(), 10 + 15);
    const eng::Vector3 target = h.Find("Bin/find_target")->transform().Position();
    float highest = -100;
    while (package->ActiveSelf() && h.engine().Time().Time() < 20) {
        h.Step();
        highest = std::max(highest, package->transform().Position().y);
    }
    EXPECT_FALSE(package->ActiveSelf());
    EXPECT_GT(highest, target.y + 2.5f) << "it flies in an arc above the bin";
    EXPECT_EQ(circus->foundObjectsCount(), 1);
    EXPECT_EQ(Counter(), "14");
    EXPECT_EQ(Plays("mysor"), 1u);
    EXPECT_EQ(Plays("galochka"), 0u);
}

// At the signal after the first landing every effect stops, the clock's tick among them (it does not
// come back), and the praise plays; when a second package has landed by then, neither happens.
TEST_F(CircusFindTest, TheFirstLandingsSignalSilencesEveryEffectOnlyWhenOneIsIn) {
    OpenSearch();
    ASSERT_TRUE(AudioPlayer::Instance()->IsSoundPlaying("Timer"));
    Tap(Package(0));
    ASSERT_TRUE(h.StepUntil([&] { return circus->foundObjectsCount() == 1; }, 60 * 8));
    EXPECT_TRUE(AudioPlayer::Instance()->IsSoundPlaying("Timer"));
    ASSERT_TRUE(h.StepUntil([&] { return Plays("qv-52") == 1; }, 60 * 2));
    h.Step();
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("Timer"));
    h.StepSeconds(3);
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("Timer"));
}

// Two packages of about the same way, tapped a frame apart, are both in before the first's signal.
TEST_F(CircusFindTest, TwoInByTheFirstSignalLeaveTheSoundsAlone) {
    OpenSearch();
    const std::size_t praised = Plays("qv-52");
    // The two whose ways to the bin differ least; the farther one first.
    const eng::Vector3 bin = h.Find("Bin/find_target")->transform().Position();
    std::vector<std::pair<float, eng::GameObject*>> ways;
    for (const auto& p : Packages().ItemObjectsOnSceene)
        ways.emplace_back((p->transform().Position() - eng::Vector3{bin.x, bin.y, 0}).Length(), p.Get());
    std::sort(ways.begin(), ways.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t pair = 0;
    for (std::size_t i = 1; i + 1 < ways.size(); ++i)
        if (ways[i + 1].first - ways[i].first < ways[pair + 1].first - ways[pair].first) pair = i;
    Tap(ways[pair + 1].second);
    Tap(ways[pair].second);
    ASSERT_TRUE(h.StepUntil([&] { return circus->foundObjectsCount() == 2; }, 60 * 8));
    h.StepSeconds(3);
    EXPECT_EQ(Plays("qv-52"), praised);
    EXPECT_TRUE(AudioPlayer::Instance()->IsSoundPlaying("Timer"));
}

TEST_F(CircusFindTest, AHintPlaysAWhooshAndPulsesTheFirstActivePackageEveryEightSeconds) {
    OpenSearch();
    ASSERT_TRUE(h.StepUntil([&] { return circus->lastFoundTime() != 0; }, 60 * 3));
    const std::size_t whooshes = Plays("Zvyk zaleta");
    h.StepSeconds(7.9f);
    EXPECT_FALSE(circus->isShowingHelp);
    h.StepSeconds(0.2f);
    EXPECT_TRUE(circus->isShowingHelp);
    EXPECT_EQ(circus->HelpObject(), Package(0));
    EXPECT_EQ(Plays("Zvyk zaleta"), whooshes + 1);
    h.StepSeconds(8);
    EXPECT_EQ(Plays("Zvyk zaleta"), whooshes + 2);
}

// After time over the packages left still fly into the bin, but no second pop-up comes.
TEST_F(CircusFindTest, AfterTimeOverPackagesStillFlyButTheGameEndsOnce) {
    OpenSearch();
    const int shownBefore = PopUpController::timesShown();
    ASSERT_TRUE(h.StepUntil([&] { return TimeController::Instance()->LeftTime() < 0.8f; }, 60 * 62));
    // The package nearest the bin, so that it lands while the pop-up shows.
    const eng::Vector3 bin = h.Find("Bin/find_target")->transform().Position();
    eng::GameObject* nearest = Package(0);
    for (const auto& p : Packages().ItemObjectsOnSceene)
        if ((p->transform().Position() - bin).Length() < (nearest->transform().Position() - bin).Length())
            nearest = p.Get();
    const eng::Ref<eng::GameObject> late(nearest);
    Tap(late.Get());  // lands after the time is over
    ASSERT_TRUE(h.StepUntil([&] { return PopUpController::IsShowing(); }, 60));
    EXPECT_TRUE(circus->winThisGame());
    Tap(Package(nearest == Package(3) ? 4 : 3));
    EXPECT_EQ(Packages().currentFindingCount, 2) << "packages still fly after the time is over";
    ASSERT_TRUE(h.StepUntil([&] { return !late || !late->ActiveSelf(); }, 60 * 6));
    ASSERT_TRUE(late) << "in the bin before the pop-up left";
    EXPECT_EQ(circus->foundObjectsCount(), 1);
    for (int frame = 0; frame < 90 && h.ActiveSceneName() == "CircusFind"; ++frame) h.Step();
    EXPECT_EQ(PopUpController::timesShown(), shownBefore + 1);
    EXPECT_EQ(h.log().Count("of 15 found"), 1u);
}

// Everything in, then the time over: the all-in end closes the lid and leaves the countdown going,
// unheard, and a second end of either kind does nothing.
TEST_F(CircusFindTest, TheAllInEndRunsOnceAndClosesTheLid) {
    OpenSearch();
    h.StepSeconds(2);
    const int shownBefore = PopUpController::timesShown();
    circus->AllElementsFoundHandler();
    circus->AllElementsFoundEvent.Raise();
    circus->EndOfTheGame();
    TimeController::Instance()->TimeIsOverEvent.Raise();
    EXPECT_EQ(PopUpController::timesShown(), shownBefore + 1);
    EXPECT_EQ(h.log().Count("of 15 found"), 1u);
    h.StepSeconds(0.8f);
    EXPECT_NEAR(h.Find("Bin/bin_lid")->transform().LocalPosition().y, 1.37f, 1e-3);
    EXPECT_NEAR(h.Find("Bin/bin_lid")->transform().LocalEulerAngles().z, 270, 1e-2);
}

// Scripted players: every package, a third of them, and an idle child. The circus reads no age, so
// a two-plus child's coins fly straight into the wallet.
struct PlayerCase {
    const char* name;
    int finds;
    int stars;
};

class CircusFindPlayer : public CircusFindTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(CircusFindPlayer, PlaysToThePopUpAndBackWithStarsCoinsAndProgress) {
    const PlayerCase& c = GetParam();
    OpenSearch();
    const double opened = h.engine().Time().Time();
    for (int i = 0; i < c.finds; ++i) Tap(Package(i));  // up to fifteen may fly at once
    ASSERT_TRUE(h.StepUntil([&] { return PopUpController::IsShowing(); }, 60 * 70));
    const double ended = h.engine().Time().Time() - opened;
    if (c.finds == 15) {
        EXPECT_LT(ended, 10);
    } else {
        EXPECT_GT(ended, Circus::kCountSeconds - 0.5);
    }
    EXPECT_EQ(circus->foundObjectsCount(), c.finds);
    EXPECT_EQ(h.log().Count("CircusFind: " + std::to_string(c.finds) + " of 15 found, " +
                            std::to_string(c.stars) + " stars"),
              1u);
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 60 * 30));
    EXPECT_EQ(CoinsController::GetCoins(), c.finds);
    EXPECT_EQ(h.engine().Settings().GetString("lastFinishedLocation", ""), "CircusFind");
}

INSTANTIATE_TEST_SUITE_P(Players, CircusFindPlayer,
                         ::testing::Values(PlayerCase{"FindsAll", 15, 3}, PlayerCase{"FindsFive", 5, 2},
                                           PlayerCase{"FindsNone", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The busiest moment as a child sees it: packages flying into the open bin, the wheel turning.
TEST_F(CircusFindTest, TheBusiestMomentIsDrawnWithSkyWheelPackagesAndBin) {
    eng::DesktopWindow window;
    ASSERT_TRUE(finding_test::OpenSmallWindow(window, h)) << h.log().Dump();
    OpenSearch();
    h.StepSeconds(2);
    for (int i = 0; i < 4; ++i) Tap(Package(i));
    h.StepSeconds(1.3f);
    const finding_test::Image image = finding_test::DrawnFrame(window, h, "quillo-circus-find");
    ASSERT_TRUE(image);
    // The sky at the top right, the grass at the bottom right, and the many colours between.
    const SDL_Color sky = PixelAt(image.get(), 300, 60);
    EXPECT_GT(sky.b, sky.r + 60) << "the sky is blue";
    const SDL_Color grass = PixelAt(image.get(), 318, 170);
    EXPECT_GT(grass.g, grass.b + 20) << "the ground is green";
    EXPECT_GT(DistinctColours(image.get()), 30u);
}

}  // namespace
