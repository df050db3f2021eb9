#pragma once
// What the forest feeding game's customers order, and the state of a customer's visit. The member
// names are data: lowered, the food and drink names are the names of the cloud items and tray items.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"

enum class ForestFeedingFood : int { FOOD_GREENBURGER = 0, FOOD_MEATBURGER = 1, FOOD_SAUSAGEBURGER = 2, FOOD_PANINI = 3 };

enum class ForestFeedingDrinks : int { APPLE_JUICE = 0, KIWI_JUICE = 1, ORANGE_JUICE = 2 };

enum class CustomerForestState : int {
    STATE_CUSTOMER_IS_READY_TO_START = 0,  // at its start point, free to be sent out
    STATE_MOVING_TO_FINAL_POINT = 1,       // sent out; the walk begins at the next step
    STATE_WAITING_ORDER = 2,               // seated with its order shown; patience runs
    STATE_GET_ORDER = 3,                   // a tray was handed over; eating and drinking
    STATE_SUCCESSFUL_ORDER = 4,            // pleased; the happy walk-out begins at the next step
    STATAE_FAILED_ORDER = 5,               // sad; the sad walk-out begins at the next step
    NONE = 6,                              // busy with a timed step
};

template <>
struct eng::EnumNames<ForestFeedingFood> {
    static const std::vector<std::pair<ForestFeedingFood, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<ForestFeedingDrinks> {
    static const std::vector<std::pair<ForestFeedingDrinks, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<CustomerForestState> {
    static const std::vector<std::pair<CustomerForestState, std::string_view>>& Get();
};
