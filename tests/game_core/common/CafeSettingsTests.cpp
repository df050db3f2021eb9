// The cafe's shared state: a release resets the pizza loop and nothing else.
#include <string>

#include "game_core/common/CafeSettings.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

using Pastelle::Settings::CafeSettings;

// Checks the static state that CafeSettings keeps for the whole process. Since no object owns it,
// values written by one test or one run would stay for the next unless a release or a new set-up
// puts them back. The first two tests write values and watch those two ways of resetting; the last
// reads the fixed tables.
class CafeSettingsTest : public GameCoreTest {};

TEST_F(CafeSettingsTest, ReleaseResetsTheLoopOnly) {
    CafeSettings::pizzaName = "pizza_3";
    CafeSettings::spawnClientName = "client_2";
    CafeSettings::lastSpawnClient = {"client_0", "client_1"};
    CafeSettings::clientPos = {1.5f, -2};
    CafeSettings::isSpawnClient = true;
    CafeSettings::endOfGame = true;
    CafeSettings::coutServicedClients = 2;
    // Differs from the initial 3, so a release that wrongly put the start value back would show.
    CafeSettings::randomCoutClients = 4;

    CafeSettings::ReleseCafeSorter();
    EXPECT_EQ(CafeSettings::pizzaName, "NONE");
    EXPECT_EQ(CafeSettings::spawnClientName, "NONE");
    EXPECT_TRUE(CafeSettings::lastSpawnClient.empty());
    EXPECT_FALSE(CafeSettings::isSpawnClient);
    EXPECT_FALSE(CafeSettings::endOfGame);
    EXPECT_EQ(CafeSettings::coutServicedClients, 0);
    // The client's position and the random client count outlive the release; only a new set-up
    // returns them to their start.
    EXPECT_EQ(CafeSettings::clientPos, (eng::Vector2{1.5f, -2}));
    EXPECT_EQ(CafeSettings::randomCoutClients, 4);
}

TEST_F(CafeSettingsTest, ANewRunStartsFromTheInitialValues) {
    CafeSettings::pizzaName = "pizza_1";
    CafeSettings::clientPos = {3, 3};
    CafeSettings::randomCoutClients = 5;
    eng::testing::Harness next;  // the next run of the game
    // Setting up the core on a second engine resets the statics although the fixture's own engine
    // is still alive and no release was called.
    Quillo::SetupGameCore(next.engine());
    EXPECT_EQ(CafeSettings::pizzaName, "NONE");
    EXPECT_EQ(CafeSettings::clientPos, (eng::Vector2{0, 0}));
    EXPECT_EQ(CafeSettings::randomCoutClients, 3);
}

TEST_F(CafeSettingsTest, EveryLostThingHasItsRotation) {
    // With exactly 17 entries and the loop finding lost_thing_0 to lost_thing_16, the table can
    // hold no other key.
    ASSERT_EQ(CafeSettings::rotationForObjeects.size(), 17u);
    for (int i = 0; i <= 16; ++i)
        EXPECT_TRUE(CafeSettings::rotationForObjeects.contains("lost_thing_" + std::to_string(i))) << i;
    EXPECT_EQ(CafeSettings::rotationForObjeects.at("lost_thing_0"), (eng::Vector3{0, 0, 51}));
    EXPECT_EQ(CafeSettings::rotationForObjeects.at("lost_thing_8"), (eng::Vector3{0, 180, -90}));
    EXPECT_EQ(CafeSettings::rotationForObjeects.at("lost_thing_14"), (eng::Vector3{0, 180, 0}));
    EXPECT_EQ(CafeSettings::rotationForObjeects.at("lost_thing_16"), (eng::Vector3{0, 0, 130}));
    EXPECT_EQ(CafeSettings::targetPosChair.size(), 2u);
    EXPECT_EQ(CafeSettings::dessertOrdersPos.size(), 4u);
    EXPECT_EQ(CafeSettings::targetsPos.size(), 3u);
}

}  // namespace
