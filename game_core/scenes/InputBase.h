#pragma once
// A touch-hook base for scene components: four hooks given a screen point (pixels), each answering
// whether it took the touch. The base takes none.
#include "engine/core/Math.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"

class InputBase : public eng::Component {
public:
    virtual bool OnTouchDown(eng::Vector2 /*point*/) { return false; }
    virtual bool OnTouchUp(eng::Vector2 /*point*/) { return false; }
    virtual bool OnTouchMove(eng::Vector2 /*point*/) { return false; }
    virtual bool OnTouchExit(eng::Vector2 /*point*/) { return false; }
    bool IsFocused() const { return focus; }

protected:
    friend void RegisterInputBase(eng::Registry& registry);
    bool focus = false;
};

// Lists the component for scene data (its field is protected).
void RegisterInputBase(eng::Registry& registry);
