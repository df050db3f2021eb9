/*
 * Connects the audio code to an engine and to the framework's tools. SetupAudio lists the
 * component types, resets the audio state kept in statics, and then hands over callbacks for the
 * run's end, the hidden menu and the reloading of stored settings. The same reset function serves
 * both set-up and OnRunEnd.
 */
#include "audio/Audio.h"

#include "audio/library/AudioControllerBase.h"
#include "audio/library/AudioToggle.h"
#include "audio/library/ButtonClickSound.h"
#include "audio/library/Vibration.h"
#include "audio/player/AudioManager.h"
#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "framework/Framework.h"
#include "framework/devmenu/HiddenMenuExtension.h"
#include "framework/devmenu/StoreReloads.h"
#include "framework/widgets/ToggleButton.h"

namespace Quillo {

namespace {

// These classes keep their state in statics, which outlive an engine. Without the reset
// AudioControllerBase would still count as initialized and keep the groups built for the earlier
// run.
void ResetAudioRunState() {
    Audio::AudioControllerBase::ResetForNewRun();
    Vibration::ResetForNewRun();
}

}  // namespace

void RegisterAudioTypes(eng::Registry& registry) {
    registry.Add<Audio::AudioToggle>("AudioToggle", {.fullName = "Quillo.Audio.AudioToggle"})
        .Base<ToggleButton>()
        .Field("ToggleType", &Audio::AudioToggle::ToggleType)
        .Field("active", &Audio::AudioToggle::active);
    registry
        .Add<ButtonClickSound>("ButtonClickSound",
                               {.fullName = "Quillo.ButtonClickSound", .onePerObject = true})
        .Method("Play", &ButtonClickSound::Play);
    // Made on first use by code; listed so that the content checker knows them.
    registry.Add<AudioPlayer>("AudioPlayer", {.fullName = "AudioPlayer", .onePerObject = true});
    registry.Add<AudioManager>("AudioManager", {.fullName = "AudioManager", .onePerObject = true});
}

void SetupAudio(eng::Engine& engine) {
    RegisterAudioTypes(engine.Types());
    ResetAudioRunState();
    OnRunEnd(engine, &ResetAudioRunState);
    HiddenMenuExtensions::Declare({HiddenMenuExtension::Utility, 0}, "Quillo.Audio.AudioControllerBase",
                                  "AddMuteMusicToHiddenMenu",
                                  ControlsExtension(&Audio::AudioControllerBase::AddMuteMusicToHiddenMenu));
    // "Clear data" deletes the stored volumes, mutes and the vibration switch: read them again.
    StoreReloads::Register("AudioControllerBase", &Audio::AudioControllerBase::ReloadStored);
    // A static class that caches stored values needs an entry here, or it keeps the old values
    // after the data is cleared.
    StoreReloads::Register("Vibration", &Vibration::ReloadStored);
}

}  // namespace Quillo
