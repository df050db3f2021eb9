#include "framework/localization/LocalizationStorage.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "framework/core/AwakeStatic.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/Utils.h"
#include "framework/localization/LocalizationManager.h"

namespace Quillo::Localization {
namespace {

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char32_t LowerCodePoint(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;     // Latin-1 letters
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Cyrillic Ѐ..Џ
    return c;
}

bool IsDevelopmentRun() {
    return eng::Engine::HasCurrent() && eng::Engine::Current().App().facts.isDevelopment;
}

}  // namespace

void AppendLowerCase(std::string_view name, std::string& out) {
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        // Two- and three-byte sequences hold every letter that changes; anything else is copied as it is.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < name.size() &&
            (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
            const char32_t c =
                (static_cast<char32_t>(b & 0x1F) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3F);
            AppendUtf8(LowerCodePoint(c), out);
            i += 2;
        } else if (b < 0x80) {
            out.push_back(static_cast<char>(LowerCodePoint(b)));
            ++i;
        } else {
            out.push_back(name[i]);
            ++i;
        }
    }
}

std::string LowerCase(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    AppendLowerCase(name, out);
    return out;
}

Languages::Language LocalizationStorage::GetLoadedLang() const {
    return loaded_lang != Languages::Language::None ? loaded_lang : Languages::DetectLanguage(false);
}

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
    loaded_lang = language;
    LocalizationManager::InitLanguageText(language);
    if (save) Languages::SaveSetting(language);
    if (onLanguageLoaded_) onLanguageLoaded_.Invoke(language);
}

void LocalizationStorage::AddSound(eng::AudioClip* clip, SoundTable& table) {
    if (!clip) return;
    std::string key = LowerCase(clip->Name());
    if (table.try_emplace(key, clip).second) return;
    Utils::LogException(
        ArgumentException("An item with the same key has already been added. Key: " + key, "key"),
        std::string(log_prefix) + "Can't add sound [" + clip->Name() + "]");
}

LocalizationResources::LocalizationResources() {
    for (eng::AudioClip* clip : eng::LoadClips(nonlanguage_path)) AddSound(clip, nonlanguage_sounds);
}

void LocalizationResources::InitLanguage() {
    InitLanguageSounds(Languages::DetectLanguage(true));
}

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
