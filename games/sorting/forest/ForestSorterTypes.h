#pragma once
// The forest barbecue's states and the small name and look helpers its customer and grill share.
#include <string_view>

namespace eng {
class GameObject;
}  // namespace eng

enum class ForestSorterCustomerState : int {
    STATE_CUSTOMER_IS_READY_TO_START = 0,
    STATE_MOVING_TO_FINAL_POINT = 1,
    STATE_CREATE_ORDER = 2,
    STATE_WAITING_ORDER = 3,
    STATE_CUSTOMER_DONT_RECEIVE_ORDER = 4,  // never entered
    STATE_CUSTOMER_RECEIVE_ORDER = 5,
    STATE_RESET_CUSTOMER = 6,
    NONE = 7,  // busy: a delayed step is pending
};

enum class ForestSorterGrillState : int {
    NONE = 0,  // timed steps are under way
    STATE_GET_SKEWER = 1,
    STATE_INGREDIENTS_SELECTION = 2,
    STATE_OPEN_GRILL = 3,  // never entered
    STATE_SKEWER_TO_GRILL = 4,
    STATE_CLOSE_GRILL = 5,     // never entered
    STATE_ROAST_BARBECUE = 6,  // never entered
    STATE_CHOOSE_SAUCE = 7,
    STATE_SPREAD_SAUCE = 8,
    STATE_BARBECUE_IS_READY = 9,  // never entered
    STATE_GIVE_ORDER_TO_CUSTOMER = 10,
};

// The kinds of skewer pieces; the grill matches kinds by scene names, not by these values.
enum class ForestSorterBarbecueIngredients : int {
    MEAT = 0, CHAMPIGNON, CAULIFLOWER, ONION, SQUASH, MUNDIR, SALMON, SHRIMP, SAUSAGE, POTATO, TOMATO, SALAMI
};

namespace forest_sorter {

inline constexpr std::string_view kEmployed = "_employed";
inline constexpr std::string_view kTag = "ForestSorter";

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The first direct child whose name contains `part`; none when no child does.
eng::GameObject* FirstChildWith(const eng::GameObject* parent, std::string_view part);
// The first direct child named exactly `name`.
eng::GameObject* ExactChild(const eng::GameObject* parent, std::string_view name);
// The alpha of the object's sprite, or of its UI graphic; -1 when it has neither.
float AlphaOf(const eng::GameObject* object);
// Sets the alpha of the object's sprite or UI graphic; false when it has neither.
bool SetAlpha(eng::GameObject* object, float alpha);
// Every sprite of the subtree, the object first, drawn at `order`.
void SetOrder(eng::GameObject* object, int order);

}  // namespace forest_sorter
