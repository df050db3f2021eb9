/*
 * Gives the circus order enums their printable member names and derives from them the lower-case
 * words that scene objects are found by. The EnumNames tables are the source: BuildWords walks
 * one, DropLetters cuts the prefix, Lower folds the rest, and each Word overload keeps the result
 * in its own static list, which Find searches. The prefix length is a bare count in each Word
 * overload, so a renamed prefix means changing that count too.
 */
#include "games/sorting/circus/CircusSorterTypes.h"

#include <algorithm>
#include <cctype>


const std::vector<std::pair<CircusSorterFoodType, std::string_view>>& eng::EnumNames<CircusSorterFoodType>::Get() {
    // A function-local static is built on first call, so the word lists can read it during static
    // initialisation. The views point at string literals and stay valid for the whole run.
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
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which UTF-8 bytes above 0x7F become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string DropLetters(std::string_view name, int letters) {
    std::size_t at = 0;
    // Too large a count stops at the end and gives an empty string. For "SAUСE_KETCHUP" and 6
    // letters, at reaches 7 because the Cyrillic Es takes two bytes, leaving "KETCHUP"; cutting
    // six bytes would leave "_KETCHUP".
    for (int i = 0; i < letters && at < name.size(); ++i) {
        ++at;  // past the lead byte, then past its continuation bytes
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
    }
    return std::string(name.substr(at));
}

namespace {
template <class E>
using WordList = std::vector<std::pair<E, std::string>>;

template <class E>
WordList<E> BuildWords(int prefixLetters) {
    WordList<E> words;
    for (const auto& [member, name] : eng::EnumNames<E>::Get())
        words.emplace_back(member, Lower(DropLetters(name, prefixLetters)));
    return words;
}

template <class E>
const std::string& Find(const WordList<E>& words, E value) {
    // Static because a reference is returned: a value missing from the list gets this lasting
    // empty string.
    static const std::string none;
    for (const auto& [member, word] : words)
        if (member == value) return word;
    return none;
}
}  // namespace

const std::string& Word(CircusSorterFoodType value) {
    static const WordList<CircusSorterFoodType> words = BuildWords<CircusSorterFoodType>(5);  // "FOOD_"
    return Find(words, value);
}
const std::string& Word(CircusSorterBunsColor value) {
    static const WordList<CircusSorterBunsColor> words = BuildWords<CircusSorterBunsColor>(6);  // "COLOR_"
    return Find(words, value);
}
const std::string& Word(CircusSorterIngridient value) {
    static const WordList<CircusSorterIngridient> words =
        BuildWords<CircusSorterIngridient>(11);  // "INGRIDIENT_"
    return Find(words, value);
}
const std::string& Word(CircusSorterSauce value) {
    static const WordList<CircusSorterSauce> words = BuildWords<CircusSorterSauce>(6);  // "SAUСE_", six letters
    return Find(words, value);
}

namespace {
// Every word list (and the member tables under them) built at static initialisation, not at a
// customer's first order.
[[maybe_unused]] const bool kWordsBuilt = [] {
    // The argument only picks the overload; its value does not matter.
    Word(CircusSorterFoodType{});
    Word(CircusSorterBunsColor{});
    Word(CircusSorterIngridient{});
    Word(CircusSorterSauce{});
    return true;
}();
}  // namespace

}  // namespace CircusSorterWords
