/*
 * Runs the background playlist on top of AudioPlayer, which does the actual playing and fading.
 * Songs are addressed by their index in _songs, while _activeClips and _jukeboxOnlyClips hold the
 * clips that decide what the automatic advance may pick. Starting a song arms a delayed call to
 * PlayNextAvailableSong, which arms the next one in turn. A change of the active scene also
 * starts, stops or moves on the music.
 */
#include "audio/player/AudioManager.h"

#include <algorithm>

#include "audio/core/Logger.h"
#include "audio/player/AudioPlayer.h"
#include "audio/player/PrototypeHelpers.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "framework/scenes/SceneLoader.h"

eng::Ref<AudioManager> AudioManager::_instance;

namespace {

bool Holds(const std::vector<eng::AudioClip*>& list, const eng::AudioClip* clip) {
    return std::find(list.begin(), list.end(), clip) != list.end();
}

}  // namespace

AudioManager* AudioManager::Instance() {
    // The return below relies on Awake having set _instance while the component is added.
    if (!_instance) eng::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    return _instance.Get();
}

void AudioManager::Awake() {
    // A duplicate leaves before subscribing, so subscribed_ stays false and its OnDestroy touches
    // neither the scene event nor _instance.
    if (_instance && _instance.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    _instance = this;
    gameObject().MarkPersistent();
    eng::Engine::Current().Scenes().activeSceneChanged +=
        eng::Bind(this, &AudioManager::OnActiveSceneChanged);
    subscribed_ = true;

    for (int i = 1; i <= kSongCount; ++i)
        _songs.push_back(eng::LoadClip("Sounds/NonLanguage/Loop " + std::to_string(i) + " song"));
    // A missing song file leaves an empty entry, which is no song to switch on: with every real song
    // off, "nothing switched on" must still hold.
    for (eng::AudioClip* song : _songs)
        if (song) _activeClips.push_back(song);
    // Missing files still take a slot in _songs, so this offset is in range and indices match song
    // numbers less one.
    _jukeboxOnlyClips.assign(_songs.begin() + kFirstJukeboxOnlySong, _songs.end());
    _indexCurrentMusic = _defaultAudioIndexToPlay;
}

void AudioManager::OnDestroy() {
    if (subscribed_)
        eng::Engine::Current().Scenes().activeSceneChanged -=
            eng::Bind(this, &AudioManager::OnActiveSceneChanged);
    // The pending advance is bound to this object and must not fire after it is gone.
    _musicPlayTween.Kill();
    if (_instance.Get() == this) _instance.Reset();
}

void AudioManager::PlayAvailableMusic() {
    if (AudioPlayer::Instance()->IsMusicPlaying()) return;
    if (IsActiveClip(_songs[_indexCurrentMusic]))
        PlayChosenSong(_indexCurrentMusic);
    else
        PlayNextAvailableSong();
}

bool AudioManager::PlayChosenSong(int chosenIndex) {
    if (chosenIndex < 0 || chosenIndex >= static_cast<int>(_songs.size())) {
        Logger::Error("Out of songs range");
        return false;
    }
    if (chosenIndex == _indexCurrentMusic && AudioPlayer::Instance()->IsMusicPlaying()) return false;
    // Drops the advance armed for the previous song, which would otherwise cut the new one short.
    _musicPlayTween.Kill();
    PlayGivenClipIndex(chosenIndex);
    ArmAdvance();
    return true;
}

// Callers kill the old tween first, so a single advance is pending. Unscaled time keeps it
// counting while the game's time scale is 0.
void AudioManager::ArmAdvance() {
    _musicPlayTween = eng::tween::DelayedCall(
        _musicSwitchDelay, eng::Bind(this, &AudioManager::PlayNextAvailableSong), eng::TimeMode::Unscaled);
}

void AudioManager::PlayGivenClipIndex(int chosenIndex) {
    _indexCurrentMusic = chosenIndex;
    // The old song fades out and the new one fades in over the same second.
    AudioPlayer::Instance()->PlayMusic(_songs[chosenIndex], 1);
    RaiseChanged(chosenIndex);
}

void AudioManager::RaiseChanged(int index) {
    const eng::AudioClip* clip = _songs[index];
    static const std::string kNoName;
    OnMusicChangedEvent(clip ? clip->Name() : kNoName);
}

int AudioManager::GetClosestAvailableSong() const {
    const int n = static_cast<int>(_songs.size());
    // The search wraps and tries the current song last. From index 6 with all songs on, steps 1 to
    // 3 reach the jukebox-only 7 to 9 and step 4 gives (6 + 4) % 10 = 0. If the current song is
    // the only candidate, step 10 returns it and it starts again.
    for (int step = 1; step <= n; ++step) {
        const int i = (_indexCurrentMusic + step) % n;
        const eng::AudioClip* song = _songs[i];
        // A missing song file leaves an empty entry the advance must not pick.
        if (song && Holds(_activeClips, song) && !Holds(_jukeboxOnlyClips, song)) return i;
    }
    return -1;
}

void AudioManager::PlayNextAvailableSong() {
    _musicPlayTween.Kill();
    // Armed before the search, so the chain goes on when no song qualifies and a song switched on
    // later is found at the next advance.
    ArmAdvance();
    if (const int index = GetClosestAvailableSong(); index >= 0) PlayGivenClipIndex(index);
    RaiseChanged(_indexCurrentMusic);
}

std::vector<eng::AudioClip*> AudioManager::GetMusicList() const {
    return _songs;
}

bool AudioManager::IsActiveClip(const eng::AudioClip* audioClip) const {
    return audioClip && Holds(_activeClips, audioClip);
}

bool AudioManager::ActivateClip(eng::AudioClip* audioClip) {
    if (!audioClip || !Holds(_songs, audioClip)) return false;
    _activeClips.push_back(audioClip);
    return true;
}

bool AudioManager::DeactivateClip(const eng::AudioClip* audioClip) {
    const auto it = std::find(_activeClips.begin(), _activeClips.end(), audioClip);
    if (!audioClip || it == _activeClips.end()) return false;
    _activeClips.erase(it);
    return true;
}

void AudioManager::OnActiveSceneChanged(const eng::SceneInfo&, const eng::SceneInfo& to) {
    // A scene name that maps to no known scene leaves the music as it is.
    if (PrototypeHelpers::SceneFromName(to.name) == Quillo::Scenes::None) return;
    AudioPlayer* player = AudioPlayer::Instance();
    if (_activeClips.empty()) {
        player->StopMusic(1);
    } else if (!player->IsMusicPlaying()) {
        PlayChosenSong(_indexCurrentMusic);
    } else if (!IsActiveClip(_songs[_indexCurrentMusic])) {
        // The playing song was switched off; one that is still on plays across the scene change
        // undisturbed.
        PlayNextAvailableSong();
    }
}
