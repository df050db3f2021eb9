#pragma once
// A sorting game's counter is taken while the name of its point holds a mark ("_employed"): the
// customer at it adds the mark, and cuts it off when it leaves. Both change the name in place (the
// game core's name mark), so a customer's visit allocates nothing once the name has held the mark.
#include <string_view>

#include "engine/scene/GameObject.h"
#include "game_core/common/NameMark.h"

namespace SortingCounter {

inline bool IsTaken(const eng::GameObject& point, std::string_view mark) {
    return Extensions::NameMark::Has(point, mark);
}

// Appends the mark to the point's name.
inline void Take(eng::GameObject& point, std::string_view mark) { Extensions::NameMark::Add(point, mark); }

// Cuts the point's name at the first mark; a name without one stays as it is.
inline void Free(eng::GameObject& point, std::string_view mark) { Extensions::NameMark::Cut(point, mark); }

}  // namespace SortingCounter
