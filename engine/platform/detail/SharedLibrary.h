#pragma once
// System libraries opened at run time (dlopen) instead of at the program's start, for what many runs
// never use: a library's whole dependency tree is mapped, and its symbols bound, only when first needed.
// A library once opened stays open for the life of the process.
#include <cstring>
#include <mutex>
#include <string>

namespace eng::detail {

// A symbol's address as the function it is (dlsym answers an object pointer).
template <class F>
F FunctionCast(void* symbol) {
    static_assert(sizeof(F) == sizeof(void*));
    F f;
    std::memcpy(&f, &symbol, sizeof f);
    return f;
}

class SharedLibrary {
public:
    // Opens the library by its soname (e.g. "libcurl.so.4"). False, with the loader's reason in
    // `error`, when it cannot be loaded.
    bool Open(const char* soname, std::string& error);
    bool IsOpen() const { return handle_ != nullptr; }

    // Points `slot` at the library's function of that name. False, with the reason added to `error`,
    // when the library has none.
    template <class F>
    bool Bind(F*& slot, const char* name, std::string& error) const {
        slot = FunctionCast<F*>(Symbol(name, error));
        return slot != nullptr;
    }
    void* Symbol(const char* name, std::string& error) const;

private:
    void* handle_ = nullptr;
    std::string soname_;
};

// A library opened by the first call that needs one of its functions (any thread, once). When it
// cannot be opened, the reason is logged once and every lookup answers null.
class LazyLibrary {
public:
    explicit LazyLibrary(const char* soname) : soname_(soname) {}
    // The function of that name, opening the library on first need; null when it cannot be had.
    void* Find(const char* name);
    // Why the library could not be opened or a function found; empty while all is well.
    std::string Error();

private:
    const char* soname_;
    std::once_flag opened_;
    SharedLibrary library_;
    std::mutex errorMutex_;
    std::string error_;
};

}  // namespace eng::detail
