#pragma once
// The rating dialog's panel: a view of the ordered overlay stack (shown only while it is the top), whose
// background fades in in unscaled time, and which speaks the prompt when it appears.
#include "engine/scene/Component.h"
#include "framework/screen/OrderedViewsManager.h"

namespace RateMePlugin {

class PanelScript : public eng::Component, public Quillo::IOrderedView {
public:
    static constexpr float target_alpha = 100.0f / 255.0f;

    int order = 0;
    bool animate = false;  // the background's fade is running

    void OnVisibilityChanged(bool visible) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace RateMePlugin
