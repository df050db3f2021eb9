#pragma once
// The tray the child fills in the generic feeding scene, and one food on it. A tray wraps one pooled
// tray object; the controller starts it afresh each time it takes a tray object from its pool. Foods
// sit on the places under the tray's child "Positions" and leave it last-in, first-out.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace Feeding {

template <class EnumFood>
class BaseFeedingController;

template <class EnumFood>
struct Food {
    EnumFood ownEnum{};
    eng::Ref<eng::GameObject> ownTransform;  // a pooled copy, owned by its kind's pool
    eng::Tween _grow;                        // its growth onto the tray, completed when taken off
};

template <class EnumFood>
class Tray {
public:
    static constexpr float _foodSpeed = 45;  // local units per second of a food's growth onto its place
    static constexpr float _deltaScale = 6;  // a rise of this many units would shrink the tray to nothing
    static constexpr float _maxDelta = 4;    // above this rise the scale is left as it was

    // The places: every child of "Positions" for a five-plus child, its first child otherwise.
    Tray(BaseFeedingController<EnumFood>& controller, eng::GameObject& trayObject);
    // Wraps no tray object yet (until Restart), with room for `places` foods.
    Tray(BaseFeedingController<EnumFood>& controller, std::size_t places);
    // Wraps `trayObject` as a new tray would: its places, no food, its start pose and order now.
    void Restart(eng::GameObject& trayObject);
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // Puts the food on the last free place (the caller checks that one is free).
    void AddFood(EnumFood foodEnum, eng::GameObject& foodTransform);
    // The food put on last, moved into `nextParent`; none when the tray is empty.
    std::optional<Food<EnumFood>> GetFood(eng::Transform& nextParent);
    // Every food back to its kind's pool; all places free.
    void DropFood();

    eng::GameObject* OccupyPos();
    void FreePos(eng::GameObject* position);
    void ResetPos();
    // Seconds: the food's local distance from `point` over the food speed.
    float GetFlyTime(const eng::GameObject& food, eng::Vector3 point) const;
    // Lifting the tray toward the seats shrinks it; below its start it grows.
    void UpdateScale();

    bool IsFull() const { return _foodPosLeft.empty(); }
    bool IsEmpty() const { return _foodPosLeft.size() == _foodPosAll.size(); }
    int Count() const { return static_cast<int>(_foodPosAll.size() - _foodPosLeft.size()); }

    eng::GameObject* trayTransform() const { return _trayTransform.Get(); }
    eng::Vector3 trayStartPos() const { return _trayStartPos; }
    eng::Vector3 trayStartScale() const { return _trayStartScale; }
    const std::vector<Food<EnumFood>>& foodContaining() const { return _foodContaining; }
    int Places() const { return static_cast<int>(_foodPosAll.size()); }

private:
    eng::Ref<eng::GameObject> _trayTransform;
    eng::Vector3 _trayStartPos{};
    eng::Vector3 _trayStartScale{1, 1, 1};
    std::vector<eng::Ref<eng::GameObject>> _foodPosAll;
    std::vector<eng::Ref<eng::GameObject>> _foodPosLeft;
    BaseFeedingController<EnumFood>& _controller;
    std::vector<Food<EnumFood>> _foodContaining;
    int _trayStartOrder = 0;
};

}  // namespace Feeding
