#pragma once
// A mark carried at the end of an object's name ("_employed": a seat or a start point in use). Adding
// and cutting it change the name in place, so that once a name has held the mark, marking and
// freeing it again allocate nothing.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"

namespace Extensions::NameMark {

inline bool Has(const eng::GameObject& object, std::string_view mark) {
    return object.Name().find(mark) != std::string::npos;
}

// Appends the mark to the name (a second time too, if asked).
inline void Add(eng::GameObject& object, std::string_view mark) {
    const std::string_view name = object.Name();
    std::array<char, 256> joined;
    if (name.size() + mark.size() > joined.size()) {
        object.SetName(std::string(name).append(mark));  // an unusually long name
        return;
    }
    std::copy(name.begin(), name.end(), joined.begin());
    std::copy(mark.begin(), mark.end(), joined.begin() + static_cast<std::ptrdiff_t>(name.size()));
    object.AssignName({joined.data(), name.size() + mark.size()});
}

// Cuts the name at the first mark; a name without one stays as it is.
inline void Cut(eng::GameObject& object, std::string_view mark) {
    const std::string_view name = object.Name();
    if (const std::size_t at = name.find(mark); at != std::string_view::npos) object.AssignName(name.substr(0, at));
}

}  // namespace Extensions::NameMark
