#pragma once
// The audio library's static controller: the groups (built once, at the first use of any member, from
// the settings record's `audio_groups`), the main volume (the listener's), the library's log, and the
// rule that silences effects and voice while a change of scene covers the screen.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/library/AudioHandler.h"
#include "audio/library/AudioStreamContainer.h"
#include "framework/core/QuilloSettings.h"

namespace eng {
class AudioClip;
class RectTransform;
}  // namespace eng

namespace Quillo::Audio {

using AudioGroupSettings = Quillo::AudioGroupSettings;

class AudioControllerBase {
public:
    static constexpr const char* main_volume_settings_pref = "QuilloMainVolume";
    static constexpr std::string_view PAUSE = "||";
    // Constants of the default group indices.
    static constexpr int FX = 0;
    static constexpr int VOICE = 1;
    static constexpr int MUSIC = 2;

    // "FX", "VOICE", "MUSIC"; "Id " and the index for any other.
    static std::string GetDefaultNameGroup(int index);

    // The group at the index; none (with the exception logged under "Audio Groups are not
    // initialized!") outside the list. Owned by the controller, lives for the run.
    static AudioStreamContainer* GetGroup(int index);
    static std::vector<AudioStreamContainer*> GetGroups();
    // The number of groups, without the copy GetGroups makes (for per-frame reads).
    static int GroupCount();
    // The groups whose isMusicLike equals the argument, in index order (empty without groups).
    static std::vector<AudioStreamContainer*> GetGroups(bool musicLike);

    // The main volume, 0..1. Saving stores it (and requests a save) and tells the ad layer whether
    // ads are to play muted.
    static void SetVolume(float volume, bool save_prefs);
    static float GetVolume();
    static void Mute(bool mute, bool save_prefs);
    static bool IsMuted();
    static void Pause(bool pause);
    static bool IsPaused();
    static void SetSoundsVolume(float volume, bool save_prefs);
    static void SetMusicVolume(float volume, bool save_prefs);
    [[deprecated]] static void MuteAllStreams(bool mute, bool save_prefs);
    [[deprecated]] static void EnableSounds(bool enable, bool save_prefs);
    static bool IsEnabledSounds();

    static int StopSound(std::string_view name) { return StopSound(name, 0); }
    static int StopSound(std::string_view name, float fade_duration);
    static void Release(bool leave_music);
    static void ReleaseLeaveMusic();
    static bool IsSoundPlaying(std::string_view name, bool searchInWholeSequence);
    static eng::AudioClip* GetSound(std::string_view name);

    // Requests (start them with Start()).
    static AudioHandler Play(std::vector<eng::AudioClip*> clips);
    // Clips by name; with two or more names, entries "||<seconds>" are pauses before the next clip.
    static AudioHandler Play(const std::vector<std::string>& names);
    static AudioHandler PlayRandom(const std::vector<std::string>& names);
    static AudioHandler PlayRandom(const std::vector<eng::AudioClip*>& clips);
    static PlayingSound::Ptr PlayMusic(std::string_view name, float volume, bool loop);
    static PlayingSound::Ptr PlayMusic(eng::AudioClip* clip, float volume, bool loop);
    static PlayingSound::Ptr PlayVoice(std::string_view name, float volume_override, bool loop);

    // Switches the scene-change rule off or on (on from the set-up).
    static void ReleaseOnChangeScene(bool enabled);
    // Whether a new sound may start now.
    static bool IsValidPlay();

    // Errors always; other lines only with the setting `audio_controller_debug`.
    static void LogMessage(std::string_view msg, bool error = false);
    static std::string logTag() { return "Audio ► "; }
    static void LogException(const std::exception& e, std::string_view tag);

    // The developer menu's "Enable Music" toggle (a Utility extension): MUSIC not muted; the change
    // is for the run only.
    static void AddMuteMusicToHiddenMenu(eng::RectTransform& row);

    // Reads the stored main volume and group settings again (after "Clear data").
    static void ReloadStored();
    // Forgets the groups and the rule's state; the next use sets the library up again.
    static void ResetForNewRun();

protected:
    static void Init();

private:
    static void OnScreenObscured();
    static void OnLoadProgress(float progress);

    static inline bool initialized_ = false;
    static inline bool valid_play = true;
    static inline std::vector<std::unique_ptr<AudioStreamContainer>> groups;
};

// Main volumes and group volumes as they are applied and read back: 0..1, and NaN or infinity give
// `fallback`.
float SanitizeVolume(float volume, float fallback);

}  // namespace Quillo::Audio
