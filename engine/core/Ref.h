#pragma once
// A weak reference to an engine object: reads as none once the object is destroyed.
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->GetHandle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(other.GetHandle()) {}

    // The object, or null when it is gone. Never keep the pointer past the current call.
    T* Get() const {
        // Checked here rather than on the class so that a type can hold a Ref to itself.
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine object");
        return static_cast<T*>(ObjectTable::Instance().Resolve(handle_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // True when this was never set (not the same as "set but gone").
    bool IsNone() const { return handle_.IsNone(); }
    Handle GetHandle() const { return handle_; }
    void Reset() { handle_ = {}; }

    // A checked cast to a derived type; none when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return handle_ == o.GetHandle();
    }
    bool operator==(const T* o) const { return Get() == o; }

private:
    Handle handle_;
};

template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace eng
