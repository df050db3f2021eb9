#pragma once
// The forest barbecue's component types.
namespace eng {
class Registry;
}  // namespace eng

namespace Quillo {

void RegisterForestSorterTypes(eng::Registry& registry);

}  // namespace Quillo
