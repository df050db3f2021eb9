#pragma once
// The start gate that every framework and service start-up hook asks first. The project settings
// switch `static_awake_initialization` closes it.
#include <exception>
#include <typeinfo>

namespace Quillo {

class AwakeStatic {
public:
    // Raised by Done while the gate is shut; the start-up runner logs it and the hook does nothing.
    class SkipAwakeStatic : public std::exception {
    public:
        const char* what() const noexcept override { return "by Quillo Settings."; }
    };

    // True until the settings record loads, then the record's `static_awake_initialization`.
    static inline bool enabled = true;

    // Returns when the gate is open, else throws SkipAwakeStatic. The settings record is loaded first,
    // so the answer does not depend on the order of the start-up hooks. `type` names the asking hook.
    static void Done(const std::type_info& type);
};

}  // namespace Quillo
