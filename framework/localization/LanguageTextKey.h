#pragma once
// UI texts that show the current language's text for a key, refreshed whenever a language has loaded.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "framework/localization/Languages.h"

namespace Quillo::Localization {

// An editor marker on key fields; nothing at run time.
struct LocalizedTextKeyAttribute {};

// What both text components share: refreshed when enabled and, while enabled, whenever a language
// has loaded.
class LanguageTextBase : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    virtual void Refresh() = 0;

private:
    void OnLanguageLoaded(Languages::Language) { Refresh(); }
};

// Needs a UI text on its object.
class LanguageTextKey : public LanguageTextBase {
public:
    std::string text_key;  // [LocalizedTextKeyAttribute]
    // Shown when the key is missing; when empty, taken once from the UI text's authored content.
    std::string defaultValue;

    void Refresh() override;
};

// Obsolete ("Deprecated. Use Localized Text"): the key is the member name of `alias`.
class LanguageText : public LanguageTextBase {
public:
    enum class AliasNames : int { play_btn = 0 };
    AliasNames alias = AliasNames::play_btn;

    void Refresh() override;
};

// The language texts' component types.
void RegisterLocalizationTypes(eng::Registry& registry);

}  // namespace Quillo::Localization

namespace Quillo::Linker {
// Obsolete: kept so that older scenes that name this type still load; behaves as its base.
class LanguageTextKey : public Quillo::Localization::LanguageTextKey {
public:
    bool lm = false;  // the linker-warning marker; no behaviour
};
}  // namespace Quillo::Linker

template <>
struct eng::EnumNames<Quillo::Localization::LanguageText::AliasNames> {
    static const std::vector<std::pair<Quillo::Localization::LanguageText::AliasNames, std::string_view>>&
    Get() {
        using A = Quillo::Localization::LanguageText::AliasNames;
        static const std::vector<std::pair<A, std::string_view>> names = {{A::play_btn, "play_btn"}};
        return names;
    }
};
