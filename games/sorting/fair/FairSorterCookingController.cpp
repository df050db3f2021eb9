/*
 * Holds the kitchen's order list and customer name between two scene steps: Awake reads them from
 * BufferController and Start writes them back under the same keys, so they can be read again
 * later.
 */
#include "games/sorting/fair/FairSorterCookingController.h"

#include "game_core/scenes/BufferController.h"

const std::vector<std::pair<FairSorterCookingController::FairCookingSceneStates, std::string_view>>&
eng::EnumNames<FairSorterCookingController::FairCookingSceneStates>::Get() {
    using S = FairSorterCookingController::FairCookingSceneStates;
    static const std::vector<std::pair<S, std::string_view>> names{
        {S::STATE_CHOICE_CORN, "STATE_CHOICE_CORN"},
        {S::STATE_CHOICE_CREAM, "STATE_CHOICE_CREAM"},
        {S::STATE_CHOICE_INGREDIENT, "STATE_CHOICE_INGREDIENT"},
        {S::STATE_CREAM_INJECTOR, "STATE_CREAM_INJECTOR"},
        {S::STATE_CREAM_PAINTING, "STATE_CREAM_PAINTING"},
        {S::STATE_PICKING_TOP_IMAGE, "STATE_PICKING_TOP_IMAGE"},
        {S::STATE_DRAWING_TOP_IMAGE, "STATE_DRAWING_TOP_IMAGE"},
        {S::NONE, "NONE"}};
    return names;
}

const std::vector<std::string>& FairSorterCookingController::FixedOrder() {
    // Three runs of corn, cream and ingredient, from the first layer to the third, then a closing
    // "ROSE".
    static const std::vector<std::string> order{
        "WHITE_CORN",        "PURPLE_CREAM", "RASPBERRIES_INGREDIENT", "WHITE_CORN",      "BLACK_CREAM",
        "CHERRY_INGREDIENT", "WHITE_CORN",   "Print_3_CREAM",          "KIWI_INGREDIENT", "ROSE"};
    return order;
}

void FairSorterCookingController::Awake() {
    // A typed read: an order record (or anything else) under the key is no list, so no order.
    const auto list = BufferController::GetTemporaryDataByKey<std::vector<std::string>>(
        BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER);
    // Only a missing list falls back to the fixed order; a list that is present but empty is kept
    // as it is.
    _order = list ? *list : FixedOrder();
    if (auto name =
            BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER)) {
        _customerName = *name;
        // Tells a name that was found, even an empty one, from none at all, so Start does not
        // write a name nobody supplied.
        _hasName = true;
    }
}

void FairSorterCookingController::Start() {
    if (_hasName) BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, _customerName);
    // Written in every case, the fallback included, and as a copy, so _order stays usable here.
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER,
                                       std::vector<std::string>(_order));
}
