#pragma once
// System libraries opened at run time (dlopen) instead of at the program's start, for what many runs
// never use: a library's whole dependency tree is mapped, and its symbols bound, only when first needed.
// A library once opened stays open for the life of the process.
#include <string>

namespace eng::detail {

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
        slot = reinterpret_cast<F*>(Symbol(name, error));
        return slot != nullptr;
    }

private:
    void* Symbol(const char* name, std::string& error) const;
    void* handle_ = nullptr;
    std::string soname_;
};

}  // namespace eng::detail
