/*
 * Keeps foods on a fixed set of places as a stack. AddFood takes a free place and parents the food
 * there, GetFood hands back the food added last and frees its place, and DropFood returns every
 * food to the controller. _foodPosAll holds all places, _foodPosLeft the ones still free, and
 * _foodContaining the foods in order of arrival. Restart has to run with a tray object before
 * foods are added, since it is what fills the places.
 */
#pragma once
// The tray's template definitions; included at the end of BaseFeedingController.h.
#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game_core/progress/AgeController.h"

namespace Feeding {

template <class E>
Tray<E>::Tray(BaseFeedingController<E>& controller, eng::GameObject& trayObject) : _controller(controller) {
    Restart(trayObject);
}

template <class E>
Tray<E>::Tray(BaseFeedingController<E>& controller, std::size_t places) : _controller(controller) {
    // Only reserves room. The tray has no places until Restart runs, so an AddFood before that
    // counts as a full tray.
    _foodPosAll.reserve(places);
    _foodPosLeft.reserve(places);
    _foodContaining.reserve(places);
}

template <class E>
void Tray<E>::Restart(eng::GameObject& trayObject) {
    _trayTransform = &trayObject;
    _trayStartOrder = 0;
    if (auto* sprite = trayObject.GetComponent<eng::SpriteRenderer>()) _trayStartOrder = sprite->SortingOrder();
    _foodPosAll.clear();
    if (eng::GameObject* positions = trayObject.FindChild("Positions")) {
        // When the age check fails, the tray has one place at most: with three children under
        // "Positions" it gets 1 place instead of 3. The min keeps an empty "Positions" at zero.
        const int n = AgeController::IsAge(Age::AGE_FIVE_PLUS) ? positions->ChildCount()
                                                               : std::min(1, positions->ChildCount());
        for (int i = 0; i < n; ++i) _foodPosAll.emplace_back(positions->Child(i));
    }
    if (_foodPosAll.empty())
        eng::Log::Error("the tray '" + trayObject.Name() + "' has no places under \"Positions\"", "Feeding");
    _foodPosLeft.assign(_foodPosAll.begin(), _foodPosAll.end());
    _foodContaining.clear();
    _foodContaining.reserve(_foodPosAll.size());
    // The baseline UpdateScale measures from. A Restart while the tray is raised or rescaled makes
    // that pose the new baseline.
    _trayStartPos = trayObject.transform().Position();
    _trayStartScale = trayObject.transform().LocalScale();
}

template <class E>
void Tray<E>::AddFood(E foodEnum, eng::GameObject& foodTransform) {
    AudioPlayer::Instance()->Play("Zvyk zaleta", 0, 1, false);
    eng::GameObject* place = OccupyPos();
    if (!place) {
        eng::Log::Error("a food was put on a full tray", "Feeding");
        _controller.ReturnFood(foodEnum, &foodTransform);
        return;
    }
    eng::Transform& food = foodTransform.transform();
    // Read before the reparenting, so the growth to four times this value is based on the scale
    // under the old parent.
    const eng::Vector3 scale = food.LocalScale();
    food.SetParent(&place->transform(), true);
    // Must come after SetParent and before the local position is zeroed: only here is the local
    // position the distance to the place. At a distance of 3 and a speed of 6 the growth lasts 0.5
    // seconds.
    const float t = GetFlyTime(foodTransform, {});
    Food<E> item{foodEnum, eng::Ref<eng::GameObject>(&foodTransform), {}};
    item._grow = eng::tween::Scale(food, scale * 4.0f, t).SetEase(eng::Ease::Linear);
    _controller.Keep(item._grow);
    if (auto* sprite = foodTransform.GetComponent<eng::SpriteRenderer>()) sprite->SetSortingOrder(_trayStartOrder + 1);
    food.SetLocalPosition({0, 0, 0});
    // Stored last, so the kept item already carries the growth tween that GetFood and DropFood
    // kill.
    _foodContaining.push_back(item);
}

template <class E>
std::optional<Food<E>> Tray<E>::GetFood(eng::Transform& nextParent) {
    if (_foodContaining.empty()) return std::nullopt;
    Food<E> item = _foodContaining.back();
    _foodContaining.pop_back();
    eng::GameObject* food = item.ownTransform.Get();
    // Callers must be ready for an item whose object no longer exists.
    if (!food) return item;
    // The parent is the only record of which place the food holds, so the place is freed before
    // the food moves to its next parent.
    if (eng::GameObject* place = food->Parent()) FreePos(place);
    // A growth still running would go on writing the scale over the fixed 0.8 set below.
    item._grow.Kill(true);
    food->transform().SetParent(&nextParent, false);
    food->transform().SetLocalPosition({0, 0, 0});
    food->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    food->transform().SetEulerAngles({0, 0, -115});
    return item;
}

template <class E>
void Tray<E>::DropFood() {
    for (Food<E>& item : _foodContaining) {
        item._grow.Kill(false);
        _controller.ReturnFood(item.ownEnum, item.ownTransform.Get());
    }
    _foodContaining.clear();
    // All foods are gone, so every place becomes free at once, without a FreePos for each.
    ResetPos();
}

template <class E>
eng::GameObject* Tray<E>::OccupyPos() {
    if (_foodPosLeft.empty()) return nullptr;
    eng::GameObject* place = _foodPosLeft.back().Get();
    _foodPosLeft.pop_back();
    return place;
}

template <class E>
void Tray<E>::FreePos(eng::GameObject* position) {
    const bool ours = std::any_of(_foodPosAll.begin(), _foodPosAll.end(),
                                  [&](const eng::Ref<eng::GameObject>& p) { return p.Get() == position; });
    const bool free = std::any_of(_foodPosLeft.begin(), _foodPosLeft.end(),
                                  [&](const eng::Ref<eng::GameObject>& p) { return p.Get() == position; });
    // A parent that is not one of the tray's places, or a place already free, is ignored.
    // Otherwise two foods could be given the same place.
    if (ours && !free) _foodPosLeft.emplace_back(position);
}

template <class E>
void Tray<E>::ResetPos() {
    _foodPosLeft = _foodPosAll;
}

template <class E>
float Tray<E>::GetFlyTime(const eng::GameObject& food, eng::Vector3 point) const {
    return (food.transform().LocalPosition() - point).Length() / _foodSpeed;
}

template <class E>
void Tray<E>::UpdateScale() {
    eng::GameObject* tray = _trayTransform.Get();
    if (!tray) return;
    const float rise = tray->transform().Position().y - _trayStartPos.y;
    // With a _deltaScale of 10, a rise of 2 gives 0.8 of the starting scale and no rise gives
    // exactly the starting scale. From _maxDelta upwards the tray keeps the last scale it was
    // given.
    if (rise < _maxDelta) tray->transform().SetLocalScale(_trayStartScale * (1 - rise / _deltaScale));
}

}  // namespace Feeding
