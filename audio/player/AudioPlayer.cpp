#include "audio/player/AudioPlayer.h"

#include <array>
#include <cmath>
#include <span>

#include "audio/core/Logger.h"
#include "audio/library/AudioController.h"
#include "audio/player/PrototypeHelpers.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

eng::Ref<AudioPlayer> AudioPlayer::instance_;

namespace {

bool HasClipNamed(const eng::AudioSource& source, std::string_view name) {
    const eng::AudioClip* clip = source.Clip();
    return clip && clip->Name() == name;
}

}  // namespace

AudioPlayer* AudioPlayer::Instance() {
    if (!instance_) {
        eng::GameObject* object = eng::GameObject::Create("AudioPlayer");
        object->AddComponent<AudioPlayer>();
    }
    return instance_.Get();
}

void AudioPlayer::Awake() {
    if (instance_ && instance_.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    eng::GameObject* self = &gameObject();
    self->MarkPersistent();
    _musicContainerGO = self;
    self->SetName("AudioPlayer_Music");

    eng::AudioSource* music = self->AddComponent<eng::AudioSource>();
    music->SetLoop(true);
    _musicVolume = PrototypeHelpers::MusicVolume();
    music->SetVolume(_musicVolume);
    _musicSource = music;

    eng::AudioSource* speech = self->AddComponent<eng::AudioSource>();
    speech->SetVolume(_speechVolume);
    _mainSpeech = speech;

    // One handler does both stops, in their order: the voice line, then the effects.
    eng::Engine::Current().Scenes().sceneLoaded += eng::Bind(this, &AudioPlayer::OnSceneLoaded);
    subscribed_ = true;
}

void AudioPlayer::OnDestroy() {
    if (subscribed_)
        eng::Engine::Current().Scenes().sceneLoaded -= eng::Bind(this, &AudioPlayer::OnSceneLoaded);
    if (instance_.Get() == this) instance_.Reset();
}

void AudioPlayer::OnSceneLoaded(const eng::SceneInfo&, eng::LoadSceneMode) {
    // Only what played before the load: the notice comes after the new scene's objects woke, and the
    // sounds they started then (a sea, a countdown's tick, a greeting) belong to the new scene. A load
    // is activated in the frame's scene phase, before any game code of that frame runs, so "started
    // this frame" is "started by the new scene".
    const std::uint64_t frame = eng::Time().FrameCount();
    if (_speechStartFrame != frame) StopSpeech(0);
    for (std::size_t i = 0; i < _audioSourcesList.size(); ++i)
        if (eng::AudioSource* s = _audioSourcesList[i].source.Get(); s && _audioSourcesList[i].startFrame != frame)
            StopSource(s, 0);
    // The new scene's effect sources are made with it, not at its first effect in the middle of play.
    if (!_audioContainerGO) InitializeContainer();
}

eng::AudioClip* AudioPlayer::GetClip(std::string_view audioClipName) const {
    // Asked twice, as the voice lookup and then the language-free one; both end in the same lookup,
    // which logs a miss each time.
    if (eng::AudioClip* clip = Quillo::Audio::LanguageAudio::GetSoundByName(audioClipName, false))
        return clip;
    return Quillo::Audio::LanguageAudio::GetSoundByName(audioClipName, true);
}

void AudioPlayer::InitializeContainer() {
    _audioContainerGO = eng::GameObject::Create("AudioPlayer_Sounds");
    _freeSources.clear();
    _freeSources.reserve(kWarmSources * 4);
    _audioSourcesList.reserve(kWarmSources * 4);
    for (int i = 0; i < kWarmSources; ++i) _freeSources.emplace_back(AddSource());
}

eng::AudioSource* AudioPlayer::AddSource() {
    eng::AudioSource* source = _audioContainerGO->AddComponent<eng::AudioSource>();
    source->ReserveClipPath(kClipPathRoom);
    return source;
}

eng::AudioSource* AudioPlayer::CreateSource() {
    if (!_audioContainerGO) InitializeContainer();
    eng::AudioSource* source = nullptr;
    while (!source && !_freeSources.empty()) {
        source = _freeSources.back().Get();
        _freeSources.pop_back();
    }
    if (!source) source = AddSource();
    _audioSourcesList.push_back({eng::Ref<eng::AudioSource>(source), eng::Time().FrameCount()});
    return source;
}

void AudioPlayer::RecycleSource(eng::AudioSource* source) {
    // Its fades end with the effect, as they ended when the source was destroyed.
    eng::Tweens().KillByTarget(source);
    source->Recycle();
    _freeSources.emplace_back(source);
}

eng::Tween AudioPlayer::SetVolumeSource(eng::AudioSource* source, float volume, float delayFade) {
    if (!source) {
        Logger::Error("No audioSource received");
        return {};
    }
    // A new volume change cancels the running fade and the stop or destroy that was to follow it.
    eng::Tweens().KillByTarget(source);
    if (delayFade <= 0) source->SetVolume(volume);
    eng::Ref<eng::AudioSource> ref(source);
    return eng::tween::To(
               source, [ref] { return ref ? ref->Volume() : 0.f; },
               [ref](float v) {
                   if (ref) ref->SetVolume(v);
               },
               volume, delayFade > 0 ? delayFade : 0)
        .SetTarget(source);
}

float AudioPlayer::PlaySource(eng::AudioClip* clip, eng::AudioSource* source, float delayFade, float volume,
                              bool loop) {
    if (!clip) {
        Logger::Error("No clip received");
        return 0;
    }
    source->SetLoop(loop);
    source->SetClip(clip);
    source->Play();
    if (delayFade > 0) {
        SetVolumeSource(source, volume, delayFade);
    } else {
        // Nothing follows a start at full volume: the volume is set, without a tween of no length.
        eng::Tweens().KillByTarget(source);
        source->SetVolume(volume);
    }
    return clip->Length();
}

void AudioPlayer::StopSource(eng::AudioSource* source, float delayFade) {
    eng::Tween fade = SetVolumeSource(source, 0, delayFade);
    if (fade.IsNone()) return;
    eng::Ref<eng::AudioSource> ref(source);
    fade.OnComplete([this, ref] {
        if (ref) RemoveSource(ref.Get());
    });
}

void AudioPlayer::RemoveSource(eng::AudioSource* source) {
    std::erase_if(_audioSourcesList, [source](const Effect& e) { return e.source.Get() == source; });
    RecycleSource(source);
}

eng::AudioSource* AudioPlayer::FindSource(std::string_view audioClipName) const {
    for (const Effect& e : _audioSourcesList)
        if (eng::AudioSource* s = e.source.Get(); s && HasClipNamed(*s, audioClipName)) return s;
    return nullptr;
}

void AudioPlayer::DestroyAfter(eng::AudioSource* source, float delay) {
    eng::Ref<eng::AudioSource> ref(source);
    eng::tween::DelayedCall(
        delay,
        [ref] {
            if (ref) eng::Destroy(ref.Get());
        },
        eng::TimeMode::Scaled);
}

float AudioPlayer::Play(std::string_view audioClipName, float delayFade, float volume, bool loop) {
    eng::AudioClip* clip = GetClip(audioClipName);
    eng::AudioSource* source = CreateSource();
    // A fade-in rises from silence (a quiet crowd loop must not start with a full-volume blast).
    if (delayFade > 0) source->SetVolume(0);
    return PlaySource(clip, source, delayFade, volume, loop);
}

void AudioPlayer::PlayIfNotPlaying(std::string_view audioClipName, float delayFade, float volume, bool loop) {
    if (!IsSoundPlaying(audioClipName)) Play(audioClipName, delayFade, volume, loop);
}

bool AudioPlayer::IsSoundPlaying() const {
    for (const Effect& e : _audioSourcesList)
        if (e.source && e.source->IsPlaying()) return true;
    return false;
}

bool AudioPlayer::IsSoundPlaying(std::string_view audioClipName) const {
    for (const Effect& e : _audioSourcesList)
        if (eng::AudioSource* s = e.source.Get(); s && HasClipNamed(*s, audioClipName) && s->IsPlaying())
            return true;
    return false;
}

void AudioPlayer::Stop(float delayFade) {
    // By index: the stops remove their sources only at the next tween update, never inside this loop.
    for (std::size_t i = 0; i < _audioSourcesList.size(); ++i)
        if (eng::AudioSource* s = _audioSourcesList[i].source.Get()) StopSource(s, delayFade);
}

bool AudioPlayer::Stop(std::string_view audioClipName, float delayFade) {
    eng::AudioSource* source = FindSource(audioClipName);
    if (!source) return false;
    StopSource(source, delayFade);
    return true;
}

float AudioPlayer::PlaySpeech(std::string_view audioClipName, float delayFade, bool loop) {
    eng::AudioSource* old = _mainSpeech.Get();
    StopSpeech(delayFade);
    if (old) DestroyAfter(old, delayFade);

    eng::AudioSource* speech = _musicContainerGO->AddComponent<eng::AudioSource>();
    speech->SetVolume(0);
    _mainSpeech = speech;
    _speechStartFrame = eng::Time().FrameCount();
    speechStop_ = {};
    return PlaySource(GetClip(audioClipName), speech, delayFade, _speechVolume, loop);
}

float AudioPlayer::PlaySpeechIfNotPlaying(std::string_view audioClipName, float delayFade, bool loop) {
    if (IsSpeechPlaying(audioClipName)) return 0;
    return PlaySpeech(audioClipName, delayFade, loop);
}

void AudioPlayer::StopSpeech(float delayFade) {
    eng::Tween fade = SetVolumeSource(_mainSpeech.Get(), 0, delayFade);
    if (fade.IsNone()) return;
    eng::Ref<eng::AudioSource> ref = _mainSpeech;
    fade.OnComplete([ref] {
        if (ref) ref->Stop();
    });
    speechStop_ = fade;
}

bool AudioPlayer::IsSpeechPlaying() const {
    return _mainSpeech && _mainSpeech->IsPlaying();
}

bool AudioPlayer::IsSpeechPlaying(std::string_view audioClipName) const {
    return IsSpeechPlaying() && HasClipNamed(*_mainSpeech, audioClipName);
}

void AudioPlayer::PlayMusic(eng::AudioClip* audioClip, float delayFade) {
    eng::AudioSource* old = _musicSource.Get();
    StopMusic(delayFade);
    if (old) DestroyAfter(old, delayFade);

    eng::AudioSource* music = _musicContainerGO->AddComponent<eng::AudioSource>();
    music->SetLoop(true);
    music->SetVolume(0);
    _musicSource = music;
    PlaySource(audioClip, music, delayFade, _musicVolume, true);
}

void AudioPlayer::StopMusic(float delayFade) {
    eng::Tween fade = SetVolumeSource(_musicSource.Get(), 0, delayFade);
    if (fade.IsNone()) return;
    eng::Ref<eng::AudioSource> ref = _musicSource;
    fade.OnComplete([ref] {
        if (ref) ref->Stop();
    });
}

bool AudioPlayer::IsMusicPlaying() const {
    return _musicSource && _musicSource->IsPlaying();
}

float AudioPlayer::GetCurrentMusicLinear() const {
    if (!_musicSource) return 0;
    std::array<float, 1024> samples{};
    _musicSource->GetOutputData(std::span<float>(samples), 0);
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return static_cast<float>(std::sqrt(sum / samples.size()));
}

std::vector<eng::AudioSource*> AudioPlayer::EffectSources() const {
    std::vector<eng::AudioSource*> out;
    for (const Effect& e : _audioSourcesList)
        if (e.source) out.push_back(e.source.Get());
    return out;
}

void AudioPlayer::Update() {
    const bool soundEnabled = PrototypeHelpers::SoundEnabled();
    const bool musicEnabled = PrototypeHelpers::MusicEnabled();
    _speechVolume = PrototypeHelpers::SoundVolume();
    _musicVolume = PrototypeHelpers::MusicVolume();
    const float timeScale = eng::Time().TimeScale();

    if (eng::AudioSource* speech = _mainSpeech.Get()) {
        // The voice line follows the effects volume every frame, except while a stop fades it out.
        if (!speechStop_.IsActive()) speech->SetVolume(_speechVolume);
        if (speech->Pitch() != timeScale) speech->SetPitch(timeScale);
    }
    if (eng::AudioSource* music = _musicSource.Get())
        if (music->Mute() == musicEnabled) music->SetMute(!musicEnabled);

    for (std::size_t i = 0; i < _audioSourcesList.size();) {
        eng::AudioSource* s = _audioSourcesList[i].source.Get();
        if (!s) {
            _audioSourcesList.erase(_audioSourcesList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (s->IsPlaying() || s->Time() != 0) {
            if (s->Pitch() != timeScale) s->SetPitch(timeScale);
            if (s->Mute() == soundEnabled) s->SetMute(!soundEnabled);
            ++i;
            continue;
        }
        // Finished, or never started because its clip was missing.
        _audioSourcesList.erase(_audioSourcesList.begin() + static_cast<std::ptrdiff_t>(i));
        RecycleSource(s);
    }
}
