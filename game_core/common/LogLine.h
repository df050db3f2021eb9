#pragma once
// Log lines the games write as play goes on (a client arrives, an order is taken): formatted into a
// buffer on the stack instead of a string joined with `+`, so that writing one allocates nothing. A
// line longer than the buffer is cut there.
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Quillo {

inline constexpr std::size_t kLogLineCapacity = 512;

template <class... Args>
void LogInfoLine(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
    std::array<char, kLogLineCapacity> line;
    const auto written = fmt::format_to_n(line.data(), line.size(), format, std::forward<Args>(args)...);
    eng::Log::Info(std::string_view(line.data(), std::min<std::size_t>(written.size, line.size())), tag);
}

// The object's name, or `none` without an object.
inline std::string_view NameOr(const eng::GameObject* object, std::string_view none = {}) {
    return object ? std::string_view(object->Name()) : none;
}

}  // namespace Quillo
