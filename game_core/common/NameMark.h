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

namespace detail {
// The name becomes `head` followed by `tail`, joined on the stack (never assigned from a view of the
// name it replaces); an unusually long name is joined on the heap.
inline void Assign(eng::GameObject& object, std::string_view head, std::string_view tail) {
    std::array<char, 256> joined;
    if (head.size() + tail.size() > joined.size()) {
        object.SetName(std::string(head).append(tail));
        return;
    }
    std::copy(head.begin(), head.end(), joined.begin());
    std::copy(tail.begin(), tail.end(), joined.begin() + static_cast<std::ptrdiff_t>(head.size()));
    object.AssignName({joined.data(), head.size() + tail.size()});
}
}  // namespace detail

inline bool Has(const eng::GameObject& object, std::string_view mark) {
    return object.Name().find(mark) != std::string::npos;
}

// Appends the mark to the name (a second time too, if asked).
inline void Add(eng::GameObject& object, std::string_view mark) {
    detail::Assign(object, object.Name(), mark);
}

// Keeps the name's first `length` characters (all of a shorter name).
inline void KeepFirst(eng::GameObject& object, std::size_t length) {
    const std::string_view name = object.Name();
    if (length < name.size()) detail::Assign(object, name.substr(0, length), {});
}

// Cuts the name at the first mark; a name without one stays as it is.
inline void Cut(eng::GameObject& object, std::string_view mark) {
    if (const std::size_t at = object.Name().find(mark); at != std::string::npos) KeepFirst(object, at);
}

}  // namespace Extensions::NameMark
