#include "games/sorting/circus/CircusSorterTypes.h"

#include <algorithm>
#include <cctype>

#include "game_core/common/MemberName.h"

const std::vector<std::pair<CircusSorterFoodType, std::string_view>>& eng::EnumNames<CircusSorterFoodType>::Get() {
    static const std::vector<std::pair<CircusSorterFoodType, std::string_view>> names{
        {CircusSorterFoodType::FOOD_BURGER, "FOOD_BURGER"}, {CircusSorterFoodType::FOOD_HOTDOG, "FOOD_HOTDOG"}};
    return names;
}

const std::vector<std::pair<CircusSorterBunsColor, std::string_view>>& eng::EnumNames<CircusSorterBunsColor>::Get() {
    static const std::vector<std::pair<CircusSorterBunsColor, std::string_view>> names{
        {CircusSorterBunsColor::COLOR_BLACK, "COLOR_BLACK"}, {CircusSorterBunsColor::COLOR_WHITE, "COLOR_WHITE"}};
    return names;
}

const std::vector<std::pair<CircusSorterIngridient, std::string_view>>&
eng::EnumNames<CircusSorterIngridient>::Get() {
    using I = CircusSorterIngridient;
    static const std::vector<std::pair<I, std::string_view>> names{
        {I::INGRIDIENT_SAUSAGE, "INGRIDIENT_SAUSAGE"}, {I::INGRIDIENT_CABBAGE, "INGRIDIENT_CABBAGE"},
        {I::INGRIDIENT_TOMATO, "INGRIDIENT_TOMATO"},   {I::INGRIDIENT_CHEESE, "INGRIDIENT_CHEESE"},
        {I::INGRIDIENT_ONION, "INGRIDIENT_ONION"},     {I::INGRIDIENT_CUCUMBER, "INGRIDIENT_CUCUMBER"}};
    return names;
}

const std::vector<std::pair<CircusSorterSauce, std::string_view>>& eng::EnumNames<CircusSorterSauce>::Get() {
    using S = CircusSorterSauce;
    static const std::vector<std::pair<S, std::string_view>> names{
        {S::SAUСE_KETCHUP, "SAUСE_KETCHUP"}, {S::SAUСE_MAYONNAISE, "SAUСE_MAYONNAISE"}, {S::SAUСE_MUSTARD, "SAUСE_MUSTARD"}};
    return names;
}

namespace CircusSorterWords {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool ContainsLower(std::string_view text, std::string_view lowerWord) {
    return std::search(text.begin(), text.end(), lowerWord.begin(), lowerWord.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != text.end();
}

std::string DropLetters(std::string_view name, int letters) {
    std::size_t at = 0;
    for (int i = 0; i < letters && at < name.size(); ++i) {
        ++at;  // past the lead byte, then past its continuation bytes
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
    }
    return std::string(name.substr(at));
}

std::string Word(CircusSorterFoodType value) {
    return Lower(DropLetters(Extensions::MemberName(value), 5));  // "FOOD_"
}
std::string Word(CircusSorterBunsColor value) {
    return Lower(DropLetters(Extensions::MemberName(value), 6));  // "COLOR_"
}
std::string Word(CircusSorterIngridient value) {
    return Lower(DropLetters(Extensions::MemberName(value), 11));  // "INGRIDIENT_"
}
std::string Word(CircusSorterSauce value) {
    return Lower(DropLetters(Extensions::MemberName(value), 6));  // "SAUСE_", six letters
}

}  // namespace CircusSorterWords
