#pragma once
// A sorting game's counter is taken while the name of its point holds a mark ("_employed"): the
// customer at it adds the mark, and cuts it off when it leaves. Both change the name in place, so a
// customer's visit allocates nothing once the name has held the mark.
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/scene/GameObject.h"

namespace SortingCounter {

inline bool IsTaken(const eng::GameObject& point, std::string_view mark) {
    return point.Name().find(mark) != std::string_view::npos;
}

// Appends the mark to the point's name.
inline void Take(eng::GameObject& point, std::string_view mark) {
    const std::string_view name = point.Name();
    std::array<char, 256> joined;
    if (name.size() + mark.size() > joined.size()) {
        point.SetName(std::string(name) + std::string(mark));  // an unusually long name
        return;
    }
    std::copy(name.begin(), name.end(), joined.begin());
    std::copy(mark.begin(), mark.end(), joined.begin() + static_cast<std::ptrdiff_t>(name.size()));
    point.AssignName({joined.data(), name.size() + mark.size()});
}

// Cuts the point's name at the first mark; a name without one stays as it is.
inline void Free(eng::GameObject& point, std::string_view mark) {
    const std::string_view name = point.Name();
    if (const std::size_t at = name.find(mark); at != std::string_view::npos) point.AssignName(name.substr(0, at));
}

}  // namespace SortingCounter
