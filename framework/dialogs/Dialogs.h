#pragma once
// The dialogs, pause panel and quit menu, safe-area layout and language picker: their component types
// and their per-run state.
namespace eng {
class Registry;
}

namespace Quillo {

void RegisterDialogTypes(eng::Registry& registry);
// Forgets what a previous run left in their static state.
void ResetDialogState();

}  // namespace Quillo
