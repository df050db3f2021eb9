#pragma once
// The UI widgets, layout helpers, link buttons and the store version check: their component types.
namespace eng {
class Registry;
}

namespace Quillo {

void RegisterWidgetTypes(eng::Registry& registry);

}  // namespace Quillo
