/*
 * Dresses a background table and finds its free seats. InitMugTray has to run before the food and
 * drink getters, which until then return the holders instead of the chosen variants. Seats have no
 * state here: their names are read on each call.
 */
#include "games/sorting/forest/BackgroundMug.h"

#include "engine/Engine.h"
#include "games/sorting/forest/ForestSorterTypes.h"

using forest_sorter::Contains;

void BackgroundMug::InitMugTray() {
    for (eng::Ref<eng::GameObject>* holder :
         {&_leftFoodOnMugTray, &_rightFoodOnMugTray, &_leftDrinkOnMugTray, &_rightDrinkOnMugTray}) {
        eng::GameObject* h = holder->Get();
        if (!h || h->ChildCount() == 0) continue;
        eng::GameObject* variant = h->Child(eng::Rng().RangeExclusive(0, h->ChildCount()));
        // The variant takes the holder's place, so a second call would draw among the variant's
        // own children.
        variant->SetActive(true);
        *holder = variant;
    }
}

// A table without seats counts as full.
bool BackgroundMug::IsAllMugPointsEmployed() const { return GetFreeMugPoint() == nullptr; }

eng::GameObject* BackgroundMug::GetFreeMugPoint() const {
    for (const auto& point : _mugPoints)
        if (point && !Contains(point->Name(), "employed")) return point.Get();
    return nullptr;
}

// A name without "left" means the right side.
eng::GameObject* BackgroundMug::GetFoodBasedOnPoint(const eng::GameObject& point) const {
    return Contains(point.Name(), "left") ? _leftFoodOnMugTray.Get() : _rightFoodOnMugTray.Get();
}

eng::GameObject* BackgroundMug::GetDrinkBasedOnPoint(const eng::GameObject& point) const {
    return Contains(point.Name(), "left") ? _leftDrinkOnMugTray.Get() : _rightDrinkOnMugTray.Get();
}
