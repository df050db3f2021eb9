#include "engine/platform/detail/SharedLibrary.h"

#include <dlfcn.h>

namespace eng::detail {

bool SharedLibrary::Open(const char* soname, std::string& error) {
    if (handle_) return true;
    // Bound at once, so that a missing symbol of its own tree shows here rather than mid-call.
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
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
        if (!error.empty()) error += "; ";
        error += soname_ + " has no " + name;
    }
    return symbol;
}

}  // namespace eng::detail
