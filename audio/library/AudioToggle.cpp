/*
 * Keeps a settings switch in step with the sound and vibration state. StateOf reads the state for
 * a kind, SetValues copies it into the widget when the object is enabled, and OnValueChanged
 * carries a change of the widget the other way. The active flag separates the two directions.
 */
#include "audio/library/AudioToggle.h"

#include "audio/library/AudioControllerBase.h"
#include "audio/library/Vibration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/core/Utils.h"

namespace Quillo::Audio {

namespace {

// -1 stands for no group; the callers below ask only for the three group kinds.
int GroupOf(AudioToggle::Toggles kind) {
    switch (kind) {
        case AudioToggle::Toggles::FX:
            return AudioControllerBase::FX;
        case AudioToggle::Toggles::Music:
            return AudioControllerBase::MUSIC;
        case AudioToggle::Toggles::Voice:
            return AudioControllerBase::VOICE;
        default:
            return -1;
    }
}

}  // namespace

void AudioToggle::Awake() {
    if (ToggleType == Toggles::MusicDeprecated ||
        (ToggleType == Toggles::Vibro && !Vibration::IsAllowPlatform(Utils::GetTargetPlatform()))) {
        // A hidden toggle returns before the base Awake runs.
        gameObject().SetActive(false);
        return;
    }
    ToggleButton::Awake();
}

void AudioToggle::OnEnable() {
    SetValues();
}

bool AudioToggle::StateOf(Toggles kind) {
    switch (kind) {
        case Toggles::MusicDeprecated:
            return false;
        case Toggles::Sounds:
            // Compared with exactly 0, so a very low main volume still shows as not silenced.
            return AudioControllerBase::GetVolume() == 0.0f;
        case Toggles::Vibro:
            return !Vibration::IsEnabled();
        case Toggles::FX:
        case Toggles::Music:
        case Toggles::Voice: {
            const AudioStreamContainer* group = AudioControllerBase::GetGroup(GroupOf(kind));
            // A group that does not exist reads as not muted.
            return group && group->IsMuted();
        }
    }
    return false;
}

void AudioToggle::SetValues() {
    // Held false around SetIsOn so that OnValueChanged ignores a change notice raised by it.
    active = false;
    if (eng::Toggle* t = toggle.Get()) t->SetIsOn(StateOf(ToggleType));
    active = true;
}

void AudioToggle::OnValueChanged(bool isOn) {
    if (!active) return;
    switch (ToggleType) {
        case Toggles::MusicDeprecated:
            return;
        case Toggles::Sounds:
            AudioControllerBase::Mute(isOn, true);
            return;
        case Toggles::Vibro:
            Vibration::SetEnabled(!isOn, true);
            return;
        case Toggles::FX:
        case Toggles::Music:
        case Toggles::Voice:
            // For the run only: the stored group mute is left as it was.
            if (AudioStreamContainer* group = AudioControllerBase::GetGroup(GroupOf(ToggleType)))
                group->Mute(isOn, false);
            return;
    }
}

}  // namespace Quillo::Audio
