/*
 * Keeps one process-wide table from C++ type to its dotted and short names, with every access
 * under one mutex. Registered names go in through RegisterTypeName; NamesOf fills a missing entry
 * from the demangled compiler name and caches it. ExceptionTypeName reads the same table but adds
 * nothing to it, and falls back to a fixed list of standard exceptions.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>

namespace eng {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::type_index, TypeNames> names;
};

Table& GetTable() {
    static Table t;
    return t;
}

TypeNames Make(std::string full) {
    TypeNames n;
    // Taken before the move below, because ShortNameOf returns a view into full.
    n.shortName = std::string(ShortNameOf(full));
    n.full = std::move(full);
    return n;
}

}  // namespace

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter; when it
    // fails, the mangled name is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

std::string_view ShortNameOf(std::string_view fullName) {
    const auto dot = fullName.rfind('.');
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

void RegisterTypeName(std::type_index type, std::string fullName) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    t.names[type] = Make(std::move(fullName));
}

const TypeNames& NamesOf(std::type_index type) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.names.find(type);
    if (it != t.names.end()) return it->second;
    std::string name = Demangle(type.name());
    std::string dotted;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    // unordered_map keeps its elements in place when it rehashes and nothing here erases one, so
    // the returned reference outlasts the lock.
    return t.names.emplace(type, Make(std::move(dotted))).first->second;
}

std::string ExceptionTypeName(const std::exception& e) {
    {
        Table& t = GetTable();
        std::lock_guard lock(t.mutex);
        // typeid gives the dynamic type and the match is exact: an exception derived from a
        // registered type is not found here. A name cached by NamesOf counts as well.
        auto it = t.names.find(typeid(e));
        if (it != t.names.end()) return it->second.shortName;
    }
    // Most specific first.
    if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentError";
    if (dynamic_cast<const std::out_of_range*>(&e)) return "OutOfRangeError";
    if (dynamic_cast<const std::length_error*>(&e)) return "LengthError";
    if (dynamic_cast<const std::domain_error*>(&e)) return "DomainError";
    if (dynamic_cast<const std::logic_error*>(&e)) return "InvalidOperationError";
    if (dynamic_cast<const std::overflow_error*>(&e)) return "OverflowError";
    if (dynamic_cast<const std::range_error*>(&e)) return "RangeError";
    if (dynamic_cast<const std::runtime_error*>(&e)) return "RuntimeError";
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "OutOfMemoryError";
    if (dynamic_cast<const std::bad_cast*>(&e)) return "InvalidCastError";
    return "Exception";
}

}  // namespace eng
