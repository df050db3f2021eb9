#pragma once
// The rating dialog's close button. With nobody listening it goes to the first scene, so the child is
// never left in the dialog.
#include "engine/scene/Component.h"
#include "framework/core/SafeEvent.h"

namespace RateMePlugin {

class CloseButton : public eng::Component {
public:
    static inline Quillo::SafeEvent<> OnClose;

    void Click();

    void Awake() override;
};

}  // namespace RateMePlugin
