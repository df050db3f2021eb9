#pragma once
// A callable handed down a call and not kept: it refers to the caller's lambda or function object
// (no copy, no allocation), so a walk that calls back for each item costs nothing to set up. Valid only
// while what it refers to lives: take it as a parameter, never store it.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
             !std::is_function_v<std::remove_cvref_t<F>> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& f)
    noexcept  // NOLINT: converts from any callable, as std::function does
        : target_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* target, Args... args) -> R {
              return std::invoke(*static_cast<std::remove_reference_t<F>*>(target),
                                 std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

private:
    void* target_;
    R (*call_)(void*, Args...);
};

}  // namespace eng
