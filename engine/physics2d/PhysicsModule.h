#pragma once
// The physics step (in the frame's fixed steps, none while the time scale is 0): trigger overlaps.
// Each step, every pair of counted colliders on different objects, at least one a trigger, that
// overlaps now and did not at the previous step tells both objects' components OnTriggerEnter2D
// with the other collider; a pair that stops overlapping (or stops counting) tells OnTriggerExit2D.
// Colliders moved by tweens count; no bodies are needed.
#include <vector>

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
    void Notify(const Pair& pair, bool enter);

    std::vector<Collider2D*> live_;
    std::vector<Pair> current_, previous_, entered_, exited_;
    std::vector<Handle> targets_;
};

}  // namespace eng
