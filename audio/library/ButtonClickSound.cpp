/*
 * A pointer click forwards to Play, which other code can call directly for the same effect; the
 * vibration does not depend on what Start returns.
 */
#include "audio/library/ButtonClickSound.h"

#include <string>
#include <vector>

#include "audio/library/AudioControllerBase.h"
#include "audio/library/Vibration.h"

namespace Quillo {

void ButtonClickSound::OnPointerClick(eng::PointerEventData&) {
    Play();
}

void ButtonClickSound::Play() {
    Audio::AudioControllerBase::Play(std::vector<std::string>{QuilloSettings::settings().click_btn_sound})
        .IgnorePause(true)
        .Start();
    Vibration::Vibrate(20);
}

}  // namespace Quillo
