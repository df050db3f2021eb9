#pragma once
// The states of a beach customer's visit and of one bar order, and the customers' dances.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"

// The order-taking customers' states.
enum class CustomerBeachState {
    STATE_CUSTOMER_IS_READY_TO_START = 0,   // at rest, may be drawn
    STATE_MOVING_TO_FINAL_POINT = 1,        // walking from the start point to the counter
    STATE_CREATE_ORDER = 2,                 // showing the bubble and choosing the order
    STATE_WAITING_ORDER = 3,                // order shown, waiting to be announced
    STATE_CUSTOMER_DONT_RECEIVE_ORDER = 4,  // never entered at the beach
    STATE_CUSTOMER_RECEIVE_ORDER = 5,       // the cone was handed over
    STATE_RESET_CUSTOMER = 6,               // back at the start point, being reset
    NONE = 7,                               // being served by a bar order
};

enum class Dance { ROCKNROLL = 0, TANGO = 1, SALSA = 2, RUMBA = 3 };

// The four choices of one order, always in this order, then the hand-over and the done order.
enum class BeachSorterBarState {
    NONE = 0,
    STATE_CHOICE_WAFER = 1,
    STATE_CHOICE_ICE_CREAM = 2,
    STATE_CHOISE_JAM = 3,
    STATE_CHOICE_DECOR = 4,
    STATE_GIVE_ORDER = 5,
    STATE_RESET_BAR = 6,
};

template <>
struct eng::EnumNames<CustomerBeachState> {
    static const std::vector<std::pair<CustomerBeachState, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<Dance> {
    static const std::vector<std::pair<Dance, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<BeachSorterBarState> {
    static const std::vector<std::pair<BeachSorterBarState, std::string_view>>& Get();
};
