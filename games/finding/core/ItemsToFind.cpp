/*
 * Turns an ItemsToFind value into its declared upper-case name through a table indexed by the
 * value itself, with a bounds check in front, so a number outside the list gives an empty view.
 */
#include "games/finding/core/ItemsToFind.h"

#include <array>

namespace {
// Position is the key: FAIR_LEMONSODA is 13, so its name must stand at index 13. A new member
// needs its name at the same place here and the array size raised to match.
constexpr std::array<std::string_view, 30> kNames = {
    "BEACH_BUCKET",         "BEACH_SHOVEL",      "BEACH_BALL",
    "BEACH_SHIP",           "BEACH_HAT",         "BEACH_SHELL",
    "BEACH_CIRCLE",         "CIRCUS_PACKAGE",    "FAIR_GOLDCOOKIE",
    "FAIR_CHOKOCOOKIE",     "FAIR_YELLOWCOOKIE", "FAIR_BLUECOOKIE",
    "FAIR_ROSESCOOKIE",     "FAIR_LEMONSODA",    "FAIR_MOJITOSODA",
    "FOREST_BLUECAMPANULA", "FOREST_PINKLILIA",  "FOREST_REDCAMPANULA",
    "FOREST_WHITESTAR",     "FOREST_YELLOWROSE", "FOREST_PINKCAMPANULA",
    "FOREST_WHITEROSE",     "FOREST_REDROSE",    "FOREST_PINKSTAR",
    "FOREST_BLUESTAR",      "FOREST_REDASTER",   "FOREST_WHITETRITAQUE",
    "FOREST_YELLOWASTER",   "FOREST_REDSTAR",    "FOREST_YELLOWTRITAQUE",
};
}  // namespace

std::string_view ItemsToFindName(ItemsToFind item) {
    const auto i = static_cast<int>(item);
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(i)]
                                                         : std::string_view{};
}
