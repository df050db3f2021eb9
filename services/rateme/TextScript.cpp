/*
 * On each enabling, puts the localised question into the text component beside it, if there is
 * one.
 */
#include "services/rateme/TextScript.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "services/rateme/RateMeModule.h"

namespace RateMePlugin {

void TextScript::OnEnable() {
    if (auto* text = GetComponent<eng::Text>()) text->text = RateMeModule::GetLocalisedText();
}

}  // namespace RateMePlugin
