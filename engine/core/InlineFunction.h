#pragma once
// A copyable callable like std::function whose target lives inside it when it is small: a bound member
// function (object and member pointer), a lambda of a few pointers and values. Making, copying, moving
// and calling one then never touches the heap, so a callback set in the middle of play costs no
// allocation. A larger target, or one whose move may throw, is kept on the heap instead.
//
// Exception-neutral: a copy that throws leaves the destination as it was (assignment) or empty
// (construction); moves never throw.
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

// Six pointers: a bound member function takes three.
inline constexpr std::size_t kInlineCallableBytes = 48;

template <class Signature, std::size_t Capacity = kInlineCallableBytes>
class InlineFunction;

namespace detail {
template <class T>
struct IsFunctionWrapper : std::false_type {};
template <class S>
struct IsFunctionWrapper<std::function<S>> : std::true_type {};
template <class S, std::size_t C>
struct IsFunctionWrapper<InlineFunction<S, C>> : std::true_type {};

// A null function pointer or an empty wrapper makes an empty callable, as with std::function.
template <class F>
bool HoldsNothing(const F& f) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>)
        return f == nullptr;
    else if constexpr (IsFunctionWrapper<F>::value)
        return !f;
    else
        return false;
}
}  // namespace detail

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
    static_assert(Capacity >= sizeof(void*), "the buffer holds at least the pointer to a heap target");

public:
    // Whether a target of type F is kept inside (no allocation) rather than on the heap.
    template <class F>
    static constexpr bool kStoresInline = sizeof(F) <= Capacity && alignof(F) <= alignof(void*) &&
                                          std::is_nothrow_move_constructible_v<F>;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        static_assert(std::is_copy_constructible_v<D>, "callbacks are copied: the target must be copyable");
        if (detail::HoldsNothing(f)) return;
        if constexpr (kStoresInline<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
            ops_ = &kHeapOps<D>;
        }
    }

    InlineFunction(const InlineFunction& o) {
        if (!o.ops_) return;
        o.ops_->copy(o.storage_, storage_);
        ops_ = o.ops_;
    }
    InlineFunction(InlineFunction&& o) noexcept { TakeFrom(o); }

    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) *this = InlineFunction(o);
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            TakeFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction& operator=(F&& f) {
        return *this = InlineFunction(std::forward<F>(f));
    }

    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    // Calls the target (which may change its own state, as with std::function). Empty: bad_function_call.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(storage_, std::forward<Args>(args)...);
    }

    void swap(InlineFunction& o) noexcept {
        InlineFunction tmp(std::move(o));
        o = std::move(*this);
        *this = std::move(tmp);
    }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };

    template <class D>
    static D& Inline(void* s) noexcept {
        return *std::launder(static_cast<D*>(s));
    }
    template <class D>
    static D*& Heap(void* s) noexcept {
        return *std::launder(static_cast<D**>(s));
    }
    template <class Target>
    static R Call(Target& target, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(target, std::forward<Args>(args)...);
        else
            return std::invoke(target, std::forward<Args>(args)...);
    }

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* s, Args&&... args) -> R { return Call(Inline<D>(s), std::forward<Args>(args)...); },
        [](const void* from, void* to) { ::new (to) D(Inline<D>(const_cast<void*>(from))); },
        [](void* from, void* to) noexcept {
            D& source = Inline<D>(from);
            ::new (to) D(std::move(source));
            source.~D();
        },
        [](void* s) noexcept { Inline<D>(s).~D(); },
    };
    template <class D>
    static constexpr Ops kHeapOps{
        [](void* s, Args&&... args) -> R { return Call(*Heap<D>(s), std::forward<Args>(args)...); },
        [](const void* from, void* to) { ::new (to) D*(new D(*Heap<D>(const_cast<void*>(from)))); },
        [](void* from, void* to) noexcept { ::new (to) D*(Heap<D>(from)); },
        [](void* s) noexcept { delete Heap<D>(s); },
    };

    void TakeFrom(InlineFunction& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(o.storage_, storage_);
        ops_ = o.ops_;
        o.ops_ = nullptr;
    }
    void Reset() noexcept {
        if (!ops_) return;
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(storage_);
    }

    alignas(void*) mutable unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace eng
