/*
 * Defines the cafe's fixed tables and the two resets of its changeable state. The tables are const
 * and built once per process, so neither reset touches them. ResetForNewRun goes through
 * ReleseCafeSorter and adds the values that have to survive from one pizza loop to the next.
 */
#include "game_core/common/CafeSettings.h"

namespace Pastelle::Settings {

const std::vector<eng::Vector2> CafeSettings::targetPosChair{{-1.79f, -1.783248f}, {2.55f, -1.783248f}};
const std::vector<eng::Vector2> CafeSettings::clientSitPos{{2.441f, -1.324f}, {-1.737f, -1.3f}};
const std::vector<eng::Vector3> CafeSettings::clientLeavePos{{11.55f, -1.25f, 0}, {-12.31f, -1.25f, 0}};
const std::vector<eng::Vector3> CafeSettings::salverTargetPos{{1.024f, -1.24f, 0}, {-0.254f, -1.2f, 0}};
const std::vector<eng::Vector3> CafeSettings::middleTargetPos{{-4.25f, -0.65f, 0}, {4.95f, -0.65f, 0}};
const std::vector<eng::Vector3> CafeSettings::dessertOrdersPos{
    {-2.97f, 5.74f, 0}, {2.34f, 5.74f, 0}, {-2.97f, 1.82f, 0}, {2.34f, 1.82f, 0}};
const std::vector<eng::Vector3> CafeSettings::coffeeOrdersPos{
    {-4.17f, 6.49f, 0}, {0.29f, 6.49f, 0}, {-4.17f, 3.14f, 0}, {0.29f, 3.14f, 0}};
const std::vector<eng::Vector3> CafeSettings::lostThingsPos{{-0.77f, 1, 0}, {0.57f, 0.68f, 0}};
const std::vector<eng::Vector3> CafeSettings::targetsPos{
    {-13.4f, -1.25f, 0}, {4.05f, -2.35f, 0}, {6.1f, -1.65f, 0}};

const std::map<std::string, eng::Vector3, std::less<>> CafeSettings::rotationForObjeects = [] {
    std::map<std::string, eng::Vector3, std::less<>> m;
    // Eleven of the seventeen things share a half turn about y, which shows a flat sprite
    // mirrored: i = 4 gives "lost_thing_4" the angles {0, 180, 0}. The other six are set singly
    // below.
    for (const int i : {1, 2, 4, 6, 7, 9, 10, 11, 12, 13, 14})
        m["lost_thing_" + std::to_string(i)] = {0, 180, 0};
    m["lost_thing_0"] = {0, 0, 51};
    m["lost_thing_3"] = {0, 0, -80};
    m["lost_thing_5"] = {0, 0, -90};
    m["lost_thing_8"] = {0, 180, -90};
    m["lost_thing_15"] = {0, 0, -60};
    m["lost_thing_16"] = {0, 0, 130};
    return m;
}();

void CafeSettings::ReleseCafeSorter() {
    pizzaName = "NONE";
    spawnClientName = "NONE";
    lastSpawnClient.clear();
    isSpawnClient = false;
    endOfGame = false;
    coutServicedClients = 0;
}

void CafeSettings::ResetForNewRun() {
    ReleseCafeSorter();
    // This and the next value repeat the initialisers in the class, so a changed default has to be
    // changed in both places.
    clientPos = {0, 0};
    randomCoutClients = 3;
}

}  // namespace Pastelle::Settings
