#include "audio/Audio.h"

#include "engine/Engine.h"

namespace Quillo {

void RegisterAudioTypes(eng::Registry&) {}

void SetupAudio(eng::Engine& engine) { RegisterAudioTypes(engine.Types()); }

}  // namespace Quillo
