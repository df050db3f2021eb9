#pragma once
// Where the sound clips are kept: the clips of the loaded language and the clips that do not depend on
// the language (effects, music), each table keyed by the clip's name in lower case.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "framework/core/SafeEvent.h"
#include "framework/localization/Languages.h"

namespace Quillo::Localization {

// The lower-case form of a clip name, character by character (so names compare ignoring case
// whatever their script); bytes that are no character stay. Appended to `out`.
void AppendLowerCase(std::string_view name, std::string& out);
std::string LowerCase(std::string_view name);

class LocalizationStorage {
public:
    static constexpr std::string_view log_prefix = "LocalizationManager: ";
    // Clips by lower-case name; the clips are owned by the engine's clip library.
    using SoundTable = std::unordered_map<std::string, eng::AudioClip*>;

    virtual ~LocalizationStorage() = default;

    // Raised after a language's clips have been loaded, with that language.
    static SafeEvent<Languages::Language>& OnLanguageLoaded() { return onLanguageLoaded_; }

    // Loads the detected language.
    virtual void InitLanguage() = 0;
    // Loads the language: nothing when it is loaded already; an error when the build does not offer it.
    virtual void InitLanguage(Languages::Language language) = 0;
    // The loaded language; before the first load, the detected one (unchecked).
    virtual Languages::Language GetLoadedLang() const;
    virtual bool IsLanguageReady() const { return loaded_lang != Languages::Language::None; }
    // Looks the name up, ignoring case, among the language's clips / the language-free clips.
    virtual bool TryGetSoundLang(std::string_view name, eng::AudioClip*& clip) const;
    virtual bool TryGetSoundNonLang(std::string_view name, eng::AudioClip*& clip) const;

    // The language is in: remembered, its texts requested, stored when `save`, then the event.
    void SetReadyLanguage(Languages::Language language, bool save);
    // Adds the clip under its lower-case name; a name already there is refused with a logged error
    // and the clip already there stays.
    void AddSound(eng::AudioClip* clip, SoundTable& table);

    SoundTable language_sounds;
    SoundTable nonlanguage_sounds;
    Languages::Language loaded_lang = Languages::Language::None;

    static void ResetForNewRun() { onLanguageLoaded_.Clear(); }

private:
    bool Find(const SoundTable& table, std::string_view name, eng::AudioClip*& clip) const;

    static inline SafeEvent<Languages::Language> onLanguageLoaded_;
    // Lookups lower-case into it; it has room for every name the tables hold.
    mutable std::string scratch_;
};

// The storage the game uses: clips packed under "Sounds/MultiLanguage/<member name>/" and
// "Sounds/NonLanguage/".
class LocalizationResources : public LocalizationStorage {
public:
    static constexpr std::string_view multilanguage_path = "Sounds/MultiLanguage/";
    static constexpr std::string_view nonlanguage_path = "Sounds/NonLanguage/";

    // Loads every language-free clip.
    LocalizationResources();

    void InitLanguage() override;
    void InitLanguage(Languages::Language language) override;
    // Replaces the language's clips with those of `language`, then marks it ready (and stored).
    void InitLanguageSounds(Languages::Language language);
};

// The start-up hook (after the first scene has loaded): the start gate, then the storage and the
// first language.
class InitLocalization {
public:
    static void Init();
};

}  // namespace Quillo::Localization
