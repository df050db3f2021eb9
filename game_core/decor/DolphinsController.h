#pragma once
// Dolphins cross the sea one after the other, drawn from a random bag (never the same one twice in a
// row), with long pauses between them; each jumps back to its start before the next sets off.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game_core/common/RandomList.h"

class DolphinsController : public eng::Component {
public:
    // Scene data fields.
    std::vector<eng::Ref<eng::Transform>> _dolphinsOnScene;  // at least 2
    float _time = 10;                                        // seconds of one crossing
    float _distance = 20;                                    // world units of one crossing
    float _minDelay = 15;                                    // seconds from one dolphin's start to the next
    float _maxDelay = 20;

    void Awake() override;
    void Start() override;

private:
    eng::Co Swim();

    std::unique_ptr<Extensions::RandomList<eng::Ref<eng::Transform>>>
        _dolphins;  // none when there are too few
};
