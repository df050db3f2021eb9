/*
 * Keeps UI texts in the current language: the base refreshes a component when it is enabled and
 * again after each language load, and the two subclasses differ only in where the key comes from
 * and what is shown when it is missing. The registration at the end makes them known by name to
 * templates and scenes.
 */
#include "framework/localization/LanguageTextKey.h"

#include "framework/localization/LocalizationManager.h"

namespace Quillo::Localization {

void LanguageTextBase::OnEnable() {
    // Refreshed first, to catch a language loaded while this component was disabled.
    Refresh();
    LocalizationManager::OnLanguageLoaded() += eng::Bind(this, &LanguageTextBase::OnLanguageLoaded);
}

void LanguageTextBase::OnDisable() {
    LocalizationManager::OnLanguageLoaded() -= eng::Bind(this, &LanguageTextBase::OnLanguageLoaded);
}

void LanguageTextKey::Refresh() {
    eng::Text* text = GetComponent<eng::Text>();
    if (!text) return;
    // Has to come before the text is overwritten; later the UI text holds a translation, which
    // would then serve as the fallback in other languages.
    if (defaultValue.empty()) defaultValue = text->text;
    text->text = LocalizationManager::GetString(text_key, defaultValue);
}

void LanguageText::Refresh() {
    eng::Text* text = GetComponent<eng::Text>();
    if (!text) return;
    // The key is the member's name, so `play_btn` looks up "play_btn"; a value without a name
    // leaves the text as it is.
    for (const auto& [value, name] : eng::EnumNames<AliasNames>::Get())
        if (value == alias) text->text = LocalizationManager::GetString(name);
}

void RegisterLocalizationTypes(eng::Registry& registry) {
    registry
        .Add<LanguageTextKey>("LanguageTextKey",
                              {.fullName = "Quillo.Localization.LanguageTextKey", .onePerObject = true})
        .Requires<eng::Text>()
        .Field("text_key", &LanguageTextKey::text_key)
        .Field("defaultValue", &LanguageTextKey::defaultValue)
        .Method("Refresh", &LanguageTextKey::Refresh);
    // Registered under its full name, because the short one already belongs to the base type.
    registry
        .Add<Linker::LanguageTextKey>("Quillo.Linker.LanguageTextKey",
                                      {.fullName = "Quillo.Linker.LanguageTextKey", .onePerObject = true})
        .Base<LanguageTextKey>()
        .Requires<eng::Text>()
        .Field("lm", &Linker::LanguageTextKey::lm);
    registry.Add<LanguageText>("LanguageText", {.fullName = "Quillo.Localization.LanguageText"})
        .Requires<eng::Text>()
        .Field("alias", &LanguageText::alias)
        .Method("Refresh", &LanguageText::Refresh);
}

}  // namespace Quillo::Localization
