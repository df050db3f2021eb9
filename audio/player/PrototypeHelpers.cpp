/*
 * Sound queries forward to GameSettings, scene lookups match the engine's active scene name
 * against the enum's names, and a level change goes through the audio player before the scene
 * loader.
 */
#include "audio/player/PrototypeHelpers.h"

#include <string>

#include "audio/player/AudioPlayer.h"
#include "audio/player/GameSettings.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/scenes/SceneLoaderBase.h"

bool PrototypeHelpers::SoundEnabled() {
    return GameSettings::IsSoundsEnabled();
}
bool PrototypeHelpers::MusicEnabled() {
    return GameSettings::IsMusicEnabled();
}
float PrototypeHelpers::SoundVolume() {
    return GameSettings::GetSoundsVol();
}
// A stored 0.8 gives 0.12. Muting leaves this value unchanged, so silence has to be checked
// through MusicEnabled.
float PrototypeHelpers::MusicVolume() {
    return GameSettings::GetMusicVol() * 0.15f;
}

Quillo::Scenes PrototypeHelpers::SceneFromName(std::string_view name) {
    for (const auto& [value, member] : eng::EnumNames<Quillo::Scenes>::Get())
        if (member == name) return value;
    return Quillo::Scenes::None;
}

Quillo::Scenes PrototypeHelpers::GetCurrentScene() {
    const std::string name = eng::Engine::Current().Scenes().ActiveSceneInfo().name;
    // The text "None" also ends up here as None, so it logs the warning too.
    const Quillo::Scenes scene = SceneFromName(name);
    // Callers record a game by its scene; a scene outside the game's list records nothing.
    if (scene == Quillo::Scenes::None)
        eng::Log::Warning("PrototypeHelpers: \"" + name + "\" is no game scene");
    return scene;
}

void PrototypeHelpers::ChangeLevel(Quillo::Scenes scene) {
    // Starts the fade before the switch is requested; speech and music are left playing.
    // Instance() makes the player if there is none yet.
    AudioPlayer::Instance()->Stop(Quillo::SceneManagement::SceneLoaderBase::transition_duration());
    Quillo::SceneLoader::SwitchToScene(scene, -1);
}
