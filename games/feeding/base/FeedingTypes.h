#pragma once
// The states of the generic feeding scene and of its customers, and the feeding games' star rule.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"

namespace Feeding {

// The scene's only state: serving input is read in it.
enum class FeedingState : int { STATE_GIVE_ORDER = 0 };

enum class CustomerState : int {
    STATE_CUSTOMER_IS_READY_TO_START = 0,
    STATE_MOVING_TO_FINAL_POINT = 1,
    STATE_WAITING_ORDER = 2,
    STATE_CUSTOMER_DONT_RECEIVE_ORDER = 3,
    STATE_CUSTOMER_RECEIVED_ORDER = 4,  // never entered
    STATE_RESET_CUSTOMER = 5,
    NONE = 6,
};

// The star rule the feeding games share, in single precision as the scores were tuned: the mean
// quality of the judged customers (clamped to [0, 1]; 0 without any) times their share of
// `maxCustomersToServe` (clamped to 1), over 0.3, truncated and clamped to 1..3.
int StarsFor(float qualitySum, int judged, int maxCustomersToServe);

}  // namespace Feeding

template <>
struct eng::EnumNames<Feeding::CustomerState> {
    static const std::vector<std::pair<Feeding::CustomerState, std::string_view>>& Get();
};
