#pragma once
// The languages: the enumeration, the choice of the language (detected from the device at the first
// launch, then stored), and the language-changed event. The numbers are stored in the stored setting
// "CurrentLanguage" and keep these values; a member's name is also the folder of that language's voice
// clips, the lower-case part of its text file's path and its name in log lines.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"

namespace Quillo {

template <class... Args>
class SafeEvent;

struct Languages {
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

    // The stored setting that holds the chosen language's number; 0 or absent: no choice yet.
    static constexpr std::string_view settings_lang_pref = "CurrentLanguage";

    // The current language (the loaded one; before start-up, the detected one).
    static Language GetLanguage();
    static std::string GetLanguageName();
    // Switches the language (nothing for the language already loaded; an error for one not offered).
    static void SetLanguage(Language language);
    // The first offered language whose member name is exactly the text (case-sensitive); else nothing.
    static void SetLanguageByName(std::string_view name);

    // The stored choice, else the device language. With checkAvailable, a language the build does
    // not offer becomes its override (Belarusian and Ukrainian: Russian, Catalan: Spanish) when that
    // is offered, else the main language. A stored number that is no member, or (with checkAvailable)
    // a stored language no longer offered, is set aside with a warning and detected again.
    static Language DetectLanguage(bool checkAvailable);
    // The device language by its English name, ignoring case; English when it names no language.
    static Language GetSystemLanguage();
    // The device's English name for its system language.
    static std::string GetOSLanguage();
    // English when nothing is offered or English is, else the first offered language.
    static Language GetMainLanguage();
    // The offered language after the current one (the first after the last); the current one itself
    // when it is not offered.
    static Language GetNextLanguage();
    static Language GetOverrideLanguage(Language language);
    static bool IsAvailable(Language language);
    // -1 for None; else the index in the settings' localized_local_storage, or -1.
    static int IndexOfLocalStorage(Language language);
    static bool IsLocalStorage(Language language) { return IndexOfLocalStorage(language) >= 0; }
    // Stores the choice and asks for one save of the stored settings at the next frame.
    static void SaveSetting(Language language);
    // Whether the device language is one of a fixed list of names (nothing in the game asks).
    static bool IsMuslim();

    // True for the enumeration's members (a stored number may be none).
    static bool IsMember(Language language);
    // The member's name as spelled above; the number's decimal text for a value that is no member.
    static std::string NameOf(Language language);

    // The same event as LocalizationManager::OnLanguageLoaded: raised with the language whose clips
    // have just been loaded.
    static SafeEvent<Language>& OnLangChange();
};

}  // namespace Quillo

template <>
struct eng::EnumNames<Quillo::Languages::Language> {
    static const std::vector<std::pair<Quillo::Languages::Language, std::string_view>>& Get() {
        using L = Quillo::Languages::Language;
        static const std::vector<std::pair<L, std::string_view>> names = {
            {L::None, "None"},
            {L::Arabic, "Arabic"},
            {L::Chinese, "Chinese"},
            {L::Czech, "Czech"},
            {L::Danish, "Danish"},
            {L::Dutch, "Dutch"},
            {L::English, "English"},
            {L::Finnish, "Finnish"},
            {L::French, "French"},
            {L::German, "German"},
            {L::Greek, "Greek"},
            {L::Italian, "Italian"},
            {L::Japanese, "Japanese"},
            {L::Norwegian, "Norwegian"},
            {L::Polish, "Polish"},
            {L::Portuguese, "Portuguese"},
            {L::Romanian, "Romanian"},
            {L::Russian, "Russian"},
            {L::Spanish, "Spanish"},
            {L::Swedish, "Swedish"},
            {L::Turkish, "Turkish"},
            {L::Hebrew, "Hebrew"},
            {L::Indonesian, "Indonesian"},
            {L::Korean, "Korean"},
            {L::Thai, "Thai"},
            {L::Ukrainian, "Ukrainian"},
            {L::Catalan, "Catalan"},
            {L::Belarusian, "Belarusian"},
            {L::Vietnamese, "Vietnamese"},
            {L::Hindi, "Hindi"},
            {L::Filipino, "Filipino"},
        };
        return names;
    }
};
