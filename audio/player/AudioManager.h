#pragma once
// The background-music playlist: ten looping songs played through the audio player, moving on to the
// next switched-on song among songs 1 to 7 every 60 s of real time (songs 8 to 10 play only when chosen
// in the jukebox). One instance, made on first use; it outlives scene loads.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

namespace eng {
class AudioClip;
}

class AudioManager : public eng::Component {
public:
    // Raised with the song's clip name ("" for a song whose file is missing).
    using OnMusicChanged = eng::Event<const std::string&>;

    static AudioManager* Instance();

    int currentPlayingIndex() const { return _indexCurrentMusic; }
    OnMusicChanged OnMusicChangedEvent;

    // Nothing while music plays; else the current song when it is switched on, else the next one.
    void PlayAvailableMusic();
    // Plays the song at `chosenIndex` (even a switched-off or jukebox-only one) and re-arms the advance;
    // false for an index out of range or for the current song while it plays.
    bool PlayChosenSong(int chosenIndex);
    // The ten songs in order (a copy; empty entries for missing files). Clips held as handles.
    std::vector<eng::AudioClip*> GetMusicList() const;
    bool IsActiveClip(const eng::AudioClip* audioClip) const;
    bool ActivateClip(eng::AudioClip* audioClip);
    bool DeactivateClip(const eng::AudioClip* audioClip);

    // Seconds of real time from a song's start to the automatic advance.
    static constexpr float kMusicSwitchDelay = 60;
    static constexpr int kSongCount = 10;
    static constexpr int kFirstJukeboxOnlySong = 7;  // index of song 8

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayNextAvailableSong();
    void PlayGivenClipIndex(int chosenIndex);
    int GetClosestAvailableSong() const;  // -1 for none
    void OnActiveSceneChanged(const eng::SceneInfo& from, const eng::SceneInfo& to);
    void ArmAdvance();
    void RaiseChanged(int index);

    static eng::Ref<AudioManager> _instance;

    std::vector<eng::AudioClip*> _songs;
    std::vector<eng::AudioClip*> _activeClips;
    std::vector<eng::AudioClip*> _jukeboxOnlyClips;
    eng::Tween _musicPlayTween;
    float _musicSwitchDelay = kMusicSwitchDelay;
    int _defaultAudioIndexToPlay = 0;
    int _indexCurrentMusic = 0;
    bool subscribed_ = false;
};
