/*
 * Ties the name "focus" to the protected member, which friendship makes reachable.
 */
#include "game_core/scenes/InputBase.h"

void RegisterInputBase(eng::Registry& registry) {
    registry.Add<InputBase>("InputBase").Field("focus", &InputBase::focus);
}
