#pragma once
// The jukebox scenes' component types.
namespace eng {
class Engine;
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the jukebox's component types by the names scene data uses.
void RegisterJukeboxTypes(eng::Registry& registry);
// What the app and the test fixtures call after the game core's set-up.
void SetupJukebox(eng::Engine& engine);

}  // namespace Quillo
