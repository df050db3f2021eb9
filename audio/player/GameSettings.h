#pragma once
// The game's front end over the sound library's groups (effects, voice, music), the vibration switch
// and the current language. Stateless; a group missing from the settings record reads as volume 1,
// not muted, and writes to it do nothing.
#include "audio/core/ConcurrentEvent.h"
#include "engine/core/Event.h"
#include "framework/localization/Languages.h"

struct GameSettings {
    static bool IsSoundsEnabled();
    // The music group and the effects group both not muted.
    static bool IsMusicEnabled();
    // Stored group volumes, 0..1 (the mute flag does not change them).
    static float GetSoundsVol();
    static float GetMusicVol();
    static void SetSoundsVol(float v);
    static void SetMusicVol(float v);
    // Mutes (or unmutes) every group and stores the flags.
    static void EnableSounds(bool on);
    static void EnableMusic(bool on);
    static bool IsVibroEnabled();
    static void EnableVibro(bool on);
    // Raised with the group's effective volume when the effects (music) group's volume changes; a
    // missing group gives an event that is never raised.
    static Quillo::Audio::ConcurrentEvent<float>& OnSoundsVolumeChanged();
    static Quillo::Audio::ConcurrentEvent<float>& OnMusicVolumeChanged();
    static eng::Event<bool>& OnVibroEnabled();
    // Never raised: the switches act on the library directly. Kept for callers that subscribe.
    static eng::Event<bool>& OnSoundsEnabled();
    static eng::Event<bool>& OnMusicEnabled();

    static Quillo::Languages::Language GetCurrentLang();
    // The language is chosen by the language picker; this front end does not change it.
    static void SetCurrentLang(Quillo::Languages::Language) {}
};
