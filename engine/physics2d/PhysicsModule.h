#pragma once
// The physics step (in the frame's fixed steps, none while the time scale is 0): trigger overlaps.
// Each step, every pair of counted colliders on different objects, at least one a trigger, that
// overlaps now and did not at the previous step tells both objects' components OnTriggerEnter2D
// with the other collider; a pair that stops overlapping (or stops counting) tells OnTriggerExit2D.
// Colliders moved by tweens count; no bodies are needed.
//
// Only pairs whose world boxes meet are tested shape against shape: a few triggers each look at every
// box; many are swept along x in the order the boxes begin, each box meeting the triggers (and a
// trigger every box) that still reach it. What is found is sorted, so notices keep their order whatever the sweep's.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics2d/detail/Shape2D.h"

#include "engine/Engine.h"
#include "engine/core/Object.h"

namespace eng {

class Collider2D;

class PhysicsModule : public FrameModule {
public:
    void FixedStep() override;
    void Shutdown() override { previous_.clear(); }
    // Pairs overlapping at the last step (tests).
    std::size_t ContactCount() const { return previous_.size(); }

private:
    struct Pair {
        Handle a, b;  // a < b
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    // A counted collider this step: its world shape and the box around it.
    struct Entry {
        Collider2D* collider = nullptr;
        const void* object = nullptr;  // its game object (pairs on one object do not count)
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool trigger = false;
    };
    void Notify(const Pair& pair, bool enter);
    void FindContacts();
    // Room for twice `colliders` (at least kMinRoom) in every list a step fills, so that colliders a
    // game wakes in play find it: the first step of a scene makes it, later ones only when the
    // colliders outgrow it.
    void MakeRoom(std::size_t colliders);
    static constexpr std::size_t kMinRoom = 256;
    static constexpr std::size_t kPolygonRoom = 8;  // points kept per shape (a box has 4)
    void Test(const Entry& a, std::size_t ia, const Entry& b, std::size_t ib);

    std::vector<Entry> live_;
    std::vector<detail::Shape2D> shapes_;  // by entry; kept between steps with their capacity
    std::vector<std::size_t> order_, triggers_, reachTriggers_, reachOthers_;
    std::vector<std::pair<float, std::uint32_t>> keys_;  // box starts along x, entry index
    std::vector<Pair> current_, previous_, entered_, exited_;
    std::vector<Handle> targets_;
};

}  // namespace eng
