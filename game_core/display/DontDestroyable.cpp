/*
 * Sets the persistent mark in Awake and holds no state.
 */
#include "game_core/display/DontDestroyable.h"

#include "engine/scene/GameObject.h"

void DontDestroyable::Awake() {
    gameObject().MarkPersistent();
}
