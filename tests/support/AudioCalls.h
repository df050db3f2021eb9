#pragma once
// What the headless sound output was asked to do, for tests that check when a clip was played.
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace testsupport {

inline eng::NullAudioBackend& Headless() {
    return eng::AudioSystem::Find()->Headless();
}

// Unscaled times (seconds since the start) at which a source started the clip.
inline std::vector<double> PlayTimes(std::string_view clip) {
    std::vector<double> out;
    for (const eng::AudioCall& c : Headless().Calls())
        if (c.kind == eng::AudioCallKind::Play && c.clip == clip) out.push_back(c.time);
    return out;
}

}  // namespace testsupport
