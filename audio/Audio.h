#pragma once
// The audio layer's entry points: its component types, and its per-run set-up on an engine.
namespace eng {
class Engine;
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the audio layer's component types by the names scene data uses.
void RegisterAudioTypes(eng::Registry& registry);
// Registration and per-run set-up; what the app and the test fixtures call after the framework's.
void SetupAudio(eng::Engine& engine);

}  // namespace Quillo
