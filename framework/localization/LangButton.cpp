/*
 * Shows the current language as a flag and caption on a button, and builds the list of toggles
 * that offer the others. Awake turns the flag names into a map from language to index, and the
 * other methods look flags up through that map instead of searching the names again. While
 * enabled, the button listens to the language-loaded event, so a switch made by a toggle or by
 * other code reaches it the same way. SpawnToggles works from the same names and map, and leaves
 * it to each LangToggle to hide itself when its language is not offered.
 */
#include "framework/localization/LangButton.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/Utils.h"
#include "framework/localization/LangToggle.h"
#include "framework/localization/LocalizationManager.h"

namespace Quillo::Localization {

using L = Languages::Language;

// Fills `img` and `lang_icons`, which SetSprite relies on, so it has to run before the first
// OnEnable.
void LangButton::Awake() {
    if (QuilloSettings::settings().available_languages.size() <= 1)
        if (eng::GameObject* settings = parentSettings.Get()) settings->SetActive(false);
    img = GetComponent<eng::Image>();
    BuildIcons();
}

// The map holds positions in `lang_array` itself, and empty entries still count: {"English", "",
// "French"} gives English 0 and French 2. Call it again after changing `lang_array`, or the
// indices point at the wrong flags.
void LangButton::BuildIcons() {
    lang_icons.clear();
    for (std::size_t i = 0; i < lang_array.size(); ++i) {
        const std::string& name = lang_array[i];
        if (name.empty()) continue;
        // ToEnum falls back to None for an unknown name, so None here means "no flag for any
        // language" and the entry is only logged.
        const L language = Utils::ToEnum(name, L::None);
        if (language != L::None)
            lang_icons[language] = static_cast<int>(i);  // a later flag of the same language wins
        else
            eng::Log::Info("LangButton: Key are not language " + name);
    }
}

void LangButton::OnEnable() {
    // Drawn before subscribing, because a language loaded while the button was disabled raised no
    // call here.
    SetSprite(LocalizationManager::GetLanguage());
    LocalizationManager::OnLanguageLoaded() += eng::Bind(this, &LangButton::SetSprite);
}

// Takes away exactly what OnEnable added; otherwise each further enable would add one more call
// per language change.
void LangButton::OnDisable() {
    LocalizationManager::OnLanguageLoaded() -= eng::Bind(this, &LangButton::SetSprite);
}

// The flag and the caption are independent: a language without a flag keeps the previous picture
// but still gets its own caption.
void LangButton::SetSprite(L language) {
    const std::string sprite = GetLangSprite(language);
    if (!sprite.empty())
        if (eng::Image* image = img.Get()) image->sprite = sprite;
    if (eng::Text* caption = language_text.Get()) caption->text = GetLangText(language);
}

std::string LangButton::GetLangSprite(L language) const {
    const auto it = lang_icons.find(language);
    // Both members are public and can change after the map was built, so the stored index is
    // checked against the present size before it is used.
    if (it == lang_icons.end() || it->second < 0 ||
        static_cast<std::size_t>(it->second) >= lang_array.size() ||
        lang_array[static_cast<std::size_t>(it->second)].empty()) {
        eng::Log::Error("No language icon for " + Languages::NameOf(language));
        return {};
    }
    return lang_array[static_cast<std::size_t>(it->second)];
}

std::string LangButton::GetLangText(L language) {
    switch (language) {
        case L::Belarusian:
            return "Мова: Беларуская";
        case L::Catalan:
            return "Idioma: català";
        case L::Chinese:
            return "语言中文";
        case L::Czech:
            return "Jazyk: čeština";
        case L::Danish:
            return "Sprog: dansk";
        case L::Dutch:
            return "Taal: Nederlands";
        case L::Finnish:
            return "Suomalainen";
        case L::French:
            return "Langue: Française";
        case L::German:
            return "Sprache: Deutsche";
        case L::Greek:
            return "ελληνική γλώσσα";
        case L::Indonesian:
            return "Bahasa: Indonesia";
        case L::Italian:
            return "lingua italiana";
        case L::Japanese:
            return "日本語";
        case L::Korean:
            return "언어 한국어";
        case L::Norwegian:
            return "Norsk språk";
        case L::Polish:
            return "Język: Polski";
        case L::Portuguese:
            return "Idioma: Portugues";
        case L::Romanian:
            return "limba română";
        case L::Russian:
            return "Язык: Русский";
        case L::Spanish:
            return "Lengua: Española";
        case L::Turkish:
            return "Dil Türkçe";
        case L::Ukrainian:
            return "Мова: Українська";
        case L::Vietnamese:
            return "Tiếng việt";
        case L::Hindi:
            return "भाषा हिंदी";
        default:
            // Languages without a case above, English and Swedish among them, get the English
            // form, such as "Language: Swedish".
            return "Language: " + Languages::NameOf(language);
    }
}

void LangButton::SpawnToggles() {
    eng::GameObject* parent = toggles_parrent.Get();
    if (!parent || toggle_prefab.Empty()) return;
    const eng::GameObject* prototype = eng::Engine::Current().Templates().Get(toggle_prefab.path);
    if (!prototype) {
        eng::Log::Warning("LangButton: no toggle template at " + toggle_prefab.path);
        return;
    }
    // The map is still empty when this is called before Awake; without it every flag would be
    // skipped below.
    if (lang_icons.empty()) BuildIcons();
    // Counts down so that the indices still to be visited stay right even if a destroyed child
    // leaves the list at once.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) eng::Destroy(parent->Child(i));
    eng::ToggleGroup* group = parent->GetComponent<eng::ToggleGroup>();

    // The copies are made under an inactive parent, so that each wakes only once it knows its language.
    const bool wasActive = parent->ActiveSelf();
    parent->SetActive(false);
    for (std::size_t i = 0; i < lang_array.size(); ++i) {
        const L language = Utils::ToEnum(lang_array[i], L::None);
        const auto it = lang_icons.find(language);
        // Skips names that are no language, and all but the last flag of a repeated one: with
        // {"English", "english"} the map holds 1, so index 0 makes no toggle and index 1 does.
        if (it == lang_icons.end() || it->second != static_cast<int>(i)) continue;
        eng::GameObject* copy = eng::Instantiate(prototype, parent);
        if (!copy) continue;
        copy->SetName(Languages::NameOf(language));
        copy->transform().SetLocalScale({1, 1, 1});
        if (auto* toggle = copy->GetComponent<eng::Toggle>()) {
            if (auto* target = dynamic_cast<eng::Image*>(toggle->targetGraphic.Get()))
                target->sprite = lang_array[i];
            // Must be set before the parent is active again, since LangToggle::Awake reads `lang`
            // to decide whether to show itself.
            if (auto* langToggle = copy->GetComponent<LangToggle>()) langToggle->lang = language;
            if (group) toggle->group = group;
        }
    }
    // Under a parent that was inactive before, the copies stay asleep until it is activated.
    parent->SetActive(wasActive);
}

}  // namespace Quillo::Localization
