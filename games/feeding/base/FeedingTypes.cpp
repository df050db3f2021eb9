/*
 * Holds the star rule shared by the feeding games and the name table for the customer states.
 */
#include "games/feeding/base/FeedingTypes.h"

#include <algorithm>

int Feeding::StarsFor(float qualitySum, int judged, int maxCustomersToServe) {
    const float n = static_cast<float>(judged);
    // The test on judged skips the division when nobody was judged, which then ends in 1 star.
    const float mean = judged > 0 ? std::clamp(qualitySum / n, 0.0f, 1.0f) : 0.0f;
    const float share = maxCustomersToServe > 0 ? std::clamp(n / static_cast<float>(maxCustomersToServe), 0.0f, 1.0f) : 0.0f;
    // For example, a sum of 4 over 5 judged of 5 gives 0.8 / 0.3 = 2.67, truncated to 2 stars.
    return std::clamp(static_cast<int>(mean * share / 0.3f), 1, 3);
}

namespace {
// Made at start-up, not at a game's first look-up mid-play.
const auto kCustomerStateNames = [] {
    using S = Feeding::CustomerState;
    // The views point at string literals, so they stay valid for the whole run.
    return std::vector<std::pair<S, std::string_view>>{
        {S::STATE_CUSTOMER_IS_READY_TO_START, "STATE_CUSTOMER_IS_READY_TO_START"},
        {S::STATE_MOVING_TO_FINAL_POINT, "STATE_MOVING_TO_FINAL_POINT"},
        {S::STATE_WAITING_ORDER, "STATE_WAITING_ORDER"},
        {S::STATE_CUSTOMER_DONT_RECEIVE_ORDER, "STATE_CUSTOMER_DONT_RECEIVE_ORDER"},
        {S::STATE_CUSTOMER_RECEIVED_ORDER, "STATE_CUSTOMER_RECEIVED_ORDER"},
        {S::STATE_RESET_CUSTOMER, "STATE_RESET_CUSTOMER"},
        {S::NONE, "NONE"}};
}();
}  // namespace

const std::vector<std::pair<Feeding::CustomerState, std::string_view>>& eng::EnumNames<Feeding::CustomerState>::Get() {
    return kCustomerStateNames;
}
