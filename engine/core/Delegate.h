#pragma once
// Callbacks with identity: two delegates are equal when they call the same function on the same object,
// and a delegate whose target object was destroyed is skipped rather than called. The call is held
// inline (a bound member function or a lambda of a few pointers allocates nothing).
#include <array>
#include <atomic>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"

namespace eng {

enum class InvokeResult { Called, TargetGone, Empty };

struct DelegateKey {
    enum class Kind : std::uint8_t { None, Member, Free, Explicit, Unique };
    Kind kind = Kind::None;
    const void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> function{};

    bool operator==(const DelegateKey& o) const {
        return kind != Kind::None && kind == o.kind && object == o.object && function == o.function;
    }

    static DelegateKey NextUnique();
};

namespace detail {
template <class F>
DelegateKey KeyOfFunctionBytes(DelegateKey::Kind kind, const void* object, const F& f) {
    static_assert(sizeof(F) <= sizeof(DelegateKey{}.function), "function identity too large");
    DelegateKey key;
    key.kind = kind;
    key.object = object;
    std::memcpy(key.function.data(), &f, sizeof(F));
    return key;
}
}  // namespace detail

template <class... Args>
class Delegate {
public:
    using Fn = InlineFunction<void(Args...)>;

    Delegate() = default;
    // A callable without a target. Copies of this delegate compare equal to each other, nothing else does.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& f) : key_(DelegateKey::NextUnique()), fn_(std::forward<F>(f)) {}
    // A free function: its address is its identity.
    Delegate(void (*f)(Args...)) : key_(detail::KeyOfFunctionBytes(DelegateKey::Kind::Free, nullptr, f)), fn_(f) {}

    // A lambda with an explicit identity key (for example `this` plus a tag), optionally tied to a target.
    template <class F>
    static Delegate Keyed(const void* key, F&& f, const Object* target = nullptr, std::uintptr_t tag = 0) {
        Delegate d;
        d.key_.kind = DelegateKey::Kind::Explicit;
        d.key_.object = key;
        std::memcpy(d.key_.function.data(), &tag, sizeof(tag));
        d.fn_ = std::forward<F>(f);
        if (target) d.target_ = target->GetHandle();
        return d;
    }

    // Internal use by Bind.
    static Delegate FromParts(DelegateKey key, Handle target, Fn fn) {
        Delegate d;
        d.key_ = key;
        d.target_ = target;
        d.fn_ = std::move(fn);
        return d;
    }

    // Calls unless the target died. Exceptions thrown by the callable reach the caller.
    InvokeResult Invoke(Args... args) const {
        if (!fn_) return InvokeResult::Empty;
        if (!target_.IsNone() && !ObjectTable::Instance().Resolve(target_)) return InvokeResult::TargetGone;
        fn_(std::forward<Args>(args)...);
        return InvokeResult::Called;
    }
    InvokeResult operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

    bool HasTarget() const { return !target_.IsNone(); }
    bool IsTargetAlive() const { return target_.IsNone() || ObjectTable::Instance().Resolve(target_) != nullptr; }
    Handle Target() const { return target_; }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const DelegateKey& Key() const { return key_; }

    bool operator==(const Delegate& o) const { return key_ == o.key_; }

private:
    DelegateKey key_;
    Handle target_;
    Fn fn_;
};

// Binds a member function to an object. An engine object becomes the delegate's target, so the
// call is skipped once it is destroyed.
template <class T, class C, class... A>
Delegate<A...> Bind(T* object, void (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    Handle target;
    if constexpr (std::is_base_of_v<Object, T>) target = static_cast<const Object*>(object)->GetHandle();
    DelegateKey key = detail::KeyOfFunctionBytes(DelegateKey::Kind::Member, static_cast<const void*>(object), method);
    return Delegate<A...>::FromParts(key, target, [object, method](A... args) {
        (object->*method)(std::forward<A>(args)...);
    });
}

template <class T, class C, class... A>
Delegate<A...> Bind(T* object, void (C::*method)(A...) const) {
    Handle target;
    if constexpr (std::is_base_of_v<Object, T>) target = static_cast<const Object*>(object)->GetHandle();
    DelegateKey key = detail::KeyOfFunctionBytes(DelegateKey::Kind::Member, static_cast<const void*>(object), method);
    return Delegate<A...>::FromParts(key, target, [object, method](A... args) {
        (object->*method)(std::forward<A>(args)...);
    });
}

}  // namespace eng
