#pragma once
// The game's side of the audio library: the controller's operations typed by StreamGroup, and the
// shortcuts that play a clip or a list of clips on a group.
#include <string>
#include <string_view>
#include <vector>

#include "audio/library/AudioControllerBase.h"
#include "audio/library/StreamGroup.h"

namespace Quillo {

class AudioController : public Audio::AudioControllerBase {
public:
    // The group; null (silently) when the settings record has no such group, and the forwards below
    // then do nothing.
    static Audio::AudioStreamContainer* GetGroup(StreamGroup group);
    // The group's volume for the run (not stored).
    static void SetStreamsVolume(StreamGroup group, float volume);
    static void MuteStreams(StreamGroup group, bool mute, bool save_settings);
    static int StopSound(std::string_view name, StreamGroup group);
    static void Release(StreamGroup group);
    // 1 for a missing group.
    static float GetGroupVolume(StreamGroup group);
    // Only the clip each stream plays now is compared.
    static bool IsSoundPlaying(std::string_view name, StreamGroup group);

    // A negative volume plays at 1.
    static Audio::PlayingSound::Ptr PlaySound(eng::AudioClip* clip, StreamGroup group, float volume_override,
                                              bool loop);
    static Audio::PlayingSound::Ptr PlaySound(std::string_view name, StreamGroup group, float volume_override,
                                              bool loop);
    static Audio::PlayingSound::Ptr PlaySound(std::vector<eng::AudioClip*> clips, StreamGroup group,
                                              std::vector<float> intervals, float volume_override, bool loop);
    // With interval > 0, that pause before every found clip, the first one included.
    static Audio::PlayingSound::Ptr PlaySound(const std::vector<std::string>& names, StreamGroup group,
                                              float interval, float volume_override, bool loop);

    using AudioControllerBase::GetGroup;
    using AudioControllerBase::IsSoundPlaying;
    using AudioControllerBase::Release;
    using AudioControllerBase::StopSound;
};

// The library's requests and groups addressed by StreamGroup.
struct AudioHandlerExtensions {
    // The checked lookup: a missing group is logged ("Audio Groups are not initialized!") and null.
    static Audio::AudioStreamContainer* Container(StreamGroup group) {
        return Audio::AudioControllerBase::GetGroup(static_cast<int>(group));
    }
    static Audio::AudioHandler& Group(Audio::AudioHandler& request, StreamGroup group) {
        return request.Group(static_cast<int>(group));
    }
    static Audio::AudioHandler& SetGroup(Audio::AudioHandler& request, StreamGroup group) {
        return Group(request, group);
    }
};

}  // namespace Quillo

namespace Quillo::Audio {

// The clip lookup of the library (the language flag is not used: the lookup tries the current
// language's clips first anyway).
struct LanguageAudio {
    static eng::AudioClip* GetSoundByName(std::string_view name, bool /*multilanguage*/) {
        return AudioControllerBase::GetSound(name);
    }
};

}  // namespace Quillo::Audio
