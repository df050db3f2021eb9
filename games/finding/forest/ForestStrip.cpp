/*
 * Keeps an endless row of forest parts by moving them between the caller's pool and the placed
 * list. Init must run first, since the other steps use its pool pointer and callbacks.
 * CreateStartingForestParts then places up to two parts, and PartsMover swaps those that fell
 * behind the view for others at the right end.
 */
#include "games/finding/forest/ForestStrip.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr const char* kTag = "ForestFind";

const eng::SpriteRenderer* SpriteOf(const eng::GameObject& part) {
    return part.GetComponent<eng::SpriteRenderer>();
}

}  // namespace

// Keeps a pointer to the caller's vector, which must outlive this strip and stay where it is. Null
// entries are dropped, and room for the start part is reserved on top of the pool.
void ForestStrip::Init(std::vector<eng::Ref<eng::GameObject>>& pool, eng::GameObject* start, PartStep fill,
                       PartStep clear) {
    pool_ = &pool;
    start_ = start;
    fill_ = fill;
    clear_ = clear;
    std::erase_if(pool, [](const eng::Ref<eng::GameObject>& part) { return !part; });
    const std::size_t all = pool.size() + 1;
    pool.reserve(all);
    _currentActiveParts.reserve(all);
    candidates_.reserve(all);
    walk_.reserve(all);
}

float ForestStrip::Width(const eng::GameObject& part) {
    const eng::SpriteRenderer* sprite = SpriteOf(part);
    return sprite ? sprite->GetBounds().size.x : 0;
}

float ForestStrip::RightEdge(const eng::GameObject& part) {
    const eng::SpriteRenderer* sprite = SpriteOf(part);
    return sprite ? sprite->GetBounds().Max().x : part.transform().Position().x;
}

void ForestStrip::PlaceRightOf(eng::GameObject& part, const eng::GameObject& left) {
    const eng::Vector3 at = left.transform().Position();
    // Takes positions as sprite centres: a left part at x 10 and 8 wide with a new one 6 wide
    // gives 10 + 4 + 3 = 17, so their edges meet at 14.
    part.transform().SetPosition({at.x + Width(left) / 2 + Width(part) / 2, at.y, at.z});
}

void ForestStrip::CreateStartingForestParts(bool startIsPlaced) {
    eng::GameObject* start = start_.Get();
    if (!pool_ || !start) {
        eng::Log::Error("ForestFind: no start part or no pool; the forest stays empty", kTag);
        return;
    }
    eng::GameObject* first = nullptr;
    if (startIsPlaced) {
        first = start;
        // The start part may be listed in the pool too; left there, it could be drawn while
        // already standing in the row.
        std::erase_if(*pool_, [start](const eng::Ref<eng::GameObject>& p) { return p.Get() == start; });
    } else {
        first = GetRandomForestPart(nullptr);
        if (!first) return;
        first->SetActive(true);
        // Here the start part only serves as the left anchor and does not join the placed list.
        PlaceRightOf(*first, *start);
    }
    first->SetActive(true);
    _currentActiveParts.emplace_back(first);
    eng::GameObject* second = GetRandomForestPart(first);
    if (second) {
        second->SetActive(true);
        PlaceRightOf(*second, *first);
        _currentActiveParts.emplace_back(second);
    }
    fill_(*first);
    if (second) fill_(*second);
}

// The chosen part leaves the pool, so the caller must place it or it is lost to later draws.
eng::GameObject* ForestStrip::GetRandomForestPart(const eng::GameObject* previous) {
    candidates_.clear();
    for (const auto& part : *pool_)
        if (eng::GameObject* p = part.Get(); p && p != previous) candidates_.push_back(p);
    if (candidates_.empty()) {
        eng::Log::Error("ForestFind: the pool holds no other forest part to place", kTag);
        return nullptr;
    }
    eng::GameObject* chosen = candidates_[static_cast<std::size_t>(
        eng::Rng().RangeExclusive(0, static_cast<int>(candidates_.size())))];
    std::erase_if(*pool_, [chosen](const eng::Ref<eng::GameObject>& p) { return p.Get() == chosen; });
    return chosen;
}

eng::GameObject* ForestStrip::GetRightPart() const {
    eng::GameObject* right = nullptr;
    for (const auto& part : _currentActiveParts) {
        eng::GameObject* p = part.Get();
        if (p && (!right || p->transform().Position().x > right->transform().Position().x)) right = p;
    }
    return right;
}

int ForestStrip::PartsMover(float viewLeft, float margin) {
    // Recycling takes parts out of the placed list and puts new ones in: the walk goes over a copy
    // made before it, so no part is skipped or visited twice.
    walk_.clear();
    for (const auto& part : _currentActiveParts)
        if (eng::GameObject* p = part.Get()) walk_.push_back(p);
    int recycled = 0;
    for (eng::GameObject* part : walk_) {
        // With a right edge at 4 and a margin of 3, the part stays until the view's left edge
        // passes 7.
        if (viewLeft <= RightEdge(*part) + margin) continue;
        clear_(*part);
        std::erase_if(_currentActiveParts,
                      [part](const eng::Ref<eng::GameObject>& p) { return p.Get() == part; });
        pool_->emplace_back(part);
        part->SetActive(false);
        // Found before the new part joins the list, or that part could be picked as its own
        // neighbour.
        eng::GameObject* right = GetRightPart();
        eng::GameObject* next = GetRandomForestPart(part);
        // The old part is already back in the pool, so the row gets one shorter and the swap is
        // not counted.
        if (!next) continue;
        _currentActiveParts.emplace_back(next);
        next->SetActive(true);
        fill_(*next);
        if (right) PlaceRightOf(*next, *right);
        ++recycled;
        ++recycled_;
    }
    return recycled;
}
