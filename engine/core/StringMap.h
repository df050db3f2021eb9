#pragma once
// Maps keyed by text that are looked up by std::string_view without building a std::string: a lookup
// in a running game allocates nothing.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

}  // namespace eng
