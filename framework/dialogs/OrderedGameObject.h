#pragma once
// A scene object in the ordered overlay stack: while enabled it is one of the stack's views, shown
// only when nothing of a higher order is, and it reports being shown and hidden.
#include "engine/reflect/SceneEvent.h"
#include "engine/scene/Component.h"
#include "framework/screen/OrderedViewsManager.h"

namespace Quillo {

class OrderedGameObject : public eng::Component, public IOrderedView {
public:
    int order = 0;            // authored; the object always joins above the stack's current top
    bool ignoreNext = false;  // set while the stack itself (de)activates the object
    eng::SceneEvent<> OnShown;
    eng::SceneEvent<> OnHide;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Covered and uncovered objects stay registered; anyone else's (de)activation (un)registers.
    void OnVisibilityChanged(bool visible) override;
};

}  // namespace Quillo
