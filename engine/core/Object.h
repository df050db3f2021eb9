#pragma once
// Engine objects and the table that hands out generation-checked handles to them.
#include <compare>
#include <cstdint>
#include <vector>

namespace eng {

// Slot index plus generation. A handle to a freed slot never matches the slot's next occupant.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = none
    constexpr bool IsNone() const { return generation == 0; }
    constexpr auto operator<=>(const Handle&) const = default;
};

class Object;

// Process-wide table of live engine objects. Main thread only.
class ObjectTable {
public:
    static ObjectTable& Instance() { return instance_; }

    Handle Register(Object* object);
    void Release(Handle handle);  // frees the slot; the handle and its copies read as none from now on
    // The object, or null once it was destroyed (flagged) or freed.
    inline Object* Resolve(Handle handle) const;
    // The object until its slot is freed, even while flagged for destruction (engine internals only).
    Object* ResolveRaw(Handle handle) const {
        if (handle.generation == 0 || handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    std::size_t LiveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    // Constant-initialised, so that it exists before any object made during static start-up and
    // outlives them all; inline, as every handle read in a frame goes through it.
    static ObjectTable instance_;
};

// Base of everything that game code may keep a reference to across frames.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }
    // False from the moment Destroy was called on it, long before its memory is freed.
    bool IsAlive() const { return !destroyed_; }
    bool IsDestroyRequested() const { return destroyed_; }

protected:
    void MarkDestroyed() { destroyed_ = true; }

private:
    friend class ObjectTable;
    friend class SceneRuntime;
    friend class GameObject;
    Handle handle_;
    bool destroyed_ = false;
};

Object* ObjectTable::Resolve(Handle handle) const {
    Object* o = ResolveRaw(handle);
    return (o && o->IsAlive()) ? o : nullptr;
}

}  // namespace eng
