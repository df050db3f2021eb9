#pragma once
// What a touch does in the pizza kitchen.
namespace Pastelle::Controllers {

enum class CafeCookingState : int {
    MOVE_INGREDIENT_STATE = 0,  // the dough or an ingredient may be taken
    ROLL_DOUGH_STATE = 1,       // the dough is rolled
    NONE = 2,                   // touches are ignored
};

}  // namespace Pastelle::Controllers
