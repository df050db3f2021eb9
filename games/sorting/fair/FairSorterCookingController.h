#pragma once
// An earlier controller of the cake kitchen, kept for its buffer contract only: it takes an order as a
// list of texts (three per layer for three layers, a sponge, a cream and a fruit, then a decoration),
// each matched as part of the kitchen objects' names. The current order scene hands over an order
// record instead, so the kitchen runs the remade controller; any value under the order key that is not
// a list of texts reads as no order here and the fixed list is used. Its cooking steps are not built.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"
#include "game_core/scenes/BaseSceneController.h"

class FairSorterCookingController : public BaseSceneController {
public:
    enum class FairCookingSceneStates {
        STATE_CHOICE_CORN = 0,
        STATE_CHOICE_CREAM = 1,
        STATE_CHOICE_INGREDIENT = 2,
        STATE_CREAM_INJECTOR = 3,
        STATE_CREAM_PAINTING = 4,
        STATE_PICKING_TOP_IMAGE = 5,
        STATE_DRAWING_TOP_IMAGE = 6,
        NONE = 7,
    };

    // The order used when the buffer holds none.
    static const std::vector<std::string>& FixedOrder();

    // Reads the order and the customer's name while the scene's objects are created.
    void Awake() override;
    // Writes the name and a copy of the order back (no count of served cakes).
    void Start() override;

    const std::vector<std::string>& Order() const { return _order; }
    const std::string& CustomerName() const { return _customerName; }

private:
    std::vector<std::string> _order;
    std::string _customerName;
    bool _hasName = false;
};

template <>
struct eng::EnumNames<FairSorterCookingController::FairCookingSceneStates> {
    static const std::vector<
        std::pair<FairSorterCookingController::FairCookingSceneStates, std::string_view>>&
    Get();
};
