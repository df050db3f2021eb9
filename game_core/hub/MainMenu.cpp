/*
 * Keeps the chosen difficulty as a number in the engine settings.
 */
#include "game_core/hub/MainMenu.h"

#include "engine/Engine.h"

void MainMenu::SetHardDifficulty(bool hard) {
    eng::Engine::Current().Settings().SetInt(kAgeCategory, hard ? 5 : 2);
}
