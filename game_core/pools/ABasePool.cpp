/*
 * Lends out the pool's child objects and takes them back, without creating or destroying any.
 * InitAwake must run first: it puts each child that is a pool element on the waiting list. HandOut
 * moves an element to the active list, and BackObjectToPool moves it back to the end of the
 * waiting one. Showing or hiding an element is left to the caller.
 */
#include "game_core/pools/ABasePool.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pastelle::Common {

namespace {

// The interface knows nothing of scene objects, so the name is reached by a cast across to the
// component; null when the element is none.
const std::string* ElementName(IPoolElement* element) {
    auto* component = dynamic_cast<eng::Component*>(element);
    return component ? &component->gameObject().Name() : nullptr;
}

}  // namespace

void ABasePool::InitAwake() {
    // Both lists start empty, so a further call rebuilds the pool from the children instead of
    // listing them twice.
    _objectsPool.clear();
    _objectsActive.clear();
    eng::GameObject& self = gameObject();
    // Room for every element in either list, so handing out and taking back never grows them in play.
    const auto room = static_cast<std::size_t>(self.ChildCount());
    _objectsPool.reserve(room);
    _objectsActive.reserve(room);
    for (int i = 0; i < self.ChildCount(); ++i) {
        eng::GameObject* child = self.Child(i);
        IPoolElement* element = child ? child->GetComponent<IPoolElement>() : nullptr;
        if (!element) {
            eng::Log::Error("Pool '" + self.Name() + "': child '" + (child ? child->Name() : std::string()) +
                            "' is no pool element");
            continue;
        }
        _objectsPool.push_back(element);
    }
}

IPoolElement* ABasePool::HandOut(std::size_t index) {
    IPoolElement* element = _objectsPool[index];
    // Later elements move up by one: after index 1 of A, B, C is handed out, C is at index 1.
    // Indices kept from before are stale.
    _objectsPool.erase(_objectsPool.begin() + static_cast<std::ptrdiff_t>(index));
    _objectsActive.push_back(element);
    return element;
}

IPoolElement* ABasePool::GetObjectFromPool() {
    // Checked before the draw: an empty list has no index to draw.
    if (_objectsPool.empty()) return nullptr;
    // With three waiting, the draw gives 0 or 1. Since elements return at the end, the latest one
    // back is not drawn again at once.
    const int count = static_cast<int>(_objectsPool.size());
    // The upper end is excluded, so the last waiting element waits while others do.
    const int index = eng::Rng().RangeExclusive(0, count - 1);
    return HandOut(static_cast<std::size_t>(index));
}

IPoolElement* ABasePool::GetCharFromPool(int num) {
    if (_objectsPool.empty()) return nullptr;
    if (num < 0 || num >= static_cast<int>(_objectsPool.size())) {
        eng::Log::Error("Pool '" + gameObject().Name() + "': no waiting element at " + std::to_string(num));
        return nullptr;
    }
    return HandOut(static_cast<std::size_t>(num));
}

void ABasePool::FindAndDeleteItem(std::string_view name) {
    for (auto it = _objectsPool.rbegin(); it != _objectsPool.rend(); ++it) {
        const std::string* elementName = ElementName(*it);
        if (elementName && *elementName == name) {
            // A reverse iterator's base lies one past its element, hence the step: for a match at
            // index 2, this erases index 2.
            _objectsPool.erase(std::next(it).base());
            return;
        }
    }
}

void ABasePool::BackObjectToPool(IPoolElement* element) {
    if (!element) return;
    // Taken off the active list first, so that the element is never on both. The waiting list is
    // not searched, so return an element once per hand-out.
    RemoveClientFromPoll(element);
    _objectsPool.push_back(element);
}

void ABasePool::RemoveClientFromPoll(IPoolElement* client) {
    auto it = std::find(_objectsActive.begin(), _objectsActive.end(), client);
    // An element that is not handed out is ignored.
    if (it != _objectsActive.end()) _objectsActive.erase(it);
}

}  // namespace Pastelle::Common
