/*
 * Ties each object's table slot to its lifetime: the constructor registers, the destructor
 * releases. Freed slots are reused last in, first out, and raising the generation on release is
 * what makes old handles stop matching.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace eng {

constinit ObjectTable ObjectTable::instance_;

Handle ObjectTable::Register(Object* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
        // Room for every slot to be freed, so that freeing (in a frame that destroys) never allocates.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    Slot& slot = slots_[index];
    slot.object = object;
    ++live_;
    return {index, slot.generation};
}

void ObjectTable::Release(Handle handle) {
    if (handle.index >= slots_.size()) return;
    Slot& slot = slots_[handle.index];
    // A stale handle stops here, so releasing twice can't queue the slot twice.
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    // Generation 0 means none, so a wrapped counter skips to 1.
    if (slot.generation == 0) slot.generation = 1;
    free_.push_back(handle.index);
    --live_;
}

Object::Object() {
    handle_ = ObjectTable::Instance().Register(this);
}

Object::~Object() {
    ObjectTable::Instance().Release(handle_);
}

}  // namespace eng
