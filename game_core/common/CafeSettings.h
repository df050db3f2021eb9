#pragma once
// What the cafe scenes share for the run: fixed positions and rotations of the cafe feeding and
// finding games, and the pizza loop that carries one order from the delivery scene into the cooking
// scene and back. Nothing here is stored.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Pastelle::Settings {

class CafeSettings {
public:
    // The pizza loop. "NONE": no order under way.
    static inline std::string pizzaName = "NONE";            // "pizza_0".."pizza_4" while an order runs
    static inline std::string spawnClientName = "NONE";      // object name of the client who ordered
    static inline std::vector<std::string> lastSpawnClient;  // clients served in this game
    static inline eng::Vector2 clientPos{0, 0};              // where the ordering client stood
    static inline bool isSpawnClient = false;                // a cooked pizza is to be handed over
    static inline bool endOfGame = false;
    static inline int coutServicedClients = 0;  // pizzas delivered in this game

    // Cafe feeding, world units; entry 0 and 1 by chair as each comment says.
    static const std::vector<eng::Vector2> targetPosChair;    // 0: "client_chair_left"
    static const std::vector<eng::Vector2> clientSitPos;      // 0: "client_chair_right"
    static const std::vector<eng::Vector3> clientLeavePos;    // 0: from "client_chair_right"
    static const std::vector<eng::Vector3> salverTargetPos;   // 0: "client_chair_right"
    static const std::vector<eng::Vector3> middleTargetPos;   // 0: "client_chair_left"
    static const std::vector<eng::Vector3> dessertOrdersPos;  // icons on the order board
    static const std::vector<eng::Vector3> coffeeOrdersPos;

    // Cafe finding.
    static inline int randomCoutClients = 3;               // clients in one game
    static const std::vector<eng::Vector3> lostThingsPos;  // local, inside a client's thought cloud
    static const std::vector<eng::Vector3> targetsPos;     // comes in, stops, where a given thing goes
    // Euler angles in degrees of each wanted thing in the thought cloud, by its object name.
    static const std::map<std::string, eng::Vector3, std::less<>> rotationForObjeects;

    // A fresh pizza loop; the positions, clientPos, the client count and the rotations stay.
    static void ReleseCafeSorter();
    // Every value as at the start of a run.
    static void ResetForNewRun();
};

}  // namespace Pastelle::Settings
