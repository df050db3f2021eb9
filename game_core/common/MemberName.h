#pragma once
// The name of an enumeration member from its member table (stored keys and log lines use it).
#include <string_view>

#include "engine/reflect/Registry.h"

namespace Extensions {

// Empty for a value that is no member.
template <class E>
std::string_view MemberName(E value) {
    for (const auto& [member, name] : eng::EnumNames<E>::Get())
        if (member == value) return name;
    return {};
}

}  // namespace Extensions
