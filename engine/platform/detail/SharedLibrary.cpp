/*
 * Loads shared libraries with dlopen and finds their functions by name. The first
 * LazyLibrary::Find opens the library through SharedLibrary::Open, later ones go straight to
 * Symbol, and the latest failure is kept for Error.
 */
#include "engine/platform/detail/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace eng::detail {

bool SharedLibrary::Open(const char* soname, std::string& error) {
    if (handle_) return true;
    // Bound at once, so that a missing symbol of its own tree shows here rather than mid-call.
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // Read once into a variable, because dlerror clears its message as it returns it.
        const char* why = ::dlerror();
        error = std::string("cannot load ") + soname + " (" + (why ? why : "unknown reason") + ")";
        return false;
    }
    soname_ = soname;
    return true;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
    if (!handle_) return nullptr;
    ::dlerror();
    void* symbol = ::dlsym(handle_, name);
    if (!symbol) {
        // Failures add up when callers reuse one string: "libx has no a; libx has no b".
        if (!error.empty()) error += "; ";
        error += soname_ + " has no " + name;
    }
    return symbol;
}

void* LazyLibrary::Find(const char* name) {
    std::call_once(opened_, [this] {
        std::string error;
        if (library_.Open(soname_, error)) return;
        Log::Error("SharedLibrary ► " + error + ": what needs it does not work in this run");
        std::lock_guard lock(errorMutex_);
        error_ = std::move(error);
    });
    // A failed open has used up the once flag, so it is not retried; returning here keeps the
    // loader's reason in error_.
    if (!library_.IsOpen()) return nullptr;
    std::string error;
    void* symbol = library_.Symbol(name, error);
    if (!symbol) {
        Log::Error("SharedLibrary ► " + error);
        std::lock_guard lock(errorMutex_);
        // Stays set even if later lookups succeed.
        error_ = std::move(error);
    }
    return symbol;
}

std::string LazyLibrary::Error() {
    std::lock_guard lock(errorMutex_);
    return error_;
}

}  // namespace eng::detail
