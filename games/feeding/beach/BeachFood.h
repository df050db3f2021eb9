#pragma once
// The beach's foods: four drinks and six fruits. Each member name is also the name of the tappable
// food source in the icebox and of the order icon of that kind.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"

enum class BeachFood : int {
    FOOD_DRINK_YELLOW = 0,
    FOOD_DRINK_RED = 1,
    FOOD_DRINK_GREEN = 2,
    FOOD_DRINK_ORANGE = 3,
    FOOD_FRUIT_DARKBLUE = 4,
    FOOD_FRUIT_GREEN = 5,
    FOOD_FRUIT_ORANGE = 6,
    FOOD_FRUIT_STRANGE = 7,
    FOOD_FRUIT_PINK = 8,
    FOOD_FRUIT_BROWN = 9,
};

template <>
struct eng::EnumNames<BeachFood> {
    static const std::vector<std::pair<BeachFood, std::string_view>>& Get();
};
