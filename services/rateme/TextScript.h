#pragma once
// The rating dialog's question, in the prompt's language.
#include "engine/scene/Component.h"

namespace RateMePlugin {

class TextScript : public eng::Component {
    void OnEnable() override;
};

}  // namespace RateMePlugin
