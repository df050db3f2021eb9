#pragma once
// The games' toolbox of stateless helpers: random picks and shuffles, list conversions, sorting-order
// shifts and fades over object trees, searches by part of a name, hex colours, clip lengths, the
// safe stop of a tween and a ballistic throw. Lists and routines returned belong to the caller.
#include <functional>
#include <optional>
#include <span>
#include <stack>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
}

namespace Extensions {

class Extensions {
public:
    // Lists and random picks (the engine's seeded random source).
    template <class T>
    static std::vector<T> ToList(std::span<const T> array) {
        return std::vector<T>(array.begin(), array.end());
    }
    template <class T, std::size_t N>
    static std::vector<T> ToList(const T (&array)[N]) {
        return std::vector<T>(std::begin(array), std::end(array));
    }
    // count - 1 down to 0; empty for a count of 0 or less.
    static std::vector<int> ToListOfIntegers(int count);
    // Takes out the element at a uniform random index; std::out_of_range "List is empty." on an empty list.
    template <class T>
    static T EraseRandomGot(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("List is empty.");
        const auto i = static_cast<std::size_t>(eng::Rng().RangeExclusive(0, static_cast<int>(list.size())));
        T value = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return value;
    }
    // Every order equally likely: position by position, a randomly chosen one of the elements not yet
    // placed moves there. In place, so a bag refill allocates nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int k = 0; k + 1 < n; ++k) {
            const int j = eng::Rng().RangeExclusive(k, n);
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(j)]);
        }
    }
    // The last element, taken out; T's default value for an empty list.
    template <class T>
    static T GetLastAndRemove(std::vector<T>& list) {
        if (list.empty()) return T{};
        T value = std::move(list.back());
        list.pop_back();
        return value;
    }
    // Enumerations with a member table (eng::EnumNames).
    template <class E>
    static E GetRandomEnum() {
        const auto& members = eng::EnumNames<E>::Get();
        return members[static_cast<std::size_t>(
                           eng::Rng().RangeExclusive(0, static_cast<int>(members.size())))]
            .first;
    }
    template <class E>
    static int GetEnumSize() {
        return static_cast<int>(eng::EnumNames<E>::Get().size());
    }
    template <class E>
    static int GetEnumSize(E) {
        return GetEnumSize<E>();
    }
    // An index `deltaIndexes` steps from `indexOrigin`, wrapping both ways; for an origin in [0, n) the
    // result is in [0, n). An empty list has no index: -1, logged.
    template <class T>
    static int GetCyclicIndexByDelta(const std::vector<T>& list, int indexOrigin, int deltaIndexes) {
        return CyclicIndex(static_cast<int>(list.size()), indexOrigin, deltaIndexes);
    }
    static int CyclicIndex(int count, int indexOrigin, int deltaIndexes);

    // Trees of scene objects; children in child order.
    static std::vector<eng::Transform*> ChildrenToList(const eng::Transform& parent);
    // Below the node (not the node itself): each child's component lies above all of its descendants'.
    template <class T>
    static void GetComponentsInChildrenRecursively(const eng::Transform& node, std::stack<T*>& stack) {
        for (int i = 0; i < node.ChildCount(); ++i) {
            const eng::Transform* child = node.GetChild(i);
            T* own = child->gameObject().GetComponent<T>();
            GetComponentsInChildrenRecursively(*child, stack);
            if (own) stack.push(own);
        }
    }
    // Adds `value` to the sorting order of every sprite in the tree, the node's own included.
    static void ChangeOrderRecursively(eng::Transform& node, int value);
    // The same, skipping the direct children in `ignoreList` with their subtrees (deeper nodes in the
    // list still change; the node's own sprite always does).
    static void ChangeOrderRecursively(eng::Transform& node, int value,
                                       const std::vector<eng::Transform*>& ignoreList);
    static void ChangeOrder(eng::Transform& node, int changeDelta) {
        ChangeOrderRecursively(node, changeDelta);
    }
    // Below the node: the first direct child whose name contains the text (byte for byte), else the
    // same search below each child from the last to the first. None when nothing matches.
    static eng::Transform* FindByNamePartInChildren(const eng::Transform& node,
                                                    std::string_view nameContains);
    // The same with each child's name lower-cased (by character); the search text is used as given.
    static eng::Transform* FindByNamePartToLowerInChildren(const eng::Transform& node,
                                                           std::string_view nameContainsToLower);
    // Fades the alpha of every sprite in the tree (set first to `startValue` when given). Returns a
    // scaled delay tween of `duration` that does nothing itself, to hang what follows on.
    static eng::Tween FadeRecursively(eng::Transform& node, float endValue, float duration,
                                      std::optional<float> startValue = std::nullopt);
    // Children first (with `active` true); a node with a sprite fades, then gets its alpha back and
    // is set active or inactive as `active` says. Nodes without a sprite stay as they are.
    static void FadeToActiveRecursively(eng::Transform& node, float endValue, float duration, bool active);

    // Stops the tween only while it is alive and playing (a paused or finished one is left alone);
    // `complete` jumps to its end first, so its completion runs.
    static void KillIfPlaying(const eng::TweenHandle& tween, bool complete = false);
    // Seconds of the first clip of the animator's controller with exactly that name; 0 when none.
    static float GetCurrentClipLength(const eng::Animator* animator, std::string_view clipName);
    // "#RRGGBB", "0xRRGGBB", "RRGGBB" or with a fourth byte of alpha; std::invalid_argument when the
    // cleaned text is shorter than six characters or holds a character that is no hex digit.
    static eng::Color HexToColor(std::string_view hex);
    // Six upper-case hex digits, red, green, blue; the alpha is left out.
    static std::string ColorToHex(eng::Color32 color);
    static std::string ToHex(eng::Color32 color) { return ColorToHex(color); }

    // Moves the node on an arc to the target, a step per frame, then calls `nextAction`. A flight time
    // that is not a positive finite number (a target lower than the start, or straight above it)
    // calls `nextAction` at the first step without moving. The caller runs it on one of its own
    // components; it ends early, without calling, when the node is destroyed.
    static eng::Co ProjectileMotion(eng::Transform& node, eng::Vector2 target, eng::Vector2 offset,
                                    bool changeScale, std::function<void()> nextAction);
};

}  // namespace Extensions
