#include "engine/physics2d/PhysicsModule.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Guard.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/detail/Shape2D.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace detail {
Shape2D& ScratchShape(int slot);
}

void PhysicsModule::FixedStep() {
    live_.clear();
    for (Collider2D* c : Collider2D::AllInstances())
        if (c->IsCounted()) live_.push_back(c);
    current_.clear();
    detail::Shape2D& sa = detail::ScratchShape(1);
    detail::Shape2D& sb = detail::ScratchShape(2);
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Collider2D* a = live_[i];
        bool shaped = false;
        for (std::size_t j = i + 1; j < live_.size(); ++j) {
            Collider2D* b = live_[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            if (!shaped) {
                a->WorldShape(sa);
                shaped = true;
            }
            b->WorldShape(sb);
            if (!detail::Overlaps(sa, sb)) continue;
            Handle ha = a->GetHandle(), hb = b->GetHandle();
            if (hb < ha) std::swap(ha, hb);
            current_.push_back({ha, hb});
        }
    }
    std::sort(current_.begin(), current_.end());
    entered_.clear();
    exited_.clear();
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(), std::back_inserter(entered_));
    std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(), std::back_inserter(exited_));
    previous_.swap(current_);
    // Game code runs from here: it may move, enable or destroy colliders; handles keep that safe.
    for (const Pair& p : exited_) Notify(p, false);
    for (const Pair& p : entered_) Notify(p, true);
}

void PhysicsModule::Notify(const Pair& pair, bool enter) {
    auto resolve = [](Handle h) { return static_cast<Collider2D*>(ObjectTable::Instance().Resolve(h)); };
    const char* hook = enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
    for (int side = 0; side < 2; ++side) {
        Collider2D* self = resolve(side == 0 ? pair.a : pair.b);
        Collider2D* other = resolve(side == 0 ? pair.b : pair.a);
        if (!self || !other) return;  // a destroyed collider tells no one
        targets_.clear();
        for (const auto& c : self->gameObject().Components()) targets_.push_back(c->GetHandle());
        for (Handle h : targets_) {
            auto* c = static_cast<Component*>(ObjectTable::Instance().Resolve(h));
            other = resolve(side == 0 ? pair.b : pair.a);
            if (!c || !other || !c->IsActiveAndEnabled()) continue;
            GuardedCall(hook, c->gameObject().Name(), c->TypeName(), [&] {
                if (enter) c->OnTriggerEnter2D(*other);
                else c->OnTriggerExit2D(*other);
            });
        }
    }
}

}  // namespace eng
