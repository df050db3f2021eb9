#pragma once
// A segment of the endless forest: its bushes and its stem slots. Filling gives each bush one of the
// bush-flower types (each type in one bush, drawn anew at every filling) and stands each stem type
// once at a free stem slot; clearing empties them all.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Bush;
class ForestFindItem;
class NewForestFindController;

class NewForestPart : public eng::Component {
public:
    // Scene data, held as handles.
    eng::Ref<NewForestFindController> _mainController;
    std::vector<eng::Ref<ForestFindItem>> _steamFlowers;  // the stem slots
    std::vector<eng::Ref<Bush>> _bushes;

    void Awake() override;

    void SetBushFlowers();
    void SetSteamFlowers();
    void ClearPart();
    // Both fillings.
    void ActivateObjects();

private:
    std::vector<ForestFindItem*> free_;  // scratch: the empty stem slots of one draw
};
