#pragma once
// Type names as the game writes them ("Quillo.ServiceFade" and "ServiceFade"), never compiler names.
#include <exception>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace eng {

struct TypeNames {
    std::string full;   // dotted, e.g. "Quillo.SceneManagement.TransitionHandlerMain"
    std::string shortName;  // the last segment, e.g. "TransitionHandlerMain"
};

// Records the names of a type. Registration functions call this; later calls replace earlier ones.
void RegisterTypeName(std::type_index type, std::string fullName);
// The registered names, else names made from the compiler's name ("a::b::C" becomes "a.b.C").
const TypeNames& NamesOf(std::type_index type);

template <class T>
const std::string& FullTypeName() {
    return NamesOf(typeid(T)).full;
}
template <class T>
const std::string& ShortTypeName() {
    return NamesOf(typeid(T)).shortName;
}
inline const std::string& FullTypeNameOf(const std::type_info& t) { return NamesOf(t).full; }
inline const std::string& ShortTypeNameOf(const std::type_info& t) { return NamesOf(t).shortName; }

// The last dotted segment of a name.
std::string_view ShortNameOf(std::string_view fullName);

// The name a caught exception is reported under: a registered name for the engine's and the game's own
// error types, else a fixed name for standard exceptions ("ArgumentError", "OutOfRangeError", ...).
std::string ExceptionTypeName(const std::exception& e);

// The demangled compiler name, for diagnostics only.
std::string Demangle(const char* mangled);

}  // namespace eng
