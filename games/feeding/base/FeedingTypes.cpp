#include "games/feeding/base/FeedingTypes.h"

const std::vector<std::pair<Feeding::CustomerState, std::string_view>>& eng::EnumNames<Feeding::CustomerState>::Get() {
    using S = Feeding::CustomerState;
    static const std::vector<std::pair<S, std::string_view>> names{
        {S::STATE_CUSTOMER_IS_READY_TO_START, "STATE_CUSTOMER_IS_READY_TO_START"},
        {S::STATE_MOVING_TO_FINAL_POINT, "STATE_MOVING_TO_FINAL_POINT"},
        {S::STATE_WAITING_ORDER, "STATE_WAITING_ORDER"},
        {S::STATE_CUSTOMER_DONT_RECEIVE_ORDER, "STATE_CUSTOMER_DONT_RECEIVE_ORDER"},
        {S::STATE_CUSTOMER_RECEIVED_ORDER, "STATE_CUSTOMER_RECEIVED_ORDER"},
        {S::STATE_RESET_CUSTOMER, "STATE_RESET_CUSTOMER"},
        {S::NONE, "NONE"}};
    return names;
}
