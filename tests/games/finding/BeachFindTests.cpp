// The beach's finding game on its shipped scene: the toys placed, the panel sliding in, taps and
// flights into the logos, refusals, the hint, the birds and the cupid, the end once, scripted players,
// and the busiest moment drawn through the window's software renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/DesktopWindow.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "games/finding/Finding.h"
#include "games/finding/beach/BeachFindController.h"
#include "tests/games/finding/FindingDrawn.h"

namespace {

using Beach = BeachFindController;

class BeachFindTest : public GameCoreTest {
protected:
    BeachFindTest() { Quillo::SetupFinding(h.engine()); }

    void Open() {
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.Start("BeachFind");
        h.Step();
        beach = h.Find("SceneController")->GetComponent<Beach>();
        ASSERT_NE(beach, nullptr);
    }
    void OpenSearch() {
        Open();
        ASSERT_TRUE(h.StepUntil([&] { return beach->isReadyToFind(); }, 90));
    }
    Beach::FindItemObject& Type(int index) { return *beach->objectsToFind()[static_cast<std::size_t>(index)]; }
    eng::GameObject* Toy(int type, int copy = 0) {
        return Type(type).ItemObjectsOnSceene[static_cast<std::size_t>(copy)].Get();
    }
    void Tap(eng::GameObject* object) { ASSERT_TRUE(eng::testing::TapObject(h, object)); }
    std::size_t Plays(std::string_view clip) {
        return eng::AudioSystem::Find()->Headless().Count(eng::AudioCallKind::Play, clip);
    }
    std::size_t Refusals() { return Plays("qv-47") + Plays("qv-117"); }
    std::size_t Praises() { return Plays("qv-44") + Plays("qv-45") + Plays("qv-46") + Plays("qv-52"); }
    eng::Vector2 Panel() {
        return h.Find("FindCanvas/AllObjectsToFind")->GetComponent<eng::RectTransform>()->anchoredPosition;
    }
    // Lets the voice line in progress end, so the next one may start.
    void Hush() {
        if (eng::AudioSource* speech = AudioPlayer::Instance()->SpeechSource()) speech->Stop();
    }

    Beach* beach = nullptr;
};

TEST_F(BeachFindTest, StarsFollowTheShareFound) {
    const int stars[] = {1, 1, 1, 1, 2, 2, 3, 3};
    for (int found = 0; found <= 7; ++found) EXPECT_EQ(Beach::SetStarsCount(found, 7), stars[found]) << found;
}

TEST_F(BeachFindTest, EachToyShowsOneToFourCopiesApartWithItsCounterAndLogo) {
    Open();
    const char* order[] = {"BEACH_BALL", "BEACH_BUCKET", "BEACH_CIRCLE", "BEACH_HAT",
                           "BEACH_SHELL", "BEACH_SHIP", "BEACH_SHOVEL"};
    ASSERT_EQ(beach->objectsToFind().size(), 7u);
    std::vector<eng::GameObject*> placed;
    for (int i = 0; i < 7; ++i) {
        const auto& type = Type(i);
        SCOPED_TRACE(type.itemTypeName);
        EXPECT_EQ(type.itemTypeName, order[i]);
        EXPECT_EQ(type.targetFindingCount, 1);
        EXPECT_EQ(type.AllItemObjects.size(), 5u);
        EXPECT_GE(type.ItemObjectsOnSceene.size(), 1u);
        EXPECT_LE(type.ItemObjectsOnSceene.size(), 4u);
        EXPECT_EQ(type.itemLogoTarget->Name(), type.lowerTypeName + "_logo");
        ASSERT_TRUE(type.TextCount);
        EXPECT_EQ(type.TextCount->gameObject().Name(), "count");
        for (const auto& o : type.ItemObjectsOnSceene) {
            EXPECT_TRUE(o->ActiveSelf());
            EXPECT_NE(o->Name().find(type.lowerTypeName), std::string::npos);
            placed.push_back(o.Get());
        }
    }
    // No two placed toys within the placement's reach of each other.
    for (std::size_t a = 0; a < placed.size(); ++a)
        for (std::size_t b = a + 1; b < placed.size(); ++b)
            EXPECT_GT((placed[a]->transform().Position() - placed[b]->transform().Position()).Length(), 0.5f + 0.4f);
    EXPECT_TRUE(h.log().Contains("BeachFind: on the sand:"));
}

TEST_F(BeachFindTest, TheOpeningPlaysTheSeaAndTwoVoicesWhileThePanelSlidesIn) {
    Open();
    EXPECT_EQ(Plays("Zvyk morya"), 1u);
    bool seaLooped = false;
    for (eng::AudioSource* s : AudioPlayer::Instance()->EffectSources())
        if (s->Clip() && s->Clip()->Name() == "Zvyk morya") seaLooped = s->Loop() && std::abs(s->Volume() - 0.4f) < 1e-4f;
    EXPECT_TRUE(seaLooped);
    EXPECT_EQ(Plays("qv-53"), 1u);
    EXPECT_GT(Panel().y, 60);
    // Taps while the panel slides do nothing.
    Tap(Toy(0));
    EXPECT_EQ(Plays("sand_tap"), 0u);
    ASSERT_TRUE(h.StepUntil([&] { return beach->isReadyToFind(); }, 90));
    EXPECT_NEAR(Panel().x, 153, 1e-3);
    EXPECT_NEAR(Panel().y, -5.2f, 1e-3);
    EXPECT_TRUE(Toy(0)->ActiveSelf());
    EXPECT_GT(TimeController::Instance()->LeftTime(), 57);
    ASSERT_TRUE(h.StepUntil([&] { return Plays("qv-54") == 1; }, 60 * 6));
}

TEST_F(BeachFindTest, ATappedToyFliesIntoItsLogoWhichTurnsIntoACheckMark) {
    OpenSearch();
    eng::GameObject* ship = Toy(5);
    eng::GameObject* logo = Type(5).itemLogoTarget.Get();
    Hush();
    Tap(ship);
    EXPECT_EQ(Plays("sand_tap"), 1u);
    h.Step();
    EXPECT_EQ(Type(5).currentFindingCount, 1);
    EXPECT_FALSE(ship->GetComponent<eng::CircleCollider2D>()->Enabled());
    auto* sprite = ship->GetComponent<eng::SpriteRenderer>();
    EXPECT_EQ(sprite->SortingLayerName(), "Canvas");
    EXPECT_EQ(sprite->SortingOrder(), 10 + 15);
    EXPECT_EQ(Praises(), 1u);
    ASSERT_TRUE(h.StepUntil([&] { return !ship->ActiveSelf(); }, 60 * 3));
    EXPECT_EQ(beach->foundObjectsCount(), 1);
    EXPECT_TRUE(Type(5).ItemIsFound);
    EXPECT_EQ(Type(5).targetFindingCount, 0);
    EXPECT_EQ(Type(5).currentFindingCount, 0);
    EXPECT_EQ(Plays("galochka"), 1u);
    EXPECT_FALSE(logo->GetComponent<eng::Image>()->Enabled());
    EXPECT_TRUE(logo->Child(1)->ActiveSelf());
    EXPECT_EQ(Type(5).TextCount->text, "") << "the beach never writes its counters";
    EXPECT_GE(Plays("Zvyk zaleta"), 1u);
}

// A found toy, and another copy of a toy whose copy flies, shake instead of flying; the collider is
// off while they shake, and a refusal voice speaks only when no voice line is playing.
TEST_F(BeachFindTest, ATapOnAFoundOrFlyingToyIsRefusedWithAShake) {
    OpenSearch();
    int type = -1;
    for (int i = 0; i < 7 && type < 0; ++i)
        if (Type(i).ItemObjectsOnSceene.size() >= 3) type = i;
    ASSERT_GE(type, 0) << "a toy with three copies out";
    eng::GameObject* first = Toy(type, 0);
    eng::GameObject* second = Toy(type, 1);
    eng::GameObject* third = Toy(type, 2);
    Hush();
    Tap(first);
    Hush();
    Tap(second);  // while the first flies
    EXPECT_EQ(Refusals(), 1u);
    EXPECT_FALSE(second->GetComponent<eng::CircleCollider2D>()->Enabled());
    h.StepSeconds(0.5f);
    EXPECT_GT(second->transform().LocalScale().x, 1.0f);
    Tap(second);  // the shake's collider is off: this tap finds nothing
    EXPECT_EQ(Refusals(), 1u);
    EXPECT_EQ(Plays("sand_tap"), 2u);
    ASSERT_TRUE(h.StepUntil([&] { return !first->ActiveSelf(); }, 60 * 3));
    EXPECT_TRUE(second->GetComponent<eng::CircleCollider2D>()->Enabled());
    EXPECT_NEAR(second->transform().LocalScale().x, 1.0f, 1e-4);
    EXPECT_TRUE(second->ActiveSelf());
    // The toy is found: a third copy is refused as well, without a voice while one speaks.
    AudioPlayer::Instance()->PlaySpeech("qv-53");
    Tap(third);
    EXPECT_EQ(Refusals(), 1u);
    EXPECT_FALSE(third->GetComponent<eng::CircleCollider2D>()->Enabled());
    h.StepSeconds(2);
    EXPECT_EQ(beach->foundObjectsCount(), 1);
    EXPECT_TRUE(third->ActiveSelf());
}

TEST_F(BeachFindTest, AHintComesEightSecondsAfterTheLastPressOnTheShovelFirst) {
    OpenSearch();
    eng::GameObject* decoy = eng::GameObject::Create("shore_decoy");
    decoy->transform().SetPosition({0, 3, 0});
    decoy->AddComponent<eng::BoxCollider2D>()->size = {1, 0.5f};
    h.StepSeconds(5);
    Tap(decoy);  // any collider restarts the delay; this one has no toy's name
    EXPECT_EQ(Plays("sand_tap"), 0u);
    h.StepSeconds(7.8f);
    EXPECT_FALSE(beach->isShowingHelp);
    h.StepSeconds(0.3f);
    EXPECT_TRUE(beach->isShowingHelp);
    EXPECT_EQ(beach->HelpObject(), Toy(6));
    // Tapping the pulsing shovel takes the hint off it and flies it home.
    Tap(Toy(6));
    ASSERT_TRUE(h.StepUntil([&] { return !Toy(6)->ActiveSelf(); }, 60 * 3));
    EXPECT_FALSE(beach->isShowingHelp);
    EXPECT_EQ(Toy(6)->GetComponent<eng::SpriteRenderer>()->SortingOrder(), 10 + 15);
}

TEST_F(BeachFindTest, BirdsCallAndTheCupidFliesFromAlternateSidesEveryThirteenSeconds) {
    Open();
    std::vector<float> sides;
    std::vector<double> times;
    const auto step = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            const auto before = beach->lastCupidStart();
            h.Step();
            if (beach->lastCupidStart() != before) {
                sides.push_back(beach->lastCupidStart()->x);
                times.push_back(h.engine().Time().Time());
            }
        }
    };
    // The first bird call comes once the game has run 5 s, search open or not; then every 8 or 9 s.
    step(5.2f - static_cast<float>(h.engine().Time().Time()));
    EXPECT_EQ(Plays("Ptizu"), 1u);
    step(9.1f);
    EXPECT_EQ(Plays("Ptizu"), 2u);
    step(30);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 13, 0.05);
    EXPECT_NEAR(times[1] - times[0], 13, 0.05);
    ASSERT_GE(sides.size(), 3u);
    EXPECT_EQ(sides[0], 8);
    EXPECT_EQ(sides[1], -8);
    EXPECT_EQ(sides[2], 8);
    EXPECT_GE(Plays("angels_appear"), 2u) << "the cupid flew in";
}

TEST_F(BeachFindTest, TheEndRunsOnceAndStopsTapsBirdsHintsAndTheCupid) {
    OpenSearch();
    h.StepSeconds(14 - static_cast<float>(h.engine().Time().Time()));  // the cupid has come once
    ASSERT_TRUE(beach->lastCupidStart());
    const int shownBefore = PopUpController::timesShown();
    beach->AllElementsFoundHandler();
    const float left = TimeController::Instance()->LeftTime();
    beach->AllElementsFoundEvent.Raise();
    TimeController::Instance()->TimeIsOverEvent.Raise();
    EXPECT_EQ(PopUpController::timesShown(), shownBefore + 1);
    EXPECT_EQ(h.log().Count("found, 1 stars"), 1u);
    for (const auto& type : beach->objectsToFind())
        for (const auto& o : type->ItemObjectsOnSceene)
            EXPECT_FALSE(o->GetComponent<eng::CircleCollider2D>()->Enabled()) << o->Name();
    const auto birds = Plays("Ptizu"), taps = Plays("sand_tap");
    const auto cupidStart = beach->lastCupidStart();
    Tap(Toy(0));
    // Until the pop-up leaves with the scene: long enough for a bird, a hint and a cupid had the game
    // gone on.
    const eng::Ref<Beach> game(beach);
    for (int frame = 0; frame < 60 * 14; ++frame) {
        h.Step();
        if (!game) break;
        if (frame == 60 * 2) {
            EXPECT_NEAR(Panel().y, 70, 1e-3);
        }
        EXPECT_EQ(beach->lastCupidStart(), cupidStart);
        EXPECT_FALSE(beach->isShowingHelp);
        EXPECT_EQ(TimeController::Instance()->LeftTime(), left) << "the count stopped";
    }
    EXPECT_EQ(Plays("sand_tap"), taps);
    EXPECT_EQ(Plays("Ptizu"), birds);
    EXPECT_EQ(PopUpController::timesShown(), shownBefore + 1);
}

// The found-all test waits for both the landing and its signal: a flight slowed behind its signal
// still ends the game, once.
TEST_F(BeachFindTest, FindingEverythingEndsTheGameEvenWhenTheLastFlightLandsLate) {
    OpenSearch();
    for (int i = 0; i < 6; ++i) {
        Tap(Toy(i));
        h.StepSeconds(2.2f);
    }
    Tap(Toy(6));
    h.Step();
    h.engine().Time().SetTimeScale(0);
    h.StepSeconds(3);
    EXPECT_FALSE(beach->winThisGame());
    h.engine().Time().SetTimeScale(1);
    h.StepSeconds(3);
    EXPECT_TRUE(beach->winThisGame());
    EXPECT_EQ(h.log().Count("BeachFind: 7 of 7 found, 3 stars"), 1u);
}

// Scripted players: everything found, a few, and an idle child.
struct PlayerCase {
    const char* name;
    int finds;
    int stars;
};

class BeachFindPlayer : public BeachFindTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(BeachFindPlayer, PlaysToThePopUpAndBackWithStarsCoinsAndProgress) {
    const PlayerCase& c = GetParam();
    OpenSearch();
    const double opened = h.engine().Time().Time();
    for (int i = 0; i < c.finds; ++i) {
        Tap(Toy(i));
        h.StepSeconds(2.2f);
    }
    ASSERT_TRUE(h.StepUntil([&] { return PopUpController::IsShowing(); }, 60 * 70));
    const double ended = h.engine().Time().Time() - opened;
    if (c.finds == 7)
        EXPECT_LT(ended, 7 * 2.2 + 0.5);
    else
        EXPECT_GT(ended, Beach::kCountSeconds - 1.5);
    EXPECT_EQ(beach->foundObjectsCount(), c.finds);
    ASSERT_TRUE(h.StepUntil([&] { return PopUpController::Instance()->AllStarsShowed(); }, 60 * 20));
    EXPECT_EQ(PopUpController::Instance()->CurrentShowingStars(), c.stars);
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 60 * 30));
    EXPECT_EQ(CoinsController::GetCoins(), c.finds);
    EXPECT_EQ(h.engine().Settings().GetString("lastFinishedLocation", ""), "BeachFind");
}

INSTANTIATE_TEST_SUITE_P(Players, BeachFindPlayer,
                         ::testing::Values(PlayerCase{"FindsAll", 7, 3}, PlayerCase{"FindsFour", 4, 2},
                                           PlayerCase{"FindsNone", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The busiest moment as a child sees it: a toy flying, the hint pulsing, the cupid in the air.
TEST_F(BeachFindTest, TheBusiestMomentIsDrawnWithSkySeaSandAndToys) {
    eng::DesktopWindow window;
    ASSERT_TRUE(finding_test::OpenSmallWindow(window, h)) << h.log().Dump();
    OpenSearch();
    ASSERT_TRUE(h.StepUntil([&] { return beach->isShowingHelp && beach->lastCupidStart(); }, 60 * 20));
    Tap(Toy(0));
    h.StepSeconds(1.2f);
    const finding_test::Image image = finding_test::DrawnFrame(window, h, "quillo-beach-find");
    ASSERT_TRUE(image);
    // The sky at the top left, the sand at the bottom, and the many colours of the toys between.
    const SDL_Color sky = PixelAt(image.get(), 4, 30);
    EXPECT_GT(sky.b, sky.r + 40) << "the sky is blue";
    const SDL_Color sand = PixelAt(image.get(), 160, 176);
    EXPECT_GT(sand.r, sand.b + 40) << "the sand is sandy";
    EXPECT_GT(DistinctColours(image.get()), 30u);
}

}  // namespace
