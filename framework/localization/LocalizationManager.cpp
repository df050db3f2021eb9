/*
 * Routes sound and text lookups to two pieces of static state: `storage_`, with the clip tables
 * and the loaded language, and `text_`, the loaded text table. A null `storage_` marks the time
 * before Initialize, when sounds and language switches are refused with an error. A switch goes to
 * the storage, which calls back into InitLanguageText; that starts a LoadableLangText, and its
 * outcome arrives in ResultLoadTextHandler. Until then the previous table goes on serving
 * GetString.
 */
#include "framework/localization/LocalizationManager.h"

#include "engine/core/Log.h"
#include "framework/core/Utils.h"
#include "framework/localization/LoadableLangText.h"
#include "framework/localization/LocalizationStorage.h"

namespace Quillo {

using Localization::LocalizationStorage;
using Localization::LocalizationText;
using L = Languages::Language;

std::unique_ptr<LocalizationStorage> LocalizationManager::storage_;

namespace {

std::string Prefixed(std::string_view text) {
    return std::string(LocalizationManager::log_prefix) + std::string(text);
}

}  // namespace

// The storage is kept before the language is loaded, because loading calls back into this class
// and raises an event whose listeners may ask for sounds.
void LocalizationManager::Initialize(std::unique_ptr<LocalizationStorage> storage, L target) {
    storage_ = std::move(storage);
    if (!storage_) return;
    if (target != L::None)
        storage_->InitLanguage(target);
    else
        storage_->InitLanguage();
}

L LocalizationManager::GetLanguage() {
    return storage_ ? storage_->GetLoadedLang() : Languages::DetectLanguage(false);
}

void LocalizationManager::SetLanguage(L language) {
    if (!storage_) {
        eng::Log::Error(
            Prefixed("You try to set the language [" + Languages::NameOf(language) + "] early. ") +
            std::string(earlyTryMessage));
        return;
    }
    storage_->InitLanguage(language);
}

eng::AudioClip* LocalizationManager::GetSound(std::string_view name) {
    if (!storage_) {
        eng::Log::Error(Prefixed("You try to get the AudioClip [" + std::string(name) + "] early. ") +
                        std::string(earlyTryMessage));
        return nullptr;
    }
    // The audio code counts on a clip or none, never an exception.
    try {
        eng::AudioClip* clip = nullptr;
        if (storage_->TryGetSoundLang(name, clip)) return clip;
        if (storage_->TryGetSoundNonLang(name, clip)) return clip;
    } catch (...) {
        Utils::LogCurrentException(Prefixed("GetSound [" + std::string(name) + "]"));
        return nullptr;
    }
    eng::Log::Error(Prefixed("Sound [" + std::string(name) + "] not found!"));
    return nullptr;
}

void LocalizationManager::AddSound(eng::AudioClip* clip, bool multilanguage) {
    if (!clip) {
        eng::Log::Error(Prefixed("You try to add the NULL AudioClip"));
        return;
    }
    if (!storage_) {
        eng::Log::Error(Prefixed("You try to add the AudioClip [" + clip->Name() + "] early. ") +
                        std::string(earlyTryMessage));
        return;
    }
    // A clip put in the language table is gone after the next language load, which clears that
    // table; a language-free one stays.
    storage_->AddSound(clip, multilanguage ? storage_->language_sounds : storage_->nonlanguage_sounds);
}

SafeEvent<L>& LocalizationManager::OnLanguageLoaded() {
    return LocalizationStorage::OnLanguageLoaded();
}

L LocalizationManager::loaded_text_lang() {
    return text_ ? text_->loaded_lang : L::None;
}

std::string LocalizationManager::GetString(std::string_view key, std::string_view defaultValue) {
    if (text_) return (*text_)(key, defaultValue);
    if (QuilloSettings::settings().locale_text_format != TextFormat::none)
        eng::Log::Error(Prefixed("You try to get the string [" + std::string(key) + "] early. ") +
                        std::string(earlyTryMessage));
    return std::string(defaultValue);
}

void LocalizationManager::InitLanguageText(L language) {
    if (QuilloSettings::settings().locale_text_format == TextFormat::none) return;
    // A main-language table standing in for the current one keeps its own language in
    // `loaded_lang`, so a request for the current language is not taken as already met.
    if (text_ && text_->loaded_lang == language) return;
    const QuilloSettingsData& settings = QuilloSettings::settings();
    // The loader is made as a shared_ptr because its routine takes a share of it; nothing here
    // keeps one.
    std::make_shared<Localization::LoadableLangText>(
        settings.localized_text_path, settings.locale_text_format, &ResultLoadTextHandler, language)
        ->LoadOnZeroScene();
}

void LocalizationManager::ResultLoadTextHandler(std::optional<LocalizationText> result, bool ok, L language) {
    if (ok && result) {
        // A table that arrives after the language changed again would hide the current language's
        // texts; only the current language, or the main one while the current has no table, is used.
        const L current = GetLanguage();
        // With German current and English main: if German fails, English is requested and
        // accepted, as the loaded table is not German. Should the German table be in when English
        // arrives, `fallback` is false and English is dropped.
        const bool fallback = language == Languages::GetMainLanguage() && loaded_text_lang() != current;
        if (language != current && !fallback) {
            eng::Log::Info(Prefixed("Text file for " + Languages::NameOf(language) +
                                    " came after the language changed to " + Languages::NameOf(current) +
                                    "; it is not used"));
            return;
        }
        // The parser does not set the language, and both InitLanguageText and the fallback test
        // compare it.
        result->loaded_lang = language;
        text_ = std::move(result);
        return;
    }
    const L main = Languages::GetMainLanguage();
    // A failure of the main language's own table asks for nothing more, which ends the chain. If
    // the main table is the one in use, the request returns at once and that table stays.
    if (language != main) InitLanguageText(main);
    eng::Log::Warning(Prefixed("Text file for " + Languages::NameOf(language) + " not found !"));
}

std::string_view LocalizationManager::FileExtension(TextFormat format) {
    switch (format) {
        case TextFormat::JsonSingleRoot:
        case TextFormat::JsonSeveralRoot:
            return ".json";
        case TextFormat::XmlSingleRoot:
        case TextFormat::XmlSeveralRoot:
            return ".xml";
        case TextFormat::none:
        case TextFormat::Obsolete:
            break;
    }
    return {};
}

// The event is static and outlives the storage, so its listeners are cleared separately.
void LocalizationManager::ResetForNewRun() {
    storage_.reset();
    text_.reset();
    LocalizationStorage::ResetForNewRun();
}

}  // namespace Quillo
