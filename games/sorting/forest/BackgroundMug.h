#pragma once
// One table behind the forest barbecue: its seats in the order they are filled, and on each side a
// plate of food and a drink, each chosen at random from its holder's variants when the scene is made.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class BackgroundMug : public eng::Component {
public:
    // Scene data (held as references, not owned).
    std::vector<eng::Ref<eng::GameObject>> _mugPoints;  // the seats; one named with "left" serves the left side
    // Holders of the inactive variants; InitMugTray replaces each by the variant it shows.
    eng::Ref<eng::GameObject> _leftFoodOnMugTray, _rightFoodOnMugTray, _leftDrinkOnMugTray, _rightDrinkOnMugTray;

    // For each holder (left food, right food, left drink, right drink) one variant, drawn uniformly,
    // is shown and kept in place of the holder.
    void InitMugTray();
    // A seat is taken once its name holds "employed".
    bool IsAllMugPointsEmployed() const;
    // The first seat in list order that is not taken; none when all are.
    eng::GameObject* GetFreeMugPoint() const;
    eng::GameObject* GetFoodBasedOnPoint(const eng::GameObject& point) const;
    eng::GameObject* GetDrinkBasedOnPoint(const eng::GameObject& point) const;
};
