#pragma once
// Member-name tables (eng::EnumNames) are built at their first use; a game's first order or state
// change would build them mid-game. A file that specialises them builds them at static
// initialisation instead:  [[maybe_unused]] const bool kNamesBuilt = SortingNames::Build<A, B>();
#include "engine/reflect/Registry.h"

namespace SortingNames {

template <class... E>
bool Build() {
    (eng::EnumNames<E>::Get(), ...);
    return true;
}

}  // namespace SortingNames
