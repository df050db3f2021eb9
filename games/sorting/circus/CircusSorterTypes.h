#pragma once
// The circus food stand's order vocabulary and the order record carried between the stand and the
// cooking scene. Each member name less its prefix, lower-cased, is the word scene objects are found
// by (burger, hotdog, black, white, sausage, ..., ketchup). The sauce members' fourth letter is the
// Cyrillic capital Es, so their prefix is cut by code points, never by a Latin "SAUCE_".
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Registry.h"
#include "game_core/common/NameText.h"

enum class CircusSorterFoodType : int { FOOD_BURGER = 0, FOOD_HOTDOG = 1 };
enum class CircusSorterBunsColor : int { COLOR_BLACK = 0, COLOR_WHITE = 1 };
enum class CircusSorterIngridient : int {
    INGRIDIENT_SAUSAGE = 0,
    INGRIDIENT_CABBAGE = 1,
    INGRIDIENT_TOMATO = 2,
    INGRIDIENT_CHEESE = 3,
    INGRIDIENT_ONION = 4,
    INGRIDIENT_CUCUMBER = 5
};
enum class CircusSorterSauce : int { SAUСE_KETCHUP = 0, SAUСE_MAYONNAISE = 1, SAUСE_MUSTARD = 2 };

template <>
struct eng::EnumNames<CircusSorterFoodType> {
    static const std::vector<std::pair<CircusSorterFoodType, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<CircusSorterBunsColor> {
    static const std::vector<std::pair<CircusSorterBunsColor, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<CircusSorterIngridient> {
    static const std::vector<std::pair<CircusSorterIngridient, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<CircusSorterSauce> {
    static const std::vector<std::pair<CircusSorterSauce, std::string_view>>& Get();
};

namespace CircusSorterWords {
inline constexpr std::string_view kSaucePrefix = "SAUСE_";  // with the Cyrillic Es: 7 bytes, 6 letters
// The finding words: the member name less its prefix, lower-cased; empty for a value that is no
// member. Built once, before the game runs, so that a word asked for mid-game copies nothing.
const std::string& Word(CircusSorterFoodType value);
const std::string& Word(CircusSorterBunsColor value);
const std::string& Word(CircusSorterIngridient value);
const std::string& Word(CircusSorterSauce value);
// The member name with its first `letters` code points cut off (UTF-8).
std::string DropLetters(std::string_view name, int letters);
std::string Lower(std::string_view text);
using Extensions::ContainsLower;  // case-blind containment of a lower-case word
}  // namespace CircusSorterWords

// One order: the food, its bun colour, the ingredients in the order they are laid, the sauce. The
// ingredient list is the order's own copy.
class CircusSorterOrder {
public:
    CircusSorterOrder(CircusSorterFoodType foodType, CircusSorterBunsColor bunsColor,
                      std::vector<CircusSorterIngridient> ingridients, CircusSorterSauce sauce)
        : bunsColor(bunsColor), ingridients(std::move(ingridients)), foodType(foodType), sauce(sauce) {}

    CircusSorterBunsColor bunsColor;
    std::vector<CircusSorterIngridient> ingridients;
    CircusSorterFoodType foodType;
    CircusSorterSauce sauce;
};
