#pragma once
// A random bag: every element once per pass in random order, a reshuffle when the pass is over, and
// never the value handed out last as the first of the next draw, so a child sees variety without an
// immediate repeat.
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "audio/core/Logger.h"
#include "engine/Engine.h"
#include "game_core/common/Extensions.h"

namespace Extensions {

namespace detail {
// What the bag treats as handed out before its first draw: the element type's default value, except
// for texts, whose default is no text at all (so an empty name is not skipped on the first draw).
template <class T>
std::optional<T> InitialLast() {
    if constexpr (std::is_same_v<T, std::string>)
        return std::nullopt;
    else
        return T{};
}

// One draw (shared with RangeI): refill and shuffle when empty, pick at random, step once past the
// last value, take the element out. `left` keeps its capacity, so a steady game draws without
// allocating.
template <class T>
T Draw(const std::vector<T>& all, std::vector<T>& left, std::optional<T>& last) {
    if (left.empty()) {
        left.assign(all.begin(), all.end());
        Extensions::Shuffle(left);
    }
    const int n = static_cast<int>(left.size());
    int i = eng::Rng().RangeExclusive(0, n);
    if (last && left[static_cast<std::size_t>(i)] == *last) i = (i + 1) % n;
    T value = left[static_cast<std::size_t>(i)];
    left.erase(left.begin() + i);
    last = value;
    return value;
}

// The contents both bags share: the whole list and what is left of the current pass.
template <class T>
struct Contents {
    // Throws std::invalid_argument for fewer than 2 elements.
    explicit Contents(std::vector<T> elements) : _elemAll(std::move(elements)) {
        if (_elemAll.size() < 2) throw std::invalid_argument("Received list contains one or none elements.");
        _elemLeft.reserve(_elemAll.size());
    }
    // Joins the current pass as well.
    void Add(T element) {
        _elemAll.push_back(element);
        _elemLeft.push_back(std::move(element));
    }
    // Refuses to shrink below two elements; otherwise removes the first equal element of each list.
    void Remove(const T& element) {
        if (_elemAll.size() <= 2) {
            Logger::Error("Can't remove an element because list will contain one item or none.");
            return;
        }
        for (auto* list : {&_elemAll, &_elemLeft})
            for (auto it = list->begin(); it != list->end(); ++it)
                if (*it == element) {
                    list->erase(it);
                    break;
                }
    }
    int Count() const { return static_cast<int>(_elemAll.size()); }

    std::vector<T> _elemAll;
    std::vector<T> _elemLeft;
};
}  // namespace detail

// Elements are compared with T's own equality (identity for object handles).
template <class T>
class RandomList {
public:
    // Throws std::invalid_argument for fewer than 2 elements.
    explicit RandomList(std::vector<T> elementsList) : contents_(std::move(elementsList)) {}
    explicit RandomList(std::span<const T> elementsList)
        : RandomList(std::vector<T>(elementsList.begin(), elementsList.end())) {}
    RandomList(std::initializer_list<T> elementsList) : RandomList(std::vector<T>(elementsList)) {}

    T Get() { return detail::Draw(contents_._elemAll, contents_._elemLeft, _lastRandomGot); }
    // Joins the current pass as well, so it can still come up in it.
    void Add(T element) { contents_.Add(std::move(element)); }
    // Refused (to the log front) when the bag holds 2 elements or fewer.
    void Remove(const T& element) { contents_.Remove(element); }
    // The whole bag, not what is left of the pass.
    int Count() const { return contents_.Count(); }
    // Starts again as a new bag of the same elements would (no pass under way, nothing handed out
    // last), keeping its room: a game that begins a fresh bag per visit allocates nothing.
    void Reset() {
        contents_._elemLeft.clear();
        _lastRandomGot = detail::InitialLast<T>();
    }

private:
    detail::Contents<T> contents_;
    std::optional<T> _lastRandomGot = detail::InitialLast<T>();
};

}  // namespace Extensions
