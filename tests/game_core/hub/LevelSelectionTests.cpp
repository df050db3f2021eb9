// The level-selection wheel on the shipped scene: the stars drawn from the progress, the bounce and
// the entry by itself, taps on stars, the ball and the jukebox, the intro once per run, the turning
// wheel with upright cabins, the developer unlock, and the same wheel after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Touch.h"
#include "framework/core/QuilloSettings.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/hub/LevelSelectionController.h"
#include "game_core/progress/DataController.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

using Quillo::SceneLoader;
using Quillo::Scenes;
using L = LocationType;
using G = GameType;

// Together with kTypes this fixes the order of every 15-entry list here: index = location * 3 +
// type. The beach sorter, for example, is 3 * 3 + 2 = 11.
constexpr L kLocations[] = {L::LOCATION_CAFE, L::LOCATION_FOREST, L::LOCATION_FAIR, L::LOCATION_BEACH,
                            L::LOCATION_CIRCUS};
constexpr G kTypes[] = {G::GAME_FEEDER, G::GAME_FINDER, G::GAME_SORTER};

// The circus is served by the default branch, so a value outside the five locations would also
// give its cabin.
std::string CabinName(L l) {
    switch (l) {
        case L::LOCATION_CAFE:
            return "CafeCabin";
        case L::LOCATION_FOREST:
            return "ForestCabin";
        case L::LOCATION_FAIR:
            return "FairCabin";
        case L::LOCATION_BEACH:
            return "BeachCabin";
        default:
            return "CircusCabin";
    }
}
std::string StarPath(L l, G g) {
    // The enum's number is the index, so the names must stay in the order feeder 0, finder 1,
    // sorter 2, and no other value may be passed.
    static const char* names[] = {"FeedingStar", "FinderStar", "SorterStar"};
    return "Wheel/Cabins/" + CabinName(l) + "/Stars/" + names[static_cast<int>(g)];
}

// What a child sees of a star.
enum class Look { Finished, Bouncing, Dim };

class LevelSelectionTest : public GameCoreTest {
protected:
    // The flag is static and outlives the fixture. Resetting it in the destructor keeps the unlock
    // from reaching the next test, even when an assertion ended this one early.
    ~LevelSelectionTest() override { Quillo::QuilloSettings::isUnlockedProgress = false; }

    // Tests that need particular progress or settings make those changes before calling this, so
    // the wheel is built from them. A failed assertion in here leaves only this helper, not the
    // calling test.
    void Open() {
        DefineBuiltGameStandIns(h);
        h.Start("LevelSelection");
        h.Step();
        wheel = h.Find("LevelSelectionController")->GetComponent<LevelSelectionController>();
        ASSERT_NE(wheel, nullptr);
    }
    Star* StarOf(L l, G g) { return wheel->GetLocationByType(l)->GetStar(g); }
    // A star counts as lit only if it is active, can be touched and carries a sprite other than
    // the dim one. Bouncing is asked only of lit stars, so a star whose collider is enabled by the
    // developer unlock but which is not open still reads as Dim.
    Look LookOf(L l, G g) {
        Star* star = StarOf(l, g);
        const auto* sprite = star->spriteRenderer.Get();
        const bool lit = star->isActive && star->collider2d->Enabled() && sprite->GetSprite() &&
                         sprite->GetSprite()->Name() != "WheelStarDim";
        if (!lit) return Look::Dim;
        return star->IsBouncing() ? Look::Bouncing : Look::Finished;
    }
    // Every star's look, in the order of kLocations and kTypes.
    std::vector<Look> Looks() {
        std::vector<Look> out;
        for (L l : kLocations)
            for (G g : kTypes) out.push_back(LookOf(l, g));
        return out;
    }
    // The assertion covers the delivery of the tap, not the star's answer to it, so tapping a dim
    // star passes here and the caller checks what happened.
    void Tap(L l, G g) { ASSERT_TRUE(eng::testing::TapObject(h, h.Find(StarPath(l, g)))); }
    static DataController::LocationInfo& Info(L l) { return *DataController::GetLocationInfo(l); }

    LevelSelectionController* wheel = nullptr;
};

// Index 0 is the cafe's feeder, the first pair in the order of kLocations and kTypes.
std::vector<Look> OnlyCafeFeedingBouncing() {
    std::vector<Look> v(15, Look::Dim);
    v[0] = Look::Bouncing;
    return v;
}

TEST_F(LevelSelectionTest, FirstStartOpensTheCafeFeedingGameWhichEntersByItselfAfterSevenSeconds) {
    Open();
    EXPECT_EQ(Looks(), OnlyCafeFeedingBouncing());
    // The stored list holds the enum's numbers as text, so "0" is the feeder.
    EXPECT_EQ(h.engine().Settings().GetString("LOCATION_CAFE_gametypes_opened"), "0");
    EXPECT_EQ(h.engine().Settings().GetInt("LOCATION_CAFE_is_location_opened"), 1);
    // 6.8 and then 0.3 more seconds bracket the seven-second wait: nothing may load before it, and
    // by 7.1 the load must have begun.
    h.StepSeconds(6.8f);
    EXPECT_FALSE(SceneLoader::IsLoadingLevel());
    h.StepSeconds(0.3f);
    ASSERT_TRUE(SceneLoader::IsLoadingLevel());
    EXPECT_EQ(Quillo::SceneManagement::SceneLoaderBase::GetTargetSceneName(), "CafeFeeding");
    // Entering by itself ends the ambience as a tap does, so it does not follow the child into the game.
    for (const char* loop : {"Zvyk morya", "Tolpa v menu", "Ptizu"})
        EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying(loop)) << loop;
    EXPECT_TRUE(wheel->IsInTransition());
}

TEST_F(LevelSelectionTest, TheEntryByItselfWaitsWhileTheGameIsPaused) {
    Open();
    h.engine().Time().SetTimeScale(0);
    // Two seconds past the normal wait. The entry must still be pending afterwards, which tells a
    // halted wait from a cancelled one.
    h.StepSeconds(9);
    EXPECT_FALSE(SceneLoader::IsLoadingLevel());
    EXPECT_TRUE(StarOf(L::LOCATION_CAFE, G::GAME_FEEDER)->IsAutoTransitionPending());
}

TEST_F(LevelSelectionTest, AfterTheWholeChainEveryStarIsLitAndStillAndNothingStartsByItself) {
    for (L l : kLocations)
        for (G g : kTypes) {
            Info(l).OpenGameType(g);
            Info(l).FinishGameType(g, true);
        }
    Open();
    EXPECT_EQ(Looks(), std::vector<Look>(15, Look::Finished));
    // Longer than the seven seconds after which an open, unfinished game would have entered.
    h.StepSeconds(8);
    EXPECT_FALSE(SceneLoader::IsLoadingLevel());
    // A finished game can be played again.
    Tap(L::LOCATION_FAIR, G::GAME_FINDER);
    ASSERT_TRUE(SceneLoader::IsLoadingLevel());
    EXPECT_EQ(Quillo::SceneManagement::SceneLoaderBase::GetTargetSceneName(), "FairFind");
}

TEST_F(LevelSelectionTest, AClosedLocationShowsThreeDimStarsWhateverItsListSays) {
    h.storedPrefs();
    // The lists below would give a finished feeder and a bouncing finder if the location were
    // open. The closed flag has to win over both.
    h.engine().Settings().SetInt("LOCATION_FAIR_is_location_opened", 0);
    h.engine().Settings().SetString("LOCATION_FAIR_gametypes_opened", "0 1");
    h.engine().Settings().SetString("LOCATION_FAIR_gametypes_finished", "0");
    Open();
    for (G g : kTypes) EXPECT_EQ(LookOf(L::LOCATION_FAIR, g), Look::Dim);
    EXPECT_FALSE(StarOf(L::LOCATION_FAIR, G::GAME_FEEDER)->collider2d->Enabled());
}

TEST_F(LevelSelectionTest, TwoOpenGamesBounceTogetherAndTheFirstEntryWins) {
    Info(L::LOCATION_CIRCUS).OpenGameType(G::GAME_FINDER);
    Open();
    EXPECT_EQ(LookOf(L::LOCATION_CIRCUS, G::GAME_FINDER), Look::Bouncing);
    EXPECT_EQ(LookOf(L::LOCATION_CAFE, G::GAME_FEEDER), Look::Bouncing);
    h.StepSeconds(7.1f);
    ASSERT_TRUE(SceneLoader::IsLoadingLevel());
    const std::string target = Quillo::SceneManagement::SceneLoaderBase::GetTargetSceneName();
    // Both stars wait the same seven seconds and the test does not fix which one fires first, so
    // either target is accepted.
    EXPECT_TRUE(target == "CafeFeeding" || target == "CircusFind") << target;
    // The first entry must also end the other star's wait, or a second load could be asked for
    // during the switch.
    EXPECT_FALSE(StarOf(L::LOCATION_CAFE, G::GAME_FEEDER)->IsAutoTransitionPending());
    EXPECT_FALSE(StarOf(L::LOCATION_CIRCUS, G::GAME_FINDER)->IsAutoTransitionPending());
}

TEST_F(LevelSelectionTest, ATapOnALitStarClicksEndsTheAmbienceAndAsksForItsGameOnce) {
    Open();
    // The loops are checked as playing before the tap, which gives the later check that they
    // stopped its meaning.
    h.StepSeconds(1);
    for (const char* loop : {"Zvyk morya", "Tolpa v menu", "Ptizu"})
        EXPECT_TRUE(AudioPlayer::Instance()->IsSoundPlaying(loop)) << loop;
    // A dim star cannot be touched.
    Tap(L::LOCATION_BEACH, G::GAME_SORTER);
    EXPECT_FALSE(SceneLoader::IsLoadingLevel());
    EXPECT_EQ(Plays("knopka"), 0);
    Tap(L::LOCATION_CAFE, G::GAME_FEEDER);
    ASSERT_TRUE(SceneLoader::IsLoadingLevel());
    EXPECT_EQ(Quillo::SceneManagement::SceneLoaderBase::GetTargetSceneName(), "CafeFeeding");
    EXPECT_EQ(Plays("knopka"), 1);
    for (const char* loop : {"Zvyk morya", "Tolpa v menu", "Ptizu"})
        EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying(loop)) << loop;
    EXPECT_FALSE(StarOf(L::LOCATION_CAFE, G::GAME_FEEDER)->IsAutoTransitionPending());
    // The scene is still up while the load runs, so the star can be tapped again. The click count
    // must stay at 1.
    Tap(L::LOCATION_CAFE, G::GAME_FEEDER);
    EXPECT_EQ(Plays("knopka"), 1) << "a second tap during the switch does nothing";
}

TEST_F(LevelSelectionTest, TheBallJumpsAndTheJukeboxLeadsToItsScene) {
    Open();
    ASSERT_TRUE(eng::testing::TapObject(h, h.Find("Ball")));
    // Plays counts over the whole test, so the ball's click makes 1 and the jukebox's click
    // further down makes 2.
    EXPECT_EQ(Plays("knopka"), 1);
    EXPECT_TRUE(h.Find("Ball")->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo().IsName(
        "Beach_Ball_Jump"));
    EXPECT_FALSE(SceneLoader::IsLoadingLevel());
    ASSERT_TRUE(eng::testing::TapObject(h, h.Find("Jukebox")));
    EXPECT_EQ(Plays("knopka"), 2);
    ASSERT_TRUE(SceneLoader::IsLoadingLevel());
    EXPECT_EQ(Quillo::SceneManagement::SceneLoaderBase::GetTargetSceneName(), "Jukebox");
}

TEST_F(LevelSelectionTest, TheIntroIsSpokenOnTheFirstVisitOnlyAndTheAmbienceOnEveryVisit) {
    // A nearly empty scene whose one use is to be somewhere else to go, so that the wheel can be
    // left and visited again.
    h.DefineScene("Other", {{"objects", nlohmann::json::array({{{"name", "ObjOther"}}})}});
    Open();
    EXPECT_TRUE(AudioPlayer::Instance()->IsSpeechPlaying("cv_qv-1"));
    // The second line follows without any input. Waiting until it plays makes sure the whole intro
    // was begun before the scene is left.
    ASSERT_TRUE(h.StepUntil([] { return AudioPlayer::Instance()->IsSpeechPlaying("cv_qv-2"); }, 900));
    h.LoadScene("Other");
    h.LoadScene("LevelSelection");
    // Gives a wrongly repeated intro time to be spoken. The counts cover both visits: one for each
    // spoken line, two for each ambience loop.
    h.StepSeconds(8);
    EXPECT_EQ(Plays("cv_qv-1"), 1);
    EXPECT_EQ(Plays("cv_qv-2"), 1);
    EXPECT_EQ(Plays("Zvyk morya"), 2);
    EXPECT_EQ(Plays("Ptizu"), 2);
}

TEST_F(LevelSelectionTest, LeavingBeforeTheSecondIntroLineDropsIt) {
    h.DefineScene("Other", {{"objects", nlohmann::json::array({{{"name", "ObjOther"}}})}});
    Open();
    // The scene is left right after opening, while the second line is still to come. The six
    // seconds that follow would let it play if it had outlived its scene, and the error text shows
    // that dropping it raised no complaint.
    h.LoadScene("Other");
    h.StepSeconds(6);
    EXPECT_EQ(Plays("cv_qv-2"), 0);
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}

// Coarse and fine frames, with the game running and slowed.
class WheelTurnTest : public LevelSelectionTest,
                      public ::testing::WithParamInterface<std::tuple<float, float>> {};

// The wheel turns 10 degrees per second of scaled time. Over 3 seconds that makes 30 degrees at
// scale 1, 15 at scale 0.5 and none at scale 0, whatever the frame length.
TEST_P(WheelTurnTest, TheWheelTurnsWithGameTimeAndTheCabinsHangUpright) {
    const auto [delta, scale] = GetParam();
    Open();
    eng::Transform& w = h.Find("Wheel")->transform();
    const float start = w.LocalEulerAngles().z;
    h.engine().Time().SetTimeScale(scale);
    h.Step();  // the scale applies from the next frame
    // Sampled after the settling step, so that step's turn is not counted.
    const float before = w.LocalEulerAngles().z;
    // Gives 180 frames for 1/60, 12 for 0.25 and 30 for 0.1. Rounding matters because the float
    // quotient may fall just below a whole number, and a plain cast would then lose a frame.
    const int frames = static_cast<int>(std::round(3 / delta));
    for (int i = 0; i < frames; ++i) h.engine().Tick(delta);
    // Euler angles wrap at 360. A turn from 350 to 20 gives -330 here, and adding 360 restores the
    // real 30.
    float turned = w.LocalEulerAngles().z - before;
    while (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 10 * 3 * scale, 0.2f) << "from " << start;
    for (L l : kLocations) {
        // This is the world rotation, so it shows whether the cabin cancels the turn of its parent
        // wheel. Upright means the identity, where w is 1 or -1, since a quaternion and its
        // negative describe the same rotation; hence the absolute value.
        const eng::Quaternion q = h.Find("Wheel/Cabins/" + CabinName(l))->transform().Rotation();
        EXPECT_NEAR(std::abs(q.w), 1, 1e-4f) << CabinName(l);
    }
}

// The frame length and the time scale vary separately: fine and coarse frames at full speed, half
// speed, and a stopped clock that must leave the wheel where it is.
INSTANTIATE_TEST_SUITE_P(Frames, WheelTurnTest,
                         ::testing::Values(std::tuple{1.0f / 60, 1.0f}, std::tuple{0.25f, 1.0f},
                                           std::tuple{1.0f / 60, 0.5f}, std::tuple{0.1f, 0.0f}));

TEST_F(LevelSelectionTest, TheWheelStartsWithTheNextGameAtItsLowestPoint) {
    // With the cafe's feeder finished, the beach sorter is the game left to play, so the beach
    // cabin is the one expected at the bottom.
    Info(L::LOCATION_CAFE).OpenGameType(G::GAME_FEEDER);
    Info(L::LOCATION_CAFE).FinishGameType(G::GAME_FEEDER, true);
    Info(L::LOCATION_BEACH).OpenGameType(G::GAME_SORTER);
    Open();
    const eng::Vector3 centre = h.Find("Wheel")->transform().Position();
    const eng::Vector3 cabin = h.Find("Wheel/Cabins/BeachCabin")->transform().Position();
    // Level with the centre in x and more than 3 units below it in y is the lowest point of the
    // circle. The tolerance leaves room for the little the wheel has turned since it started.
    EXPECT_NEAR(cabin.x, centre.x, 0.1f);
    EXPECT_LT(cabin.y, centre.y - 3);
}

TEST_F(LevelSelectionTest, TheDeveloperUnlockLetsEveryStarBeTapped) {
    Quillo::QuilloSettings::isUnlockedProgress = true;
    Open();
    for (L l : kLocations)
        for (G g : kTypes) EXPECT_TRUE(StarOf(l, g)->collider2d->Enabled()) << StarPath(l, g);
    // The unlock enables the collider without lighting the star, so this one looks dim and yet the
    // tap below starts its game.
    EXPECT_EQ(LookOf(L::LOCATION_FOREST, G::GAME_SORTER), Look::Dim);
    Tap(L::LOCATION_FOREST, G::GAME_SORTER);
    ASSERT_TRUE(SceneLoader::IsLoadingLevel());
    EXPECT_EQ(Quillo::SceneManagement::SceneLoaderBase::GetTargetSceneName(), "ForestSorter");
}

TEST_F(LevelSelectionTest, ProgressChangesWhileShownRedrawTheStars) {
    Open();
    Info(L::LOCATION_CAFE).FinishGameType(G::GAME_FEEDER, true);
    Info(L::LOCATION_BEACH).OpenGameType(G::GAME_SORTER);
    // No step lies between the change and this check, so the redraw has to happen within the call
    // that changes the progress.
    EXPECT_EQ(LookOf(L::LOCATION_BEACH, G::GAME_SORTER), Look::Bouncing);
    // The finished star stops at the end of its current bounce.
    h.StepSeconds(1);
    EXPECT_EQ(LookOf(L::LOCATION_CAFE, G::GAME_FEEDER), Look::Finished);
    // A bounce cut short could leave the star at an odd size; it has to come to rest at scale 1.
    EXPECT_NEAR(h.Find(StarPath(L::LOCATION_CAFE, G::GAME_FEEDER))->transform().LocalScale().x, 1, 1e-3f);
    Info(L::LOCATION_BEACH).CloseGameType(G::GAME_SORTER);
    // Closing the game takes effect at once as well: the star can no longer be touched.
    EXPECT_FALSE(StarOf(L::LOCATION_BEACH, G::GAME_SORTER)->collider2d->Enabled());
}

TEST_F(LevelSelectionTest, TheShippedWheelHasEveryStarInItsUnlockListAndNoDebugSwitch) {
    Open();
    EXPECT_FALSE(wheel->_isOnDebug);
    // Five locations times three games. With this size and every star's collider found below, the
    // list can hold no extra entries as long as the colliders differ.
    ASSERT_EQ(wheel->gameColl.size(), 15u);
    for (L l : kLocations)
        for (G g : kTypes) {
            const eng::Collider2D* c = StarOf(l, g)->collider2d.Get();
            EXPECT_NE(std::find_if(wheel->gameColl.begin(), wheel->gameColl.end(),
                                   [c](const auto& r) { return r.Get() == c; }),
                      wheel->gameColl.end())
                << StarPath(l, g);
        }
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}

TEST(LevelSelectionTables, ScenesLocationsAndTheNextGame) {
    using C = LevelSelectionController;
    // Each row gives a location, a game, its own scene and the scene that follows. The last column
    // forms one ring through all 15 games: CafeFeeding, BeachSorter, FairFind, CircusSorter,
    // ForestFeeding, CafeSorter and so on until ForestSorter leads back to CafeFeeding. A changed
    // entry can split the ring and leave some games unreachable.
    const std::tuple<L, G, Scenes, Scenes> table[] = {
        {L::LOCATION_CAFE, G::GAME_FEEDER, Scenes::CafeFeeding, Scenes::BeachSorter},
        {L::LOCATION_CAFE, G::GAME_FINDER, Scenes::CafeFind, Scenes::BeachFind},
        {L::LOCATION_CAFE, G::GAME_SORTER, Scenes::CafeSorter, Scenes::BeachFeeding},
        {L::LOCATION_FOREST, G::GAME_FEEDER, Scenes::ForestFeeding, Scenes::CafeSorter},
        {L::LOCATION_FOREST, G::GAME_FINDER, Scenes::ForestFind, Scenes::CafeFind},
        {L::LOCATION_FOREST, G::GAME_SORTER, Scenes::ForestSorter, Scenes::CafeFeeding},
        {L::LOCATION_FAIR, G::GAME_FEEDER, Scenes::FairFeeding, Scenes::CircusFind},
        {L::LOCATION_FAIR, G::GAME_FINDER, Scenes::FairFind, Scenes::CircusSorter},
        {L::LOCATION_FAIR, G::GAME_SORTER, Scenes::FairSorter, Scenes::CircusFeeding},
        {L::LOCATION_BEACH, G::GAME_FEEDER, Scenes::BeachFeeding, Scenes::FairSorter},
        {L::LOCATION_BEACH, G::GAME_FINDER, Scenes::BeachFind, Scenes::FairFeeding},
        {L::LOCATION_BEACH, G::GAME_SORTER, Scenes::BeachSorter, Scenes::FairFind},
        {L::LOCATION_CIRCUS, G::GAME_FEEDER, Scenes::CircusFeeding, Scenes::ForestFind},
        {L::LOCATION_CIRCUS, G::GAME_FINDER, Scenes::CircusFind, Scenes::ForestSorter},
        {L::LOCATION_CIRCUS, G::GAME_SORTER, Scenes::CircusSorter, Scenes::ForestFeeding},
    };
    for (const auto& [l, g, scene, next] : table) {
        EXPECT_EQ(C::GetSceneByLocationAndGame(l, g), scene);
        EXPECT_EQ(C::GetNextScene(l, g), next);
        // Preset to the last row's pair, so a lookup that writes nothing fails on the other 14
        // rows.
        L outL = L::LOCATION_CIRCUS;
        G outG = G::GAME_SORTER;
        C::GetLocationAndGameByScene(scene, outL, outG);
        EXPECT_EQ(std::tuple(outL, outG), std::tuple(l, g));
    }
    // For a scene that is not one of the 15 games the lookup leaves its output arguments as they
    // were, so callers keep whatever they passed in.
    L outL = L::LOCATION_FAIR;
    G outG = G::GAME_FINDER;
    for (Scenes other : {Scenes::MainMenu, Scenes::CafeCooking, Scenes::LevelSelection}) {
        C::GetLocationAndGameByScene(other, outL, outG);
        EXPECT_EQ(std::tuple(outL, outG), std::tuple(L::LOCATION_FAIR, G::GAME_FINDER));
    }
    C wheel;
    // A location or game outside the enum's values throws instead of falling back to some sprite.
    // The controller here stands alone, without a scene.
    EXPECT_THROW(wheel.GetSpriteByGame(true, G::GAME_FEEDER, static_cast<L>(9)), std::invalid_argument);
    EXPECT_THROW(wheel.GetSpriteByGame(false, static_cast<G>(3), L::LOCATION_CAFE), std::invalid_argument);
    wheel._fairSorterUnactive = "dim";
    EXPECT_EQ(wheel.GetSpriteByGame(false, G::GAME_SORTER, L::LOCATION_FAIR), "dim");
}

// Per star in the order of kLocations and kTypes: 'f' finished, 'b' bouncing, '-' dim.
std::string WheelOf(eng::Engine& engine) {
    // Takes the engine as an argument because the restart test reads two runs in turn. It looks
    // only at the active and bouncing states, so unlike LookOf it ignores colliders and sprites.
    auto* wheel = engine.Scenes().Find("LevelSelectionController")->GetComponent<LevelSelectionController>();
    std::string out;
    for (L l : kLocations)
        for (G g : kTypes) {
            const Star* s = wheel->GetLocationByType(l)->GetStar(g);
            out += !s->isActive ? '-' : s->IsBouncing() ? 'b' : 'f';
        }
    return out;
}

TEST(LevelSelectionRestart, ARestartOnTheSameDataShowsTheSameWheel) {
    // Both runs use this one folder, which is how the progress of the first reaches the second.
    DataFolder data("wheel-restart");
    std::string first;
    {
        // The inner scope ends the first run before the second starts on the same data.
        GameRun run(data.path(), "LevelSelection");
        // Three games of the chain played.
        for (auto [done, next] : {std::pair{std::pair{L::LOCATION_CAFE, G::GAME_FEEDER},
                                            std::pair{L::LOCATION_BEACH, G::GAME_SORTER}},
                                  std::pair{std::pair{L::LOCATION_BEACH, G::GAME_SORTER},
                                            std::pair{L::LOCATION_FAIR, G::GAME_FINDER}},
                                  std::pair{std::pair{L::LOCATION_FAIR, G::GAME_FINDER},
                                            std::pair{L::LOCATION_CIRCUS, G::GAME_SORTER}}}) {
            // Each pass finishes one game and opens the next in the ring, so the next game of one
            // pass is the finished game of the following one and only the circus sorter stays
            // open.
            DataController::GetLocationInfo(done.first)->FinishGameType(done.second, false);
            DataController::GetLocationInfo(next.first)->OpenGameType(next.second);
        }
        // Lets the wheel run on before it is read, since a finished star first completes its
        // current bounce.
        run.Run(1);
        first = WheelOf(run.engine());
    }
    // Cafe: feeding finished; fair: finder finished; beach: sorter finished; circus: sorter open.
    EXPECT_EQ(first,
              "f--"
              "---"
              "-f-"
              "--f"
              "--b");
    GameRun again(data.path(), "LevelSelection");
    EXPECT_EQ(WheelOf(again.engine()), first);
}

}  // namespace
