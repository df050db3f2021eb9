#pragma once
// Keeps its object alive across scene loads.
#include "engine/scene/Component.h"

class DontDestroyable : public eng::Component {
public:
    void Awake() override;
};
