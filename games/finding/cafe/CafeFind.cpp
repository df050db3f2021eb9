/*
 * Gives the registry the controller, the client spawner and the client behaviour, each under its
 * bare class name together with a dotted full name. The names are plain strings, so renaming a C++
 * class leaves its registered name as it was.
 */
#include "games/finding/cafe/CafeFind.h"

#include "engine/Engine.h"
#include "games/finding/cafe/AnimalCafeFindBehavior.h"
#include "games/finding/cafe/CafeFindClientsSpawner.h"
#include "games/finding/cafe/CafeFindController.h"

namespace Quillo {

void RegisterCafeFindTypes(eng::Registry& registry) {
    registry.Add<Pastelle::Controllers::CafeFindController>(
        "CafeFindController", {.fullName = "Pastelle.Controllers.CafeFindController"});
    registry.Add<Pastelle::Spawners::CafeFindClientsSpawner>(
        "CafeFindClientsSpawner", {.fullName = "Pastelle.Spawners.CafeFindClientsSpawner"});
    registry.Add<Pastelle::Objects::AnimalCafeFindBehavior>(
        "AnimalCafeFindBehavior", {.fullName = "Pastelle.Objects.AnimalCafeFindBehavior"});
}

}  // namespace Quillo
