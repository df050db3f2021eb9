/*
 * Gives each language a fixed number and a matching text name. The enumeration holds the numbers,
 * and the EnumNames specialization lets the engine's reflection code pair each value with its
 * name.
 */
#pragma once
// The language enumeration. The numbers are stored in the stored setting "CurrentLanguage" and keep
// these values; a member's name is also the folder of that language's voice clips.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"

namespace Quillo {

struct Languages {
    // The values have gaps and are not in ascending order, for example Hebrew = 17 comes after
    // Turkish = 37, so do not loop over them as a range or use them as dense indexes. A new member
    // needs an explicit unused number and a row in the name table below.
    enum class Language : int {
        None = 0,
        Arabic = 1,
        Chinese = 6,
        Czech = 7,
        Danish = 8,
        Dutch = 9,
        English = 10,
        Finnish = 13,
        French = 14,
        German = 15,
        Greek = 16,
        Italian = 21,
        Japanese = 22,
        Norwegian = 26,
        Polish = 27,
        Portuguese = 28,
        Romanian = 29,
        Russian = 30,
        Spanish = 34,
        Swedish = 35,
        Turkish = 37,
        Hebrew = 17,
        Indonesian = 20,
        Korean = 23,
        Thai = 36,
        Ukrainian = 38,
        Catalan = 5,
        Belarusian = 3,
        Vietnamese = 39,
        Hindi = 50,
        Filipino = 51,
    };
};

}  // namespace Quillo

template <>
struct eng::EnumNames<Quillo::Languages::Language> {
    static const std::vector<std::pair<Quillo::Languages::Language, std::string_view>>& Get() {
        using L = Quillo::Languages::Language;
        // Built once, on the first call, and then shared by reference. The views point at string
        // literals, so they stay valid for the whole program.
        static const std::vector<std::pair<L, std::string_view>> names = {
            {L::None, "None"},         {L::Arabic, "Arabic"},       {L::Chinese, "Chinese"},
            {L::Czech, "Czech"},       {L::Danish, "Danish"},       {L::Dutch, "Dutch"},
            {L::English, "English"},   {L::Finnish, "Finnish"},     {L::French, "French"},
            {L::German, "German"},     {L::Greek, "Greek"},         {L::Italian, "Italian"},
            {L::Japanese, "Japanese"}, {L::Norwegian, "Norwegian"}, {L::Polish, "Polish"},
            {L::Portuguese, "Portuguese"}, {L::Romanian, "Romanian"}, {L::Russian, "Russian"},
            {L::Spanish, "Spanish"},   {L::Swedish, "Swedish"},     {L::Turkish, "Turkish"},
            {L::Hebrew, "Hebrew"},     {L::Indonesian, "Indonesian"}, {L::Korean, "Korean"},
            {L::Thai, "Thai"},         {L::Ukrainian, "Ukrainian"}, {L::Catalan, "Catalan"},
            {L::Belarusian, "Belarusian"}, {L::Vietnamese, "Vietnamese"}, {L::Hindi, "Hindi"},
            {L::Filipino, "Filipino"},
        };
        return names;
    }
};
