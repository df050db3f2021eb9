#pragma once
// A settings toggle that switches the main sound, the vibration or one group's mute. On means
// silenced (for Vibro: vibration off). The state is read again each time the toggle becomes active,
// without acting on it.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"
#include "framework/widgets/ToggleButton.h"

namespace Quillo::Audio {

class AudioToggle : public ToggleButton {
public:
    enum class Toggles : int { MusicDeprecated = 0, Sounds = 1, Vibro = 2, FX = 3, Music = 4, Voice = 5 };

    Toggles ToggleType = Toggles::Sounds;
    bool active = false;  // changes are ignored while false

    // A MusicDeprecated toggle, and a Vibro toggle off Android, hide their object.
    void Awake() override;
    void OnEnable() override;
    // Sets the toggle from the current state without acting on it.
    void SetValues();
    void OnValueChanged(bool isOn) override;

    // Whether the toggle of that kind is on now.
    static bool StateOf(Toggles kind);
};

}  // namespace Quillo::Audio

template <>
struct eng::EnumNames<Quillo::Audio::AudioToggle::Toggles> {
    static const std::vector<std::pair<Quillo::Audio::AudioToggle::Toggles, std::string_view>>& Get() {
        using T = Quillo::Audio::AudioToggle::Toggles;
        static const std::vector<std::pair<T, std::string_view>> names = {
            {T::MusicDeprecated, "MusicDeprecated"},
            {T::Sounds, "Sounds"},
            {T::Vibro, "Vibro"},
            {T::FX, "FX"},
            {T::Music, "Music"},
            {T::Voice, "Voice"}};
        return names;
    }
};
