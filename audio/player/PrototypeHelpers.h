#pragma once
// What the game's audio player reads of the stored sound settings every frame, and the current game
// scene. Stateless: every read goes to the sound library at the moment of the call.
#include <string_view>

#include "framework/scenes/SceneLoader.h"

struct PrototypeHelpers {
    // Effects heard (the effects group not muted).
    static bool SoundEnabled();
    // Music heard: neither the effects group nor the music group muted.
    static bool MusicEnabled();
    // The effects group's stored volume (0..1): the voice lines' volume.
    static float SoundVolume();
    // The music group's stored volume × 0.15: the volume of the next piece of music.
    static float MusicVolume();
    // The active scene as a member of the game's scenes; None, with a log line, for any other name.
    static Quillo::Scenes GetCurrentScene();
    // The member whose name is exactly `name` (letter case counts); None for any other text.
    static Quillo::Scenes SceneFromName(std::string_view name);
    // Fades every effect out over the loader's transition time, then changes to `scene`.
    static void ChangeLevel(Quillo::Scenes scene);
};
