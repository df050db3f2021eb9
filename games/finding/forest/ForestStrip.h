#pragma once
// The endless forest shared by the forest's finding controllers: a pool of parts (hidden) and the
// parts placed now (shown, filled), edge to edge to the right. A part's width is the horizontal size
// of its own sprite's bounds and its position is the centre of that sprite. A part that has scrolled
// far enough out of the view on the left is cleared, returned to the pool, and another part from the
// pool (never the one just returned) is filled and placed right of the rightmost.
//
// Nothing is created or freed during play: the lists keep their capacity, so a recycling frame
// allocates nothing.
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class ForestStrip {
public:
    using PartStep = void (*)(eng::GameObject& part);

    // `pool`: the scene's list of parts not placed (held by the caller for the scene's life).
    // `fill` and `clear` fill and empty a part.
    void Init(std::vector<eng::Ref<eng::GameObject>>& pool, eng::GameObject* start, PartStep fill,
              PartStep clear);
    // The first two parts. `startIsPlaced`: the start part is the first placed part and is recycled
    // like the others; otherwise the first is drawn from the pool and placed right of the start part,
    // which stays where it is for good.
    void CreateStartingForestParts(bool startIsPlaced);
    // One part of the pool other than `previous`, drawn uniformly and taken out of the pool; null
    // (with an error) when the pool holds no other part.
    eng::GameObject* GetRandomForestPart(const eng::GameObject* previous);
    // The first placed part with the greatest x.
    eng::GameObject* GetRightPart() const;
    // Recycles, in list order, each placed part whose right edge lies more than `margin` world units
    // left of `viewLeft`. Returns how many were recycled.
    int PartsMover(float viewLeft, float margin);

    const std::vector<eng::Ref<eng::GameObject>>& currentActiveParts() const { return _currentActiveParts; }
    const std::vector<eng::Ref<eng::GameObject>>& pool() const { return *pool_; }
    int recycledCount() const { return recycled_; }

    // World units, from the part's own sprite (0 without one).
    static float Width(const eng::GameObject& part);
    static float RightEdge(const eng::GameObject& part);

private:
    void PlaceRightOf(eng::GameObject& part, const eng::GameObject& left);

    std::vector<eng::Ref<eng::GameObject>>* pool_ = nullptr;
    eng::Ref<eng::GameObject> start_;
    PartStep fill_ = nullptr;
    PartStep clear_ = nullptr;
    std::vector<eng::Ref<eng::GameObject>> _currentActiveParts;
    // Scratch lists, sized once: the draw's candidates and the walk's copy of the placed parts.
    std::vector<eng::GameObject*> candidates_;
    std::vector<eng::GameObject*> walk_;
    int recycled_ = 0;
};
