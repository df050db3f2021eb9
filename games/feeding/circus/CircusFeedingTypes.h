#pragma once
// The colours of the circus food stand and the walking state of its customers. A colour's word (its
// member name without the prefix, in lower case) is how scene objects of that colour are named.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"

enum class CircusFeedingPopCorn : int { POPCORN_GREEN = 0, POPCORN_PINK = 1, POPCORN_BLUE = 2 };
enum class CircusFeedingSugar : int { SUGAR_PINK = 0, SUGAR_BLUE = 1, SUGAR_YELLOW = 2 };
// The circus feeding game enters only the first two; the others keep their numbers.
enum class CircusFeedingCustomerState : int {
    STATE_WALKING = 0,
    STATE_WAITING_ORDER = 1,
    STATE_EATING_FOOD = 2,
    STATE_THROWING_FOOD = 3,
};

template <>
struct eng::EnumNames<CircusFeedingPopCorn> {
    static const std::vector<std::pair<CircusFeedingPopCorn, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<CircusFeedingSugar> {
    static const std::vector<std::pair<CircusFeedingSugar, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<CircusFeedingCustomerState> {
    static const std::vector<std::pair<CircusFeedingCustomerState, std::string_view>>& Get();
};

namespace CircusFeeding {
// "green", "pink", "blue", "yellow"; empty for a value that is no member.
std::string_view ColorWord(CircusFeedingPopCorn color);
std::string_view ColorWord(CircusFeedingSugar color);
}  // namespace CircusFeeding
