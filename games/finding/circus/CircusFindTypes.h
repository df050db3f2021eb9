#pragma once
// The circus finding game's component types.
namespace eng {
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the circus finding game's component types by the names scene data uses.
void RegisterCircusFindTypes(eng::Registry& registry);

}  // namespace Quillo
