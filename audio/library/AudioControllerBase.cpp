/*
 * Keeps the sound state shared by the whole game in statics and turns names or clips into play
 * requests. Init builds the state on first use from the stored main volume and the settings' group
 * list, and ResetForNewRun drops it so that the next use builds it again. Play resolves what to
 * play; callers such as PlayMusic then choose group, volume and looping before Start. Main volume
 * and pause act on the listener, other volume and mute calls on the groups. Scene loading drives
 * valid_play, which IsValidPlay reports.
 */
#include "audio/library/AudioControllerBase.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "audio/library/AudioStream.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "framework/core/NextFrameCall.h"
#include "framework/core/Utils.h"
#include "framework/devmenu/CanvasConstructor.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/core/AdsInterop.h"

namespace Quillo::Audio {

namespace {

using SceneManagement::SceneLoaderBase;

// The toggle says "enabled" where the group says "muted", hence the negation. The false keeps the
// change out of the stored settings.
void ToggleMusicInHiddenMenu(CanvasConstructor::ChangeToggle&, bool enabled) {
    if (AudioStreamContainer* music = AudioControllerBase::GetGroup(AudioControllerBase::MUSIC))
        music->Mute(!enabled, false);
}

// A pause marker's seconds: a plain decimal number whatever the locale; none for anything else,
// negative and non-finite values included.
std::optional<float> PauseSeconds(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "0.5" gives 0.5, but "0.5s" stops at the s and gives
    // none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars reads "inf" and "nan" without an error, so they have to be caught here.
    if (!std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

// Used for the error line of a queue without clips; pause markers are listed along with the names.
std::string JoinedNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace

// With a fallback of 1, 1.7 becomes 1, -0.2 becomes 0 and NaN becomes 1. The finite test comes
// first because clamp would hand NaN back unchanged. The fallback itself is not clamped.
float SanitizeVolume(float volume, float fallback) {
    if (!std::isfinite(volume)) return fallback;
    return std::clamp(volume, 0.0f, 1.0f);
}

std::string AudioControllerBase::GetDefaultNameGroup(int index) {
    switch (index) {
        case 0:
            return "FX";
        case 1:
            return "VOICE";
        case 2:
            return "MUSIC";
        default:
            return "Id " + std::to_string(index);
    }
}

// Entry points that need the state call this first, so nobody has to initialize the controller by
// hand. It reads the current engine's settings, so an engine must exist by then.
void AudioControllerBase::Init() {
    if (initialized_) return;
    // Set before the work starts, so that a call back into the controller during it returns at
    // once instead of starting over.
    initialized_ = true;
    valid_play = true;
    const float stored = eng::Engine::Current().Settings().GetFloat(main_volume_settings_pref, 1.0f);
    const float volume = SanitizeVolume(stored, 1.0f);
    eng::AudioListener::SetVolume(volume);
    eng::AudioListener::SetPaused(false);
    ADS::Core::AdsInterop::muteSounds(volume < 0.01f);
    const auto& settings = QuilloSettings::settings().audio_groups;
    groups.clear();
    // A group's position in the settings list is its index everywhere else, so reordering that
    // list changes which group a caller reaches.
    for (std::size_t i = 0; i < settings.size(); ++i)
        groups.push_back(
            std::make_unique<AudioStreamContainer>(settings[i], GetDefaultNameGroup(static_cast<int>(i))));
    SceneLoaderBase::OnScreenObscured() += eng::Delegate<>(&OnScreenObscured);
    SceneLoaderBase::OnLoadProgressChange += eng::Delegate<float>(&OnLoadProgress);
}

// Destroys the groups, so a pointer obtained from GetGroup must not be kept across runs.
void AudioControllerBase::ResetForNewRun() {
    initialized_ = false;
    valid_play = true;
    groups.clear();
}

// Before first use there is nothing to refresh, since Init will read the stored values itself.
void AudioControllerBase::ReloadStored() {
    if (!initialized_) return;
    const float stored = eng::Engine::Current().Settings().GetFloat(main_volume_settings_pref, 1.0f);
    eng::AudioListener::SetVolume(SanitizeVolume(stored, 1.0f));
    for (const auto& group : groups) group->ReloadStored();
}

// The controller owns the group; callers get a plain pointer, and null for a bad index. The
// exception is only built for the log line and never thrown, so callers must test the result.
AudioStreamContainer* AudioControllerBase::GetGroup(int index) {
    Init();
    if (index < 0 || static_cast<std::size_t>(index) >= groups.size()) {
        LogException(
            std::out_of_range("Index was outside the bounds of the array. (index " + std::to_string(index) +
                              ", " + std::to_string(groups.size()) + " groups)"),
            "Audio Groups are not initialized!");
        return nullptr;
    }
    return groups[static_cast<std::size_t>(index)].get();
}

int AudioControllerBase::GroupCount() {
    Init();
    return static_cast<int>(groups.size());
}

std::vector<AudioStreamContainer*> AudioControllerBase::GetGroups() {
    Init();
    std::vector<AudioStreamContainer*> out;
    out.reserve(groups.size());
    for (const auto& g : groups) out.push_back(g.get());
    return out;
}

// Splits the groups by their own IsMusicLike answer, not by index, so more than one group may
// count as music.
std::vector<AudioStreamContainer*> AudioControllerBase::GetGroups(bool musicLike) {
    Init();
    std::vector<AudioStreamContainer*> out;
    for (const auto& g : groups)
        if (g->IsMusicLike() == musicLike) out.push_back(g.get());
    return out;
}

void AudioControllerBase::SetVolume(float volume, bool save_prefs) {
    Init();
    volume = SanitizeVolume(volume, 1.0f);
    eng::AudioListener::SetVolume(volume);
    if (!save_prefs) return;
    eng::Engine::Current().Settings().SetFloat(main_volume_settings_pref, volume);
    // Saved at once like the group keys: a process killed in the background keeps a child's choice.
    NextFrameCall::SavePrefs();
    ADS::Core::AdsInterop::muteSounds(volume < 0.01f);
}

float AudioControllerBase::GetVolume() {
    Init();
    return eng::AudioListener::Volume();
}

// Unmuting sets full volume; the level from before the mute is not remembered.
void AudioControllerBase::Mute(bool mute, bool save_prefs) {
    SetVolume(mute ? 0.0f : 1.0f, save_prefs);
}

bool AudioControllerBase::IsMuted() {
    // An exact comparison is enough, because Mute sets exactly 0 and SetVolume clamps negative
    // values to 0. A very low volume does not count as muted.
    return GetVolume() == 0.0f;
}

void AudioControllerBase::Pause(bool pause) {
    Init();
    eng::AudioListener::SetPaused(pause);
}

bool AudioControllerBase::IsPaused() {
    Init();
    return eng::AudioListener::Paused();
}

void AudioControllerBase::SetSoundsVolume(float volume, bool save_prefs) {
    for (AudioStreamContainer* g : GetGroups(false)) g->SetVolume(volume, save_prefs);
}

void AudioControllerBase::SetMusicVolume(float volume, bool save_prefs) {
    for (AudioStreamContainer* g : GetGroups(true)) g->SetVolume(volume, save_prefs);
}

void AudioControllerBase::MuteAllStreams(bool mute, bool save_prefs) {
    for (AudioStreamContainer* g : GetGroups()) g->Mute(mute, save_prefs);
}

void AudioControllerBase::EnableSounds(bool enable, bool save_prefs) {
    for (AudioStreamContainer* g : GetGroups()) g->Mute(!enable, save_prefs);
}

// One unmuted group is enough, provided the main volume is above 0. With no groups at all the
// answer is false.
bool AudioControllerBase::IsEnabledSounds() {
    if (GetVolume() == 0.0f) return false;
    for (AudioStreamContainer* g : GetGroups())
        if (!g->IsMuted()) return true;
    return false;
}

// Adds up what the groups report, as the same name may be playing in several of them.
int AudioControllerBase::StopSound(std::string_view name, float fade_duration) {
    int count = 0;
    for (AudioStreamContainer* g : GetGroups()) count += g->StopSound(name, fade_duration);
    return count;
}

void AudioControllerBase::Release(bool leave_music) {
    if (leave_music) {
        ReleaseLeaveMusic();
        return;
    }
    for (AudioStreamContainer* g : GetGroups()) g->StopSounds(0);
}

void AudioControllerBase::ReleaseLeaveMusic() {
    for (AudioStreamContainer* g : GetGroups(false)) g->StopSounds(0);
}

bool AudioControllerBase::IsSoundPlaying(std::string_view name, bool searchInWholeSequence) {
    for (AudioStreamContainer* g : GetGroups())
        if (g->IsSoundPlaying(name, searchInWholeSequence)) return true;
    return false;
}

eng::AudioClip* AudioControllerBase::GetSound(std::string_view name) {
    Init();
    return LocalizationManager::GetSound(name);
}

AudioHandler AudioControllerBase::Play(std::vector<eng::AudioClip*> clips) {
    Init();
    if (clips.empty()) {
        LogMessage("ArgumentNull - AudioClips can not be empty!", true);
        return AudioHandler();
    }
    return AudioHandler(std::move(clips));
}

// Turns a list of names and pause markers into one request. An empty list, or one in which no clip
// is found, gives a request without clips, so callers can go on chaining.
AudioHandler AudioControllerBase::Play(const std::vector<std::string>& names) {
    Init();
    if (names.empty()) {
        LogMessage("ArgumentNull - Audio clip names can not be empty!", true);
        return AudioHandler();
    }
    // A single entry is looked up as a clip name even if it starts with PAUSE; markers count only
    // in longer lists.
    if (names.size() == 1) {
        eng::AudioClip* clip = GetSound(names.front());
        return clip ? AudioHandler({clip}) : AudioHandler();
    }
    // The pause collected since the last found clip. For clip a, markers of 0.5 and 1, clip b and
    // a marker of 2, the clips are {a, b} and the pauses {0, 1.5, 2}.
    float pending = 0;
    std::vector<eng::AudioClip*> clips;
    std::vector<float> pauses;
    for (const std::string& entry : names) {
        if (std::string_view(entry).starts_with(PAUSE)) {
            if (const auto seconds = PauseSeconds(std::string_view(entry).substr(PAUSE.size())))
                pending += *seconds;
            else
                LogMessage("Pause marker \"" + entry + "\" is not a pause in seconds; ignored");
            continue;
        }
        // A name without a clip is skipped and pending is kept, so the pause before it moves on to
        // the next clip found.
        if (eng::AudioClip* clip = GetSound(entry)) {
            pauses.push_back(pending);
            clips.push_back(clip);
            pending = 0;
        }
    }
    if (clips.empty()) {
        LogMessage("No sound was found for a queue! Sound Names: " + JoinedNames(names), true);
        return AudioHandler();
    }
    // A pause after the last clip becomes one extra entry, so pauses holds either as many entries
    // as clips or one more.
    if (pending > 0) pauses.push_back(pending);
    AudioHandler request(std::move(clips));
    request.intervals = std::move(pauses);
    return request;
}

AudioHandler AudioControllerBase::PlayRandom(const std::vector<std::string>& names) {
    if (names.empty()) return Play(names);  // its error line, and a request without clips
    // Both ends can be drawn, so the upper one is the last index; the empty list was handled above
    // because it would give -1.
    const int i = eng::Rng().RangeInclusive(0, static_cast<int>(names.size()) - 1);
    return Play(std::vector<std::string>{names[static_cast<std::size_t>(i)]});
}

AudioHandler AudioControllerBase::PlayRandom(const std::vector<eng::AudioClip*>& clips) {
    if (clips.empty()) return Play(clips);
    const int i = eng::Rng().RangeInclusive(0, static_cast<int>(clips.size()) - 1);
    return Play(std::vector<eng::AudioClip*>{clips[static_cast<std::size_t>(i)]});
}

PlayingSound::Ptr AudioControllerBase::PlayMusic(std::string_view name, float volume, bool loop) {
    return Play(std::vector<std::string>{std::string(name)})
        .Group(MUSIC)
        .Volume(volume)
        .AllowDuplicate(false)
        .Loop(loop)
        .Start();
}

PlayingSound::Ptr AudioControllerBase::PlayMusic(eng::AudioClip* clip, float volume, bool loop) {
    return Play(std::vector<eng::AudioClip*>{clip})
        .Group(MUSIC)
        .Volume(volume)
        .AllowDuplicate(false)
        .Loop(loop)
        .Start();
}

PlayingSound::Ptr AudioControllerBase::PlayVoice(std::string_view name, float volume_override, bool loop) {
    return Play(std::vector<std::string>{std::string(name)})
        .Group(VOICE)
        .Volume(volume_override)
        .AllowDuplicate(false)
        .Loop(loop)
        .Start();
}

// Switches only the reaction to the obscured screen; the load progress handler stays subscribed
// and keeps changing valid_play.
void AudioControllerBase::ReleaseOnChangeScene(bool enabled) {
    Init();
    // Removed first in either case, so enabling twice does not leave two subscriptions.
    SceneLoaderBase::OnScreenObscured() -= eng::Delegate<>(&OnScreenObscured);
    if (enabled) SceneLoaderBase::OnScreenObscured() += eng::Delegate<>(&OnScreenObscured);
}

// Stops everything but the music-like groups, without a fade, and marks playing as not valid while
// the scene changes.
void AudioControllerBase::OnScreenObscured() {
    for (AudioStreamContainer* g : GetGroups(false)) g->StopSounds(0);
    valid_play = false;
}

// Valid again once loading is past the half: 0.5 itself still counts as not valid, 0.51 does not.
void AudioControllerBase::OnLoadProgress(float progress) {
    valid_play = progress > 0.5f;
}

bool AudioControllerBase::IsValidPlay() {
    Init();
    // Covers an obscured screen with no load in progress: no progress call would come to set the
    // flag back, so it is restored here when asked for.
    if (!valid_play && !SceneLoaderBase::IsLoadingLevel()) valid_play = true;
    return valid_play;
}

void AudioControllerBase::LogMessage(std::string_view msg, bool error) {
    if (error) {
        eng::Log::Error(logTag() + std::string(msg));
        return;
    }
    // Plain messages appear only with the debug setting on, whereas errors are logged regardless
    // of it.
    if (QuilloSettings::settings().audio_controller_debug) eng::Log::Info(logTag() + std::string(msg));
}

void AudioControllerBase::LogException(const std::exception& e, std::string_view tag) {
    Utils::LogException(e, tag);
}

void AudioControllerBase::AddMuteMusicToHiddenMenu(eng::RectTransform& row) {
    AudioStreamContainer* music = GetGroup(MUSIC);
    // The starting state is read as the row is built; a missing music group shows as off.
    CanvasConstructor::AddToggle(&row, "Enable Music", music && !music->IsMuted(), &ToggleMusicInHiddenMenu);
}

}  // namespace Quillo::Audio
