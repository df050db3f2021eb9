#pragma once
// What a press means in the cafe lost and found.
namespace Pastelle::Controllers {

enum class AnimalCafeFindState : int {
    STATE_CHOICE_CLIENT = 0,         // a client calls and waits to be chosen
    STATE_MOVE_THING_TO_CLIENT = 1,  // a client at the counter waits for a thing
    NONE = 2,                        // presses are ignored: something moves, or the game is over
};

}  // namespace Pastelle::Controllers
