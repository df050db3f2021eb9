/*
 * Ties listener components to the audio system: enabling one adds it to the system's list and
 * disabling it takes it out. Volume and pause live in that system; without one they read as 1 and
 * false, and setting them does nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace eng {

float AudioListener::Volume() {
    AudioSystem* audio = AudioSystem::Find();
    return audio ? audio->ListenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* audio = AudioSystem::Find()) audio->SetListenerVolume(volume);
}

bool AudioListener::Paused() {
    AudioSystem* audio = AudioSystem::Find();
    return audio && audio->ListenerPaused();
}

void AudioListener::SetPaused(bool paused) {
    if (AudioSystem* audio = AudioSystem::Find()) audio->SetListenerPaused(paused);
}

void AudioListener::OnEnable() {
    if (AudioSystem* audio = AudioSystem::Find()) audio->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* audio = AudioSystem::Find()) audio->RemoveListener(*this);
}

}  // namespace eng
