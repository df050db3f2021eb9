#pragma once
// One tray of the forest feeding game: a tray object under the tray stack with two places (one for a
// food, one for a juice). Items are put on it from the baskets and thermoses, it is handed to a
// customer who eats from it, and it goes back to the stack. A plain object made by the controller.
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

class ForestController;

class ForestFeedingTray {
public:
    static constexpr const char* kEmployed = "_employed";

    // `trayObject` must have the child "order_places"; `allTraysPool` is the stack it returns to.
    ForestFeedingTray(eng::GameObject* trayObject, eng::GameObject* allTraysPool, ForestController* controller);

    // Some place's name lacks "_employed".
    bool FreePlacesIsAvaliableOnTray() const;
    // The first place whose name lacks "_employed"; null when every place is in use.
    eng::GameObject* CheckFreePlaceOnTray() const;
    // Lists the item and restarts the controller's idle hints.
    void PutObjectOnTray(eng::GameObject* item);
    bool IsOrderobjectOnTray(std::string_view text) const;
    bool IsFoodOnTray() const;
    bool IsDrinkOnTray() const;
    // At least as many items as places, each parented to a place.
    bool IsAllOrderOnTray() const;
    // Whether the item is listed on this tray now.
    bool Holds(const eng::GameObject* item) const;
    // Unlists the item (it was eaten or sent back).
    void RemoveObject(const eng::GameObject* item);

    // The leftmost item when the customer stands left of the tray, else the rightmost; null when empty.
    eng::GameObject* GetClosetsOrdreObject(float customerX) const;
    // Slides the far item to the near place when that place is empty.
    void TakeFoodCloserOntray(float customerX);
    // Back to the stack: animated (0.5 s, then hidden) or at once (items shrink back to their pools).
    void MoveTrayToPool(bool clearImidiately);
    // The glow: flash and grow, then back.
    void TrayIlluminator();
    // Scale 1 - |startpos - currentpos| / 10: smaller the farther from the stack's height.
    void TrayScaler(float startpos, float currentpos);

    const std::vector<eng::Ref<eng::GameObject>>& GetPlacesOntray() const { return _placesOnTray; }
    const std::vector<eng::Ref<eng::GameObject>>& GetFoodOntray() const { return _foodOnTray; }
    int PlaceIndex(const eng::GameObject* place) const;
    eng::GameObject* trayObject() const { return _trayObject.Get(); }

private:
    void ClearPlaces();

    ForestController* _forestFeedingController;  // the owner; outlives its trays
    std::vector<eng::Ref<eng::GameObject>> _placesOnTray;
    std::vector<eng::Ref<eng::GameObject>> _foodOnTray;
    eng::Ref<eng::GameObject> _allTraysPool;
    eng::Ref<eng::GameObject> _trayObject;
};
