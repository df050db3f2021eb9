// Interim, until the sound library lands: defaults only.
#include "audio/player/GameSettings.h"
#include "framework/localization/LocalizationManager.h"
namespace { bool muted = false; float fx = 1, music = 1; }
bool GameSettings::IsSoundsEnabled() { return !muted; }
bool GameSettings::IsMusicEnabled() { return !muted; }
float GameSettings::GetSoundsVol() { return fx; }
float GameSettings::GetMusicVol() { return music; }
void GameSettings::SetSoundsVol(float v) { fx = v; }
void GameSettings::SetMusicVol(float v) { music = v; }
void GameSettings::EnableSounds(bool on) { muted = !on; }
void GameSettings::EnableMusic(bool on) { muted = !on; }
bool GameSettings::IsVibroEnabled() { return true; }
void GameSettings::EnableVibro(bool) {}
Quillo::Languages::Language GameSettings::GetCurrentLang() { return Quillo::LocalizationManager::GetLanguage(); }
