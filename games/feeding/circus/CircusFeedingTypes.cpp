/*
 * Gives the circus enums their text in two forms. Three tables built during static initialisation
 * pair the members with their full names, and the Get functions hand out references to them
 * without copying. The ColorWord overloads do not use the tables: they map a colour to its
 * lower-case word through a switch. The views in both forms point at string literals, so they stay
 * valid for the whole run.
 */
#include "games/feeding/circus/CircusFeedingTypes.h"

namespace {
// Made at start-up, not at a game's first look-up mid-play.
const auto kCircusFeedingPopCornNames = [] {
    using C = CircusFeedingPopCorn;
    return std::vector<std::pair<C, std::string_view>>{
        {C::POPCORN_GREEN, "POPCORN_GREEN"}, {C::POPCORN_PINK, "POPCORN_PINK"}, {C::POPCORN_BLUE, "POPCORN_BLUE"}};
}();
}  // namespace

// The table is filled by this file's static initialisation, so another file's static initialiser
// must not rely on it being ready.
const std::vector<std::pair<CircusFeedingPopCorn, std::string_view>>& eng::EnumNames<CircusFeedingPopCorn>::Get() {
    return kCircusFeedingPopCornNames;
}

namespace {
// Made at start-up, not at a game's first look-up mid-play.
const auto kCircusFeedingSugarNames = [] {
    using C = CircusFeedingSugar;
    return std::vector<std::pair<C, std::string_view>>{
        {C::SUGAR_PINK, "SUGAR_PINK"}, {C::SUGAR_BLUE, "SUGAR_BLUE"}, {C::SUGAR_YELLOW, "SUGAR_YELLOW"}};
}();
}  // namespace

const std::vector<std::pair<CircusFeedingSugar, std::string_view>>& eng::EnumNames<CircusFeedingSugar>::Get() {
    return kCircusFeedingSugarNames;
}

namespace {
// Made at start-up, not at a game's first look-up mid-play.
const auto kCircusFeedingCustomerStateNames = [] {
    using S = CircusFeedingCustomerState;
    return std::vector<std::pair<S, std::string_view>>{{S::STATE_WALKING, "STATE_WALKING"},
                                                                   {S::STATE_WAITING_ORDER, "STATE_WAITING_ORDER"},
                                                                   {S::STATE_EATING_FOOD, "STATE_EATING_FOOD"},
                                                                   {S::STATE_THROWING_FOOD, "STATE_THROWING_FOOD"}};
}();
}  // namespace

const std::vector<std::pair<CircusFeedingCustomerState, std::string_view>>& eng::EnumNames<CircusFeedingCustomerState>::Get() {
    return kCircusFeedingCustomerStateNames;
}

namespace CircusFeeding {

std::string_view ColorWord(CircusFeedingPopCorn color) {
    // There is no default label, so a compiler can warn when a new colour lacks a case.
    switch (color) {
        case CircusFeedingPopCorn::POPCORN_GREEN:
            return "green";
        case CircusFeedingPopCorn::POPCORN_PINK:
            return "pink";
        case CircusFeedingPopCorn::POPCORN_BLUE:
            return "blue";
    }
    return {};
}

std::string_view ColorWord(CircusFeedingSugar color) {
    switch (color) {
        case CircusFeedingSugar::SUGAR_PINK:
            return "pink";
        case CircusFeedingSugar::SUGAR_BLUE:
            return "blue";
        case CircusFeedingSugar::SUGAR_YELLOW:
            return "yellow";
    }
    // The tray's kNoCandy, -1 cast to the enum, matches no case and ends here.
    return {};
}

}  // namespace CircusFeeding
