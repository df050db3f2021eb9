#pragma once
// The language picker of a settings area: a button showing the current language's flag and a caption
// in that language, one toggle per offered language, and a panel that slides the list of toggles in
// and out. They act only through the languages and the localization service.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "framework/localization/Languages.h"

namespace Quillo::Localization {

class LangButton : public eng::Component {
public:
    // Flag sprites by name, each named after a language member (letter case aside).
    std::vector<std::string> lang_array;
    // Language -> index into lang_array; built from it at creation.
    std::map<Languages::Language, int> lang_icons;
    eng::Ref<eng::Image> img;                   // the button's own image
    eng::Ref<eng::GameObject> parentSettings;   // hidden when the build offers at most one language
    eng::Ref<eng::GameObject> toggles_parrent;  // where SpawnToggles puts the toggles
    eng::AssetPath toggle_prefab;               // the template of one language toggle
    eng::Ref<eng::Text> language_text;          // the caption, optional

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows that language's flag (when there is one) and caption.
    void SetSprite(Languages::Language language);
    // The flag's sprite name; empty (and an error) when there is none.
    std::string GetLangSprite(Languages::Language language) const;
    static std::string GetLangText(Languages::Language language);
    eng::Image* GetButtonImage() const { return img.Get(); }

    // Builds the toggles anew under `toggles_parrent`: one copy of `toggle_prefab` per flag, in the
    // order of `lang_array`, named after its language, showing its flag, in the parent's toggle group.
    void SpawnToggles();

private:
    void BuildIcons();
};

}  // namespace Quillo::Localization
