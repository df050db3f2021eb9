#include "engine/core/Object.h"

#include <cassert>

namespace eng {

ObjectTable& ObjectTable::Instance() {
    static ObjectTable table;
    return table;
}

Handle ObjectTable::Register(Object* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.object = object;
    ++live_;
    return {index, slot.generation};
}

void ObjectTable::Release(Handle handle) {
    if (handle.index >= slots_.size()) return;
    Slot& slot = slots_[handle.index];
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    free_.push_back(handle.index);
    --live_;
}

Object* ObjectTable::Resolve(Handle handle) const {
    Object* o = ResolveRaw(handle);
    return (o && o->IsAlive()) ? o : nullptr;
}

Object* ObjectTable::ResolveRaw(Handle handle) const {
    if (handle.generation == 0 || handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

Object::Object() { handle_ = ObjectTable::Instance().Register(this); }

Object::~Object() { ObjectTable::Instance().Release(handle_); }

}  // namespace eng
