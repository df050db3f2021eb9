#include "audio/player/GameSettings.h"

#include "audio/library/AudioController.h"
#include "audio/library/AudioStreamContainer.h"
#include "audio/library/Vibration.h"
#include "framework/localization/LocalizationManager.h"

namespace {

using Quillo::StreamGroup;

// The audio player reads these every frame: a group the settings record lacks reads as volume 1 and
// not muted, without a log line each frame (the library reports the missing groups at set-up).
Quillo::Audio::AudioStreamContainer* Group(StreamGroup group) {
    return Quillo::AudioController::GetGroup(group);
}

bool Muted(StreamGroup group) {
    const auto* g = Group(group);
    return g && g->IsMuted();
}

float VolumeOf(StreamGroup group) {
    const auto* g = Group(group);
    return g ? g->Volume() : 1.0f;
}

void StoreVolume(StreamGroup group, float v) {
    if (auto* g = Group(group)) g->SetVolume(v, true);
}

}  // namespace

bool GameSettings::IsSoundsEnabled() {
    return !Muted(StreamGroup::FX);
}
// A parent's Music switch mutes the music group; the music the child hears must go quiet with it.
bool GameSettings::IsMusicEnabled() {
    return !Muted(StreamGroup::FX) && !Muted(StreamGroup::MUSIC);
}
float GameSettings::GetSoundsVol() {
    return VolumeOf(StreamGroup::FX);
}
float GameSettings::GetMusicVol() {
    return VolumeOf(StreamGroup::MUSIC);
}
void GameSettings::SetSoundsVol(float v) {
    StoreVolume(StreamGroup::FX, v);
}
void GameSettings::SetMusicVol(float v) {
    StoreVolume(StreamGroup::MUSIC, v);
}

void GameSettings::EnableSounds(bool on) {
    for (auto* g : Quillo::AudioController::GetGroups()) g->Mute(!on, true);
}
void GameSettings::EnableMusic(bool on) {
    EnableSounds(on);
}

bool GameSettings::IsVibroEnabled() {
    return Quillo::Vibration::IsEnabled();
}
void GameSettings::EnableVibro(bool on) {
    Quillo::Vibration::SetEnabled(on, true);
}

namespace {

Quillo::Audio::ConcurrentEvent<float>& VolumeEvent(StreamGroup group) {
    static Quillo::Audio::ConcurrentEvent<float> none;
    auto* g = Group(group);
    return g ? g->OnGroupVolumeChanged : none;
}

eng::Event<bool>& NeverRaised() {
    static eng::Event<bool> never;
    return never;
}

}  // namespace

Quillo::Audio::ConcurrentEvent<float>& GameSettings::OnSoundsVolumeChanged() {
    return VolumeEvent(StreamGroup::FX);
}
Quillo::Audio::ConcurrentEvent<float>& GameSettings::OnMusicVolumeChanged() {
    return VolumeEvent(StreamGroup::MUSIC);
}
eng::Event<bool>& GameSettings::OnVibroEnabled() {
    return Quillo::Vibration::OnVibroEnabled;
}
eng::Event<bool>& GameSettings::OnSoundsEnabled() {
    return NeverRaised();
}
eng::Event<bool>& GameSettings::OnMusicEnabled() {
    return NeverRaised();
}

Quillo::Languages::Language GameSettings::GetCurrentLang() {
    return Quillo::LocalizationManager::GetLanguage();
}
