#pragma once
// The game's own sound player: effects (any number at once, on a holder of the current scene), one
// voice line at a time and cross-faded music (both on the player's own object, which outlives scene
// loads). Sounds are addressed by clip name, compared byte for byte with the clip's own name.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

namespace eng {
class AudioClip;
class GameObject;
}  // namespace eng

class AudioPlayer : public eng::Component {
public:
    // The one player, made (with its object) on first access. Held by the engine; never null.
    static AudioPlayer* Instance();
    // The player when it exists, without making one.
    static AudioPlayer* InstanceIfMade() { return instance_.Get(); }

    // Effects. Times are seconds of scaled time; volumes 0..1.
    // Plays on a fresh source; gives the clip's length, 0 when no clip has that name. With a fade the
    // effect starts silent and rises to `volume`.
    float Play(std::string_view audioClipName, float delayFade = 0, float volume = 1, bool loop = false);
    void PlayIfNotPlaying(std::string_view audioClipName, float delayFade = 0, float volume = 1,
                          bool loop = false);
    bool IsSoundPlaying() const;
    bool IsSoundPlaying(std::string_view audioClipName) const;
    // Every effect fades out over `delayFade`, then is destroyed.
    void Stop(float delayFade = 0);
    // Only the oldest live effect of exactly that name; whether one was found.
    bool Stop(std::string_view audioClipName, float delayFade = 0);

    // Speech: a new line replaces the current one.
    float PlaySpeech(std::string_view audioClipName, float delayFade = 0, bool loop = false);
    // 0, leaving the line alone, when that exact clip is the one speaking.
    float PlaySpeechIfNotPlaying(std::string_view audioClipName, float delayFade = 0, bool loop = false);
    void StopSpeech(float delayFade = 0);
    bool IsSpeechPlaying() const;
    bool IsSpeechPlaying(std::string_view audioClipName) const;

    // Music: one looping piece; a new one cross-fades with the old over `delayFade`. The clip is held as
    // a handle (the clip library owns it); null leaves the new music silent.
    void PlayMusic(eng::AudioClip* audioClip, float delayFade = 0);
    void StopMusic(float delayFade = 0);
    bool IsMusicPlaying() const;
    // Root mean square of the music's latest 1024 output samples of channel 0.
    float GetCurrentMusicLinear() const;

    // For tests and the jukebox: the current music and speech sources (held by the player).
    eng::AudioSource* MusicSource() const { return _musicSource.Get(); }
    eng::AudioSource* SpeechSource() const { return _mainSpeech.Get(); }
    // The live effect sources, oldest first (a copy).
    std::vector<eng::AudioSource*> EffectSources() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::AudioClip* GetClip(std::string_view audioClipName) const;
    // A source for a new effect: a recycled one when there is one, else a new one on the holder.
    eng::AudioSource* CreateSource();
    eng::AudioSource* AddSource();
    // The current scene's holder of effect sources, with kWarmSources sources ready.
    void InitializeContainer();
    // Back to the free sources, silent and reset (the caller takes it off the list of effects).
    void RecycleSource(eng::AudioSource* source);
    // Cancels the source's fades and what was to follow them, then sets or fades its volume. A 0 s fade
    // sets the volume at once; what follows it runs at the next tween update.
    eng::Tween SetVolumeSource(eng::AudioSource* source, float volume, float delayFade);
    float PlaySource(eng::AudioClip* clip, eng::AudioSource* source, float delayFade, float volume,
                     bool loop);
    void StopSource(eng::AudioSource* source, float delayFade);
    // Off the list of effects and back to the free sources.
    void RemoveSource(eng::AudioSource* source);
    eng::AudioSource* FindSource(std::string_view audioClipName) const;
    void DestroyAfter(eng::AudioSource* source, float delay);
    void OnSceneLoaded(const eng::SceneInfo& scene, eng::LoadSceneMode mode);

    static eng::Ref<AudioPlayer> instance_;

    struct Effect {
        eng::Ref<eng::AudioSource> source;
        std::uint64_t startFrame = 0;  // the frame it was made and started in
    };
    std::vector<Effect> _audioSourcesList;
    // Finished effect sources on the holder, silent and reset, for the next effects: playing an effect
    // makes no component once the scene's holder has warmed up.
    std::vector<eng::Ref<eng::AudioSource>> _freeSources;
    static constexpr int kWarmSources = 8;          // made with the holder
    static constexpr std::size_t kClipPathRoom = 128;  // bytes of a clip's path a source holds unallocated
    eng::Ref<eng::GameObject> _audioContainerGO;
    eng::Ref<eng::GameObject> _musicContainerGO;
    eng::Ref<eng::AudioSource> _mainSpeech;
    eng::Ref<eng::AudioSource> _musicSource;
    std::uint64_t _speechStartFrame = ~std::uint64_t{0};
    float _musicVolume = 1;
    float _speechVolume = 1;
    // A stop fading the current speech source: the per-frame volume sync leaves it alone meanwhile.
    eng::Tween speechStop_;
    bool subscribed_ = false;
};
