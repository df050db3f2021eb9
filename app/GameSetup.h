#pragma once
// The registration functions of every layer the game is built from. The app, the content checker and
// the scenario tests call this one function, so all of them know the same component types.
namespace eng {
class Engine;
}

namespace quillo {

// Registers the game's component types and services with `engine` (the engine's own types are
// already there). Call before the first scene loads.
void SetupGame(eng::Engine& engine);

}  // namespace quillo
