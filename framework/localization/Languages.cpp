/*
 * Decides which language the game should use and answers questions about the offered ones. The
 * current language and its loading belong to LocalizationManager, to which the getter, the setter
 * and the event pass straight through. DetectLanguage only reads: it tries the stored number, then
 * the device language, then substitutes from the offered list, while SaveSetting is what writes
 * the choice. The offered languages come from the settings, and their order matters to the main
 * and the next language.
 */
#include "framework/localization/Languages.h"

#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/NextFrameCall.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/SafeEvent.h"
#include "framework/core/Utils.h"
#include "framework/localization/LocalizationManager.h"

namespace Quillo {

using L = Languages::Language;

namespace {

bool IsDevelopmentRun() {
    return eng::Engine::Current().App().facts.isDevelopment;
}

const std::vector<L>& Available() {
    return QuilloSettings::settings().available_languages;
}

}  // namespace

L Languages::GetLanguage() {
    return LocalizationManager::GetLanguage();
}

std::string Languages::GetLanguageName() {
    return NameOf(GetLanguage());
}

void Languages::SetLanguage(L language) {
    if (IsDevelopmentRun()) eng::Log::Info("Languages: SetLanguage to " + NameOf(language));
    LocalizationManager::SetLanguage(language);
}

void Languages::SetLanguageByName(std::string_view name) {
    // Searches the offered languages only, so the name of a known but not offered one changes
    // nothing.
    for (L language : Available())
        if (NameOf(language) == name) {
            SetLanguage(language);
            return;
        }
}

L Languages::DetectLanguage(bool checkAvailable) {
    // 0 is both the default for a missing setting and the number of None, so either leads to
    // detection.
    const int stored = eng::Engine::Current().Settings().GetInt(settings_lang_pref, 0);
    if (stored != 0) {
        // The cast accepts any number, so IsMember has to check it before the value is used as a
        // language.
        const L language = static_cast<L>(stored);
        // A stored choice that names no language, or one this build no longer offers, would leave the
        // game without voice clips: it is set aside and the language detected again (and then stored).
        if (!IsMember(language)) {
            if (checkAvailable)
                eng::Log::Warning(std::string(LocalizationManager::log_prefix) + "The stored language " +
                                  std::to_string(stored) + " is no language; it is detected again");
        } else if (checkAvailable && !IsAvailable(language)) {
            eng::Log::Warning(std::string(LocalizationManager::log_prefix) + "The stored language " +
                              NameOf(language) + " is not offered any more; it is detected again");
        } else {
            // Without `checkAvailable` this also returns a stored language that is not offered.
            return language;
        }
    }
    L language = GetSystemLanguage();
    if (checkAvailable && !IsAvailable(language)) {
        language = GetOverrideLanguage(language);
        // The override may be missing too. A Ukrainian device gets Russian when English and
        // Russian are offered, English when English and German are, and German when only German
        // and French are, in that order.
        if (!IsAvailable(language)) language = GetMainLanguage();
    }
    return language;
}

L Languages::GetSystemLanguage() {
    const std::string os = GetOSLanguage();
    if (IsDevelopmentRun()) eng::Log::Info("Device language is " + os);
    const L language = Utils::ToEnum(os, L::English);
    // The text "None" would parse as a member, so it is turned into English as well.
    return language == L::None ? L::English : language;
}

std::string Languages::GetOSLanguage() {
    return eng::Engine::Current().App().facts.systemLanguage;
}

L Languages::GetMainLanguage() {
    const std::vector<L>& available = Available();
    // The empty list is tested first because `front()` below needs an element; English is then
    // returned although IsAvailable denies it.
    if (available.empty() || std::find(available.begin(), available.end(), L::English) != available.end())
        return L::English;
    return available.front();
}

L Languages::GetNextLanguage() {
    const L current = GetLanguage();
    const std::vector<L>& available = Available();
    const auto it = std::find(available.begin(), available.end(), current);
    if (it == available.end()) return current;
    // With English, German and French offered, German gives French and French wraps round to
    // English.
    return std::next(it) == available.end() ? available.front() : *std::next(it);
}

// A plain mapping that does not look at the offered list; the caller checks the result.
L Languages::GetOverrideLanguage(L language) {
    switch (language) {
        case L::Belarusian:
        case L::Ukrainian:
            return L::Russian;
        case L::Catalan:
            return L::Spanish;
        default:
            return language;
    }
}

bool Languages::IsAvailable(L language) {
    const std::vector<L>& available = Available();
    return std::find(available.begin(), available.end(), language) != available.end();
}

int Languages::IndexOfLocalStorage(L language) {
    // None is answered before the search, so it yields -1 even if the list contains it.
    if (language == L::None) return -1;
    const std::vector<L>& local = QuilloSettings::settings().localized_local_storage;
    const auto it = std::find(local.begin(), local.end(), language);
    return it == local.end() ? -1 : static_cast<int>(it - local.begin());
}

void Languages::SaveSetting(L language) {
    eng::Engine::Current().Settings().SetInt(settings_lang_pref, static_cast<int>(language));
    // The number is set at once, but the save waits for the next frame.
    NextFrameCall::SavePrefs();
}

bool Languages::IsMuslim() {
    static constexpr std::array<std::string_view, 8> names = {"Kazakh",  "Albanian",   "Kyrgyz", "Sinhala",
                                                              "Turkish", "Indonesian", "Arabic", "Bengali"};
    // Compares the device's own name, not a Language, since some of these names, such as Kazakh,
    // have no member; letter case counts.
    const std::string os = GetOSLanguage();
    return std::find(names.begin(), names.end(), os) != names.end();
}

// Looks through the name table because the numbers have gaps: 10 is English, while 2 and 4 are no
// member.
bool Languages::IsMember(L language) {
    for (const auto& [value, name] : eng::EnumNames<L>::Get())
        if (value == language) return true;
    return false;
}

std::string Languages::NameOf(L language) {
    for (const auto& [value, name] : eng::EnumNames<L>::Get())
        if (value == language) return std::string(name);
    return std::to_string(static_cast<int>(language));
}

SafeEvent<L>& Languages::OnLangChange() {
    return LocalizationManager::OnLanguageLoaded();
}

}  // namespace Quillo
