#pragma once
// The localization service, static for the whole run: the current language, the lookup of every sound
// clip by name (the current language's clips first, then the language-free ones, names compared
// ignoring case), the language-loaded event and the UI texts of the current language.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/SafeEvent.h"
#include "framework/localization/Languages.h"
#include "framework/localization/LocalizationText.h"

namespace Quillo {

namespace Localization {
class LocalizationStorage;
}

class LocalizationManager {
public:
    static constexpr std::string_view log_prefix = "LocalizationManager: ";
    static constexpr std::string_view earlyTryMessage =
        "Resources are still being analyzed. Everything should be ready during the transition from the "
        "initialization scene.";

    // Keeps the storage for the run, then loads `target` (None: the detected language).
    static void Initialize(std::unique_ptr<Localization::LocalizationStorage> storage,
                           Languages::Language target);
    // The loaded language; before start-up, the detected one.
    static Languages::Language GetLanguage();
    // Switches the language through the storage.
    static void SetLanguage(Languages::Language language);

    // The clip of that name (any letter case): the current language's, else the language-free one.
    // Null, with an error line, when neither has it or before start-up. Never throws. The clip is
    // owned by the engine's clip library.
    static eng::AudioClip* GetSound(std::string_view name);
    // Adds a clip at run time to the language's table (multilanguage) or the language-free one.
    static void AddSound(eng::AudioClip* clip, bool multilanguage);

    // Raised after a language's clips have been loaded (the same event as Languages::OnLangChange).
    static SafeEvent<Languages::Language>& OnLanguageLoaded();

    // The storage kept by Initialize; null before start-up. Owned here.
    static Localization::LocalizationStorage* storage() { return storage_.get(); }

    // The loaded text table; null until the first table has loaded.
    static const Localization::LocalizationText* localization_text() { return text_ ? &*text_ : nullptr; }
    static void set_localization_text(std::optional<Localization::LocalizationText> table) {
        text_ = std::move(table);
    }
    // The loaded table's language; None without a table.
    static Languages::Language loaded_text_lang();

    // The loaded table's text for the key, or the default (see LocalizationText). Before a table has
    // loaded: the default, with an error line when the settings configure texts.
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static std::string GetString(std::string_view key) {
        return GetString(key, Localization::LocalizationText::empty);
    }
    // Requests the language's table when the settings configure texts and it is not loaded already.
    static void InitLanguageText(Languages::Language language);
    // What every table loader reports. A good table becomes the current one, unless the language
    // changed meanwhile; a failure requests the main language's table instead.
    static void ResultLoadTextHandler(std::optional<Localization::LocalizationText> result, bool ok,
                                      Languages::Language language);
    // ".json" or ".xml"; empty for none and Obsolete.
    static std::string_view FileExtension(TextFormat format);

    static void ResetForNewRun();

private:
    static std::unique_ptr<Localization::LocalizationStorage> storage_;  // defined where the type is complete
    static inline std::optional<Localization::LocalizationText> text_;
};

}  // namespace Quillo
