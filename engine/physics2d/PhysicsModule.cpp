#include "engine/physics2d/PhysicsModule.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Guard.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/detail/Shape2D.h"
#include "engine/scene/GameObject.h"

namespace eng {

void PhysicsModule::Test(const Entry& a, std::size_t ia, const Entry& b, std::size_t ib) {
    if (a.object == b.object) return;
    if (a.minY > b.maxY || b.minY > a.maxY || a.minX > b.maxX || b.minX > a.maxX) return;
    if (!detail::Overlaps(shapes_[ia], shapes_[ib])) return;
    Handle ha = a.collider->GetHandle(), hb = b.collider->GetHandle();
    if (hb < ha) std::swap(ha, hb);
    current_.push_back({ha, hb});
}

void PhysicsModule::MakeRoom(std::size_t colliders) {
    const std::size_t n = std::max(kMinRoom, 2 * colliders);
    for (auto* list : {&order_, &triggers_, &reachTriggers_, &reachOthers_}) list->reserve(n);
    live_.reserve(n);
    keys_.reserve(n);
    for (auto* list : {&current_, &previous_, &entered_, &exited_}) list->reserve(n);
    const std::size_t had = shapes_.size();
    shapes_.resize(n);
    for (std::size_t i = had; i < n; ++i) shapes_[i].points.reserve(kPolygonRoom);
    targets_.reserve(32);  // an object's components told of a contact
}

void PhysicsModule::FindContacts() {
    live_.clear();
    bool anyTrigger = false;
    if (const std::size_t all = Collider2D::AllInstances().size(); all > live_.capacity()) MakeRoom(all);
    for (Collider2D* c : Collider2D::AllInstances()) {
        if (!c->IsCounted()) continue;
        live_.push_back({.collider = c, .object = &c->gameObject(), .trigger = c->isTrigger});
        anyTrigger |= c->isTrigger;
    }
    if (!anyTrigger) return;  // no pair can count
    if (shapes_.size() < live_.size()) shapes_.resize(live_.size());
    order_.clear();
    triggers_.clear();
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Entry& e = live_[i];
        detail::Shape2D& s = shapes_[i];
        e.collider->WorldShape(s);
        const detail::Box2 box = detail::Widened(detail::BoundsOf(s));
        // A shape that is not a number meets nothing, as the shape test says.
        if (box.Empty()) continue;
        e.minX = box.minX;
        e.maxX = box.maxX;
        e.minY = box.minY;
        e.maxY = box.maxY;
        order_.push_back(i);
        if (e.trigger) triggers_.push_back(i);
    }
    // A few triggers (the usual case) each meet every box; many are swept along x instead.
    if (triggers_.size() * 16 <= order_.size() + 16) {
        for (std::size_t t : triggers_) {
            const Entry& a = live_[t];
            for (std::size_t i : order_) {
                const Entry& b = live_[i];
                if (b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY) continue;
                // A pair of triggers is met once, from the earlier entry.
                if (i != t && (!b.trigger || i > t)) Test(a, t, b, i);
            }
        }
        return;
    }
    keys_.clear();
    for (std::size_t i : order_) keys_.push_back({live_[i].minX, static_cast<std::uint32_t>(i)});
    std::sort(keys_.begin(), keys_.end());
    // Boxes begun earlier that may still reach the one beginning now: triggers, and the others (which
    // only a trigger needs). A box that ends before the current one begins leaves its list for good.
    reachTriggers_.clear();
    reachOthers_.clear();
    const auto meet = [&](std::vector<std::size_t>& reaching, std::size_t i) {
        const Entry& e = live_[i];
        for (std::size_t k = 0; k < reaching.size();) {
            const std::size_t j = reaching[k];
            if (live_[j].maxX < e.minX) {
                reaching[k] = reaching.back();
                reaching.pop_back();
                continue;
            }
            Test(live_[j], j, e, i);
            ++k;
        }
    };
    for (const auto& [minX, index] : keys_) {
        const std::size_t i = index;
        meet(reachTriggers_, i);
        if (live_[i].trigger) {
            meet(reachOthers_, i);
            reachTriggers_.push_back(i);
        } else {
            reachOthers_.push_back(i);
        }
    }
}

void PhysicsModule::FixedStep() {
    current_.clear();
    FindContacts();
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
