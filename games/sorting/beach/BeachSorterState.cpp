/*
 * Supplies the member names of the beach enums, used for log lines and other lookups by name. The
 * three tables work alike: a function-local static is filled at the first call and returned by
 * reference from then on, so later calls build nothing.
 */
#include "games/sorting/beach/BeachSorterState.h"


// Adding an enumerator in the header does not extend this list; it needs its own pair here, or its
// name cannot be found.
const std::vector<std::pair<CustomerBeachState, std::string_view>>&
eng::EnumNames<CustomerBeachState>::Get() {
    using S = CustomerBeachState;
    static const std::vector<std::pair<S, std::string_view>> names{
        {S::STATE_CUSTOMER_IS_READY_TO_START, "STATE_CUSTOMER_IS_READY_TO_START"},
        {S::STATE_MOVING_TO_FINAL_POINT, "STATE_MOVING_TO_FINAL_POINT"},
        {S::STATE_CREATE_ORDER, "STATE_CREATE_ORDER"},
        {S::STATE_WAITING_ORDER, "STATE_WAITING_ORDER"},
        {S::STATE_CUSTOMER_DONT_RECEIVE_ORDER, "STATE_CUSTOMER_DONT_RECEIVE_ORDER"},
        {S::STATE_CUSTOMER_RECEIVE_ORDER, "STATE_CUSTOMER_RECEIVE_ORDER"},
        {S::STATE_RESET_CUSTOMER, "STATE_RESET_CUSTOMER"},
        {S::NONE, "NONE"}};
    return names;
}

// The views point at string literals, which live as long as the program, so the table can hold
// them without copies.
const std::vector<std::pair<Dance, std::string_view>>& eng::EnumNames<Dance>::Get() {
    static const std::vector<std::pair<Dance, std::string_view>> names{{Dance::ROCKNROLL, "ROCKNROLL"},
                                                                       {Dance::TANGO, "TANGO"},
                                                                       {Dance::SALSA, "SALSA"},
                                                                       {Dance::RUMBA, "RUMBA"}};
    return names;
}

// The spelling of a name must match its enumerator, STATE_CHOISE_JAM included.
const std::vector<std::pair<BeachSorterBarState, std::string_view>>&
eng::EnumNames<BeachSorterBarState>::Get() {
    using S = BeachSorterBarState;
    static const std::vector<std::pair<S, std::string_view>> names{
        {S::NONE, "NONE"},
        {S::STATE_CHOICE_WAFER, "STATE_CHOICE_WAFER"},
        {S::STATE_CHOICE_ICE_CREAM, "STATE_CHOICE_ICE_CREAM"},
        {S::STATE_CHOISE_JAM, "STATE_CHOISE_JAM"},
        {S::STATE_CHOICE_DECOR, "STATE_CHOICE_DECOR"},
        {S::STATE_GIVE_ORDER, "STATE_GIVE_ORDER"},
        {S::STATE_RESET_BAR, "STATE_RESET_BAR"}};
    return names;
}

