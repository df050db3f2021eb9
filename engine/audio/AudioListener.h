#pragma once
// The ears of the scene: the first enabled listener hears the mix. Its volume and pause are global
// (they belong to the audio system, not to one listener component).
#include "engine/scene/Component.h"

namespace eng {

class AudioListener : public Component {
public:
    // The main volume, 0..1 (values outside are clamped); scales what the device plays, not the sources'
    // output data.
    static float Volume();
    static void SetVolume(float volume);
    // Holds every source that does not ignore the listener pause; held sources keep reporting playing
    // and keep their position.
    static bool Paused();
    static void SetPaused(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
