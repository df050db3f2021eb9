#pragma once
// Every item a finding game can ask for. A member's name in lower case is the stem of the names of
// the scene objects that stand for it and of its counter's path on the game's panel.
#include <string_view>

enum class ItemsToFind : int {
    BEACH_BUCKET = 0,
    BEACH_SHOVEL = 1,
    BEACH_BALL = 2,
    BEACH_SHIP = 3,
    BEACH_HAT = 4,
    BEACH_SHELL = 5,
    BEACH_CIRCLE = 6,
    CIRCUS_PACKAGE = 7,
    FAIR_GOLDCOOKIE = 8,
    FAIR_CHOKOCOOKIE = 9,
    FAIR_YELLOWCOOKIE = 10,
    FAIR_BLUECOOKIE = 11,
    FAIR_ROSESCOOKIE = 12,
    FAIR_LEMONSODA = 13,
    FAIR_MOJITOSODA = 14,
    FOREST_BLUECAMPANULA = 15,
    FOREST_PINKLILIA = 16,
    FOREST_REDCAMPANULA = 17,
    FOREST_WHITESTAR = 18,
    FOREST_YELLOWROSE = 19,
    FOREST_PINKCAMPANULA = 20,
    FOREST_WHITEROSE = 21,
    FOREST_REDROSE = 22,
    FOREST_PINKSTAR = 23,
    FOREST_BLUESTAR = 24,
    FOREST_REDASTER = 25,
    FOREST_WHITETRITAQUE = 26,
    FOREST_YELLOWASTER = 27,
    FOREST_REDSTAR = 28,
    FOREST_YELLOWTRITAQUE = 29,
};

// The member's name as declared (upper case); empty for a value outside the list.
std::string_view ItemsToFindName(ItemsToFind item);
