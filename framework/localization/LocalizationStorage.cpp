/*
 * Loads sound clips into two tables and finds them by name whatever the letter case; AddSound and
 * Find fold names the same way, which is what makes them meet. Init builds the storage, whose
 * constructor loads the language-free clips, and the manager then has it load a language.
 * InitLanguageSounds refills the language table and ends in SetReadyLanguage. Lookups write to the
 * shared `scratch_`, so two threads must not search one storage at once, const though the methods
 * are.
 */
#include "framework/localization/LocalizationStorage.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "framework/core/AwakeStatic.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/Utils.h"
#include "framework/localization/LocalizationManager.h"

namespace Quillo::Localization {
namespace {

bool IsDevelopmentRun() {
    return eng::Engine::HasCurrent() && eng::Engine::Current().App().facts.isDevelopment;
}

}  // namespace

void AppendLowerCase(std::string_view name, std::string& out) {
    eng::Utf8::AppendLower(name, out);
}

std::string LowerCase(std::string_view name) {
    return eng::Utf8::ToLower(name);
}

Languages::Language LocalizationStorage::GetLoadedLang() const {
    return loaded_lang != Languages::Language::None ? loaded_lang : Languages::DetectLanguage(false);
}

// `clip` is written on a hit only; a miss leaves the caller's value.
bool LocalizationStorage::Find(const SoundTable& table, std::string_view name, eng::AudioClip*& clip) const {
    if (table.empty()) return false;
    scratch_.clear();
    AppendLowerCase(name, scratch_);
    const auto it = table.find(scratch_);
    if (it == table.end()) return false;
    clip = it->second;
    return true;
}

bool LocalizationStorage::TryGetSoundLang(std::string_view name, eng::AudioClip*& clip) const {
    return Find(language_sounds, name, clip);
}

bool LocalizationStorage::TryGetSoundNonLang(std::string_view name, eng::AudioClip*& clip) const {
    return Find(nonlanguage_sounds, name, clip);
}

void LocalizationStorage::SetReadyLanguage(Languages::Language language, bool save) {
    // Set first, because the text handler and the event's listeners may ask for the current
    // language. The event comes last and tells of clips, not texts: the table requested on the
    // next line may still be loading.
    loaded_lang = language;
    LocalizationManager::InitLanguageText(language);
    if (save) Languages::SaveSetting(language);
    if (onLanguageLoaded_) onLanguageLoaded_.Invoke(language);
}

void LocalizationStorage::AddSound(eng::AudioClip* clip, SoundTable& table) {
    if (!clip) return;
    std::string key = LowerCase(clip->Name());
    // Room for any name a table holds, in any case (a character's other case may take more bytes),
    // so that looking one up in the middle of play allocates nothing.
    if (scratch_.capacity() < 2 * key.size()) scratch_.reserve(2 * key.size());
    // The first clip keeps the name: after "Click", a clip named "CLICK" finds the key "click"
    // taken. The exception is logged, not thrown, so loading goes on with the next clip.
    if (table.try_emplace(key, clip).second) return;
    Utils::LogException(
        ArgumentException("An item with the same key has already been added. Key: " + key, "key"),
        std::string(log_prefix) + "Can't add sound [" + clip->Name() + "]");
}

LocalizationResources::LocalizationResources() {
    for (eng::AudioClip* clip : eng::LoadClips(nonlanguage_path)) AddSound(clip, nonlanguage_sounds);
}

// Unlike the overload below, this loads even when the detected language is the loaded one.
void LocalizationResources::InitLanguage() {
    InitLanguageSounds(Languages::DetectLanguage(true));
}

// A refused language leaves the loaded clips as they are.
void LocalizationResources::InitLanguage(Languages::Language language) {
    if (language == loaded_lang) return;
    if (!Languages::IsAvailable(language)) {
        eng::Log::Error(std::string(log_prefix) + "Language are not available for project " +
                        Languages::NameOf(language));
        return;
    }
    InitLanguageSounds(language);
}

void LocalizationResources::InitLanguageSounds(Languages::Language language) {
    // Without this, a name both languages use would be refused by AddSound and keep the old
    // language's clip.
    language_sounds.clear();
    const std::string name = Languages::NameOf(language);
    const auto clips = eng::LoadClips(std::string(multilanguage_path) + name + "/");
    if (IsDevelopmentRun())
        eng::Log::Info(std::string(log_prefix) + "Initialization localization resources for " + name);
    for (eng::AudioClip* clip : clips) AddSound(clip, language_sounds);
    SetReadyLanguage(language, true);
}

void InitLocalization::Init() {
    AwakeStatic::Done(typeid(InitLocalization));
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Languages::Language::None);
}

}  // namespace Quillo::Localization
