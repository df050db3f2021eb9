/*
 * Translates StreamGroup calls into the index-based calls of AudioControllerBase. The group
 * operations look the group up and forward to it, while the PlaySound overloads build a request
 * with Play, set its group, volume and loop flag, and start it.
 */
#include "audio/library/AudioController.h"

namespace Quillo {

using Audio::AudioStreamContainer;
using Audio::PlayingSound;

// The range is checked here because the base lookup logs an error for a bad index. GroupCount also
// initializes the controller on first use.
AudioStreamContainer* AudioController::GetGroup(StreamGroup group) {
    const int index = static_cast<int>(group);
    return index >= 0 && index < GroupCount() ? AudioControllerBase::GetGroup(index) : nullptr;
}

void AudioController::SetStreamsVolume(StreamGroup group, float volume) {
    if (AudioStreamContainer* g = GetGroup(group)) g->Volume(volume);
}

void AudioController::MuteStreams(StreamGroup group, bool mute, bool save_settings) {
    if (AudioStreamContainer* g = GetGroup(group)) g->Mute(mute, save_settings);
}

int AudioController::StopSound(std::string_view name, StreamGroup group) {
    AudioStreamContainer* g = GetGroup(group);
    // The 0 passed on is the fade duration; the result is the group's own count, or 0 for a
    // missing group.
    return g ? g->StopSound(name, 0) : 0;
}

void AudioController::Release(StreamGroup group) {
    if (AudioStreamContainer* g = GetGroup(group)) g->StopSounds(0);
}

float AudioController::GetGroupVolume(StreamGroup group) {
    AudioStreamContainer* g = GetGroup(group);
    return g ? g->Volume() : 1.0f;
}

bool AudioController::IsSoundPlaying(std::string_view name, StreamGroup group) {
    AudioStreamContainer* g = GetGroup(group);
    return g && g->IsSoundPlaying(name, false);
}

PlayingSound::Ptr AudioController::PlaySound(eng::AudioClip* clip, StreamGroup group, float volume_override,
                                             bool loop) {
    return Play(std::vector<eng::AudioClip*>{clip})
        .Group(static_cast<int>(group))
        .Volume(volume_override)
        .Loop(loop)
        .Start();
}

PlayingSound::Ptr AudioController::PlaySound(std::string_view name, StreamGroup group, float volume_override,
                                             bool loop) {
    // A one-entry list takes Play's single-name path, where a name without a clip yields a request
    // that has no clips.
    return Play(std::vector<std::string>{std::string(name)})
        .Group(static_cast<int>(group))
        .Volume(volume_override)
        .Loop(loop)
        .Start();
}

PlayingSound::Ptr AudioController::PlaySound(std::vector<eng::AudioClip*> clips, StreamGroup group,
                                             std::vector<float> intervals, float volume_override, bool loop) {
    return Play(std::move(clips))
        .Group(static_cast<int>(group))
        .Volume(volume_override)
        .Loop(loop)
        .Intervals(std::move(intervals))
        .Start();
}

PlayingSound::Ptr AudioController::PlaySound(const std::vector<std::string>& names, StreamGroup group,
                                             float interval, float volume_override, bool loop) {
    // Kept in a variable because the intervals are added only on a condition. Play may already
    // have stored pauses in it, taken from pause markers among the names.
    Audio::AudioHandler request = Play(names);
    request.Group(static_cast<int>(group)).Volume(volume_override).Loop(loop);
    // One entry per name: three names at 0.5 hand over {0.5, 0.5, 0.5}. An interval of zero or
    // less leaves the request's pauses as Play set them.
    if (interval > 0) request.AddIntervals(std::vector<float>(names.size(), interval));
    return request.Start();
}

}  // namespace Quillo
