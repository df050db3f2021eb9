#pragma once
// One audio group: a pool of streams on a persistent holder object "[<name>] AudioSources", a volume
// and a mute kept in the stored settings, a solo flag, a time-scale flag and the group's events.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/core/ConcurrentEvent.h"
#include "audio/library/PlayingSound.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/SafeEvent.h"

namespace eng {
class GameObject;
}

namespace Quillo::Audio {

using AudioGroupSettings = Quillo::AudioGroupSettings;
class AudioStream;

class AudioStreamContainer {
public:
    static constexpr const char* settings_volume_pref = "quillogroupvolume";
    static constexpr const char* settings_muted_pref = "quillogroupmuted";

    // (clip name, count): the group passes its count and takes back what the handlers leave in it.
    using CounterCallback = eng::Delegate<const std::string&, int&>;
    using CounterEvent = ConcurrentEvent<const std::string&, int&>;

    // Reads the stored volume and mute and makes the holder object (kept across scene loads).
    AudioStreamContainer(const AudioGroupSettings& settings, std::string name);
    ~AudioStreamContainer();
    AudioStreamContainer(const AudioStreamContainer&) = delete;
    AudioStreamContainer& operator=(const AudioStreamContainer&) = delete;

    const std::string& stream_type_name() const { return stream_type_name_; }
    const AudioGroupSettings& group_settings() const { return group_settings_; }
    // The holder of the pooled sources; null once it was destroyed. Not owned.
    eng::GameObject* src_parent() const;
    // The streams, in the order they were made.
    const std::vector<std::shared_ptr<AudioStream>>& elements() const { return elements_; }

    float Volume() const { return volume_; }
    void Volume(float value) { SetVolume(value, false); }
    // At once: every stream's source follows; OnGroupVolumeChanged is told volume x multiplier.
    void SetVolume(float volume, bool save_prefs);
    // Over `duration` seconds of real time, in steps every 0.2 s; 0 or less is the immediate form.
    void SetVolume(float volume, float duration, bool save_prefs);
    float VolumeMultiplierForStreams() const { return volume_ * group_settings_.volume_multiplier; }
    void Mute(bool mute, bool save_prefs);
    bool IsMuted() const { return mute_; }
    bool IsMusicLike() const { return group_settings_.isMusicLike; }
    bool Solo() const { return solo_playing_; }
    void Solo(bool solo) { solo_playing_ = solo; }
    bool HandleTimeScale() const { return handle_time_scale_; }
    // The streams' source pitch goes back to each stream's own pitch; the time scale enters at the next
    // pitch change or end check.
    void HandleTimeScale(bool handle);

    // Plain events (each subscription is one more call; subscribing is safe from any thread). A
    // handler that throws is logged under "Audio group <name>" and ends that raise; the operation goes on.
    CounterEvent OnSoundPlayingRequest;
    CounterEvent OnStopSound;
    ConcurrentEvent<float> OnGroupVolumeChanged;
    SafeEvent<bool>& OnGroupMuted() { return groupMuted_; }

    // Stops every stream playing the clip (ignoring case, whole sequences searched); the count after
    // OnStopSound's handlers.
    int StopSound(std::string_view name, float fade_duration);
    void StopSounds(float fade_duration);
    [[deprecated]] void Release() { StopSounds(0); }
    bool IsSoundPlaying(std::string_view name, bool searchInWholeSequence);
    bool IsSoundPlayingAny();
    // A new handle on the first stream playing the clip; null (not the empty handle) when none does.
    PlayingSound::Ptr GetPlaying(std::string_view name);
    std::vector<PlayingSound::Ptr> GetAllPlaying();

    // The solo rule, before every new sound of the group.
    void OnPrepareNewSound();
    // The first idle pooled stream, else a new one on a new source of the holder.
    std::shared_ptr<AudioStream> GetEmpty();
    void BindStream(std::shared_ptr<AudioStream> stream);
    void UnbindStream(const AudioStream* stream);

    // The stored volume and mute read again.
    void ReloadStored();

private:
    class VolumeFade;

    std::string VolumeKey() const { return settings_volume_pref + stream_type_name_; }
    std::string MutedKey() const { return settings_muted_pref + stream_type_name_; }
    void ApplyVolumeToStreams(float volume);
    void RaiseVolumeChanged(float value);
    int RaiseCounter(const CounterEvent& event, const std::string& name, int count);

    std::string stream_type_name_;
    AudioGroupSettings group_settings_;
    eng::Ref<eng::GameObject> src_parent_;
    std::vector<std::shared_ptr<AudioStream>> elements_;
    float volume_ = 1;
    bool handle_time_scale_ = false;
    bool mute_ = false;
    bool solo_playing_ = false;
    eng::RoutineHandle fadeVolumeAction;
    SafeEvent<bool> groupMuted_;
};

}  // namespace Quillo::Audio
