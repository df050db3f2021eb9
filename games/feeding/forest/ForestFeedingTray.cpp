/*
 * Keeps one serving tray: its places, the items put on it and its return to the pool of trays. Two
 * records run side by side: a place counts as taken while its name contains the in-use mark, and
 * the items are a separate list. Adding or removing an item changes only that list; the marks are
 * cut here when the tray goes back to the pool. The controller is told through CallHelper when an
 * item is added, and gets the items back when the tray is cleared.
 */
#include "games/feeding/forest/ForestFeedingTray.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "games/feeding/forest/ForestController.h"
#include "game_core/common/NameMark.h"

namespace {
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The first object with the smallest world x (or the largest); null for none.
eng::GameObject* ExtremeByX(const std::vector<eng::Ref<eng::GameObject>>& objects, bool smallest) {
    eng::GameObject* best = nullptr;
    for (const auto& object : objects) {
        if (!object) continue;
        const float x = object->transform().Position().x;
        if (!best || (smallest ? x < best->transform().Position().x : x > best->transform().Position().x))
            best = object.Get();
    }
    return best;
}
}  // namespace

// Takes the places in child order, which is also the order in which free ones are offered. Without
// an "order_places" child the list stays empty, so the tray never reports a free place.
ForestFeedingTray::ForestFeedingTray(eng::GameObject* trayObject, eng::GameObject* allTraysPool,
                                     ForestController* controller)
    : _forestFeedingController(controller), _allTraysPool(allTraysPool), _trayObject(trayObject) {
    eng::GameObject* places = trayObject ? trayObject->FindChild("order_places") : nullptr;
    if (!places) {
        eng::Log::Error("tray \"" + (trayObject ? trayObject->Name() : std::string("?")) +
                            "\" has no \"order_places\"",
                        "ForestFeeding");
        return;
    }
    for (int i = 0; i < places->ChildCount(); ++i) _placesOnTray.emplace_back(places->Child(i));
}

bool ForestFeedingTray::FreePlacesIsAvaliableOnTray() const {
    return CheckFreePlaceOnTray() != nullptr;
}

eng::GameObject* ForestFeedingTray::CheckFreePlaceOnTray() const {
    for (const auto& place : _placesOnTray)
        if (place && !Contains(place->Name(), kEmployed)) return place.Get();
    return nullptr;
}

// Gives -1 for a place that isn't on this tray, so the result needs a check before it is used as
// an index.
int ForestFeedingTray::PlaceIndex(const eng::GameObject* place) const {
    for (std::size_t i = 0; i < _placesOnTray.size(); ++i)
        if (_placesOnTray[i].Get() == place) return static_cast<int>(i);
    return -1;
}

// The item is listed before CallHelper, so the controller already finds it there. Its parent, its
// position and the mark on its place are not touched.
void ForestFeedingTray::PutObjectOnTray(eng::GameObject* item) {
    _foodOnTray.emplace_back(item);
    if (_forestFeedingController) _forestFeedingController->CallHelper();
}

// Tells the kind of an item by part of its object's name, so the names have to contain "food" or
// "juice" for the two checks below. An entry whose object is gone is passed over.
bool ForestFeedingTray::IsOrderobjectOnTray(std::string_view text) const {
    return std::any_of(_foodOnTray.begin(), _foodOnTray.end(),
                       [&](const auto& item) { return item && Contains(item->Name(), text); });
}

bool ForestFeedingTray::IsFoodOnTray() const {
    return IsOrderobjectOnTray("food");
}

bool ForestFeedingTray::IsDrinkOnTray() const {
    return IsOrderobjectOnTray("juice");
}

// Being listed isn't enough, since an item can be on the list before it hangs under a place. With
// two places, one item gives false by count, and two items give false while either has a parent
// not named as a tray point.
bool ForestFeedingTray::IsAllOrderOnTray() const {
    if (_foodOnTray.size() < _placesOnTray.size()) return false;
    return std::all_of(_foodOnTray.begin(), _foodOnTray.end(), [](const auto& item) {
        const eng::GameObject* parent = item ? item->Parent() : nullptr;
        return parent && Contains(parent->Name(), "traypoint");
    });
}

bool ForestFeedingTray::Holds(const eng::GameObject* item) const {
    return item && std::any_of(_foodOnTray.begin(), _foodOnTray.end(),
                               [item](const auto& listed) { return listed.Get() == item; });
}

// Erases at most one entry and leaves the place's mark alone; an item not listed changes nothing.
void ForestFeedingTray::RemoveObject(const eng::GameObject* item) {
    auto it = std::find_if(_foodOnTray.begin(), _foodOnTray.end(),
                           [item](const auto& listed) { return listed.Get() == item; });
    if (it != _foodOnTray.end()) _foodOnTray.erase(it);
}

// Nearness is judged by side: with the customer at x -3 and the tray at 0, the item with the
// smallest x is returned. A customer at the tray's own x counts as being on the right.
eng::GameObject* ForestFeedingTray::GetClosetsOrdreObject(float customerX) const {
    eng::GameObject* tray = _trayObject.Get();
    if (_foodOnTray.empty() || !tray) return nullptr;
    return ExtremeByX(_foodOnTray, customerX < tray->transform().Position().x);
}

// Slides the farthest item to the place nearest the customer. With the customer on the left,
// places at -0.4 and 0.4 and one item at 0.4, that item moves to -0.4. Its parent stays the same.
void ForestFeedingTray::TakeFoodCloserOntray(float customerX) {
    eng::GameObject* tray = _trayObject.Get();
    if (_foodOnTray.empty() || !tray) return;
    const bool customerLeft = customerX < tray->transform().Position().x;
    eng::GameObject* near = ExtremeByX(_placesOnTray, customerLeft);
    eng::GameObject* far = ExtremeByX(_foodOnTray, !customerLeft);
    // A place is judged empty here by having no children, not by its name, which can still carry
    // the mark.
    if (!near || !far || near->ChildCount() > 0) return;
    eng::tween::Move(far->transform(), near->transform().Position(), 0.5f).SetLink(far);
}

void ForestFeedingTray::ClearPlaces() {
    // Only the suffix goes: the last nine characters of a place in use.
    for (const auto& place : _placesOnTray) {
        if (!place || !Contains(place->Name(), kEmployed)) continue;
        // "traypoint1_employed" has 19 characters, so the first 10 are kept. The length test stops
        // the unsigned subtraction from wrapping round.
        const std::size_t length = place->Name().size();
        Extensions::NameMark::KeepFirst(*place, length >= 9 ? length - 9 : 0);
    }
}

// Both ways bring the tray to the pool, free its places and return its items. The immediate one
// leaves the tray object active; the other switches it off at the end.
void ForestFeedingTray::MoveTrayToPool(bool clearImidiately) {
    eng::GameObject* tray = _trayObject.Get();
    eng::GameObject* stack = _allTraysPool.Get();
    if (!tray || !stack) return;
    const auto finish = [this] {
        if (eng::GameObject* t = _trayObject.Get())
            if (auto* sprite = t->GetComponent<eng::SpriteRenderer>()) sprite->sortingOrder = 105;
        ClearPlaces();
    };
    if (clearImidiately) {
        tray->transform().SetPosition(stack->transform().Position());
        finish();
        // The list may change under the returns, so each item is taken off before it goes.
        while (!_foodOnTray.empty()) {
            eng::GameObject* item = _foodOnTray.front().Get();
            _foodOnTray.erase(_foodOnTray.begin());
            if (item && _forestFeedingController) _forestFeedingController->SetOrderObjectToPool(item, true);
        }
        return;
    }
    // During this half second the places stay marked and the items stay listed; both are cleared
    // on arrival.
    eng::tween::Move(tray->transform(), stack->transform().Position(), 0.5f)
        .SetLink(tray)
        .OnComplete(eng::Delegate<>::Keyed(this, [this, finish] {
            finish();
            std::vector<eng::Ref<eng::GameObject>> items;
            // Swapped out first, so a change made to _foodOnTray during the returns can't disturb
            // the loop.
            items.swap(_foodOnTray);
            for (const auto& item : items)
                if (item && _forestFeedingController) _forestFeedingController->SetOrderObjectToPool(item.Get(), false);
            if (eng::GameObject* t = _trayObject.Get()) t->SetActive(false);
        }));
}

// Pulses the tray once. Join runs beside the step appended before it, so the glow fades in while
// the tray grows to 1.2 times its size, and then both reverse, one second in all. The scale read
// at the start is the one it returns to.
void ForestFeedingTray::TrayIlluminator() {
    eng::GameObject* tray = _trayObject.Get();
    eng::GameObject* glow = tray ? tray->FindChild("tray_illumination") : nullptr;
    auto* sprite = glow ? glow->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    const eng::Vector3 scale = tray->transform().LocalScale();
    eng::tween::NewSequence()
        .Append(eng::tween::SpriteFade(*sprite, 1, 0.5f))
        .Join(eng::tween::Scale(tray->transform(), scale * 1.2f, 0.5f))
        .Append(eng::tween::SpriteFade(*sprite, 0, 0.5f))
        .Join(eng::tween::Scale(tray->transform(), scale, 0.5f))
        .SetLink(tray);
}

// Shrinks the tray by a tenth for each unit of distance, in either direction: from 1 to 3 gives
// 0.8. The scale is set outright, not multiplied into the old one, and stays positive while the
// distance is below 10.
void ForestFeedingTray::TrayScaler(float startpos, float currentpos) {
    eng::GameObject* tray = _trayObject.Get();
    if (!tray) return;
    const float s = 1 - std::abs(startpos - currentpos) / 10;
    tray->transform().SetLocalScale({s, s, s});
}
