#pragma once
// What a tap means in the cafe feeding game. Only STATE_CHOICE_CLIENT, STATE_CHOICE_PRODUCT and NONE
// are entered; the other members keep their numbers for scene data and logs.
namespace Pastelle::Controllers {

enum class AnimalCafeFeedingState : int {
    STATE_CHOICE_CLIENT = 0,
    STATE_CHOICE_PRODUCT = 1,
    STATE_CHOICE_MASHINE = 2,
    STATE_MOVE_TO_SALVER = 3,
    STATE_MOVE_TO_TABLE = 4,
    STATE_MOVE_SALVER = 5,
    STATE_GIVE_TRAY_TO_CLIENT = 6,
    NONE = 7,
};

}  // namespace Pastelle::Controllers
