#pragma once
// Hands out the elements of a fixed list from the last to the first, then starts again (the sorting
// layers given to arriving customers, so they stack in a fixed cycle).
#include <span>
#include <vector>

#include "game_core/common/RandomList.h"

namespace Extensions {

template <class T>
class CyclicList {
public:
    // Throws std::invalid_argument for fewer than 2 elements.
    explicit CyclicList(std::vector<T> elementsList) : contents_(std::move(elementsList)) {}
    explicit CyclicList(std::span<const T> elementsList)
        : CyclicList(std::vector<T>(elementsList.begin(), elementsList.end())) {}
    CyclicList(std::initializer_list<T> elementsList) : CyclicList(std::vector<T>(elementsList)) {}

    T Get() {
        auto& left = contents_._elemLeft;
        if (left.empty()) left.assign(contents_._elemAll.begin(), contents_._elemAll.end());
        T value = std::move(left.back());
        left.pop_back();
        return value;
    }
    // During a pass the added element is the very next one handed out.
    void Add(T element) { contents_.Add(std::move(element)); }
    // Refused (to the log front) when the list holds 2 elements or fewer.
    void Remove(const T& element) { contents_.Remove(element); }
    int Count() const { return contents_.Count(); }

private:
    detail::Contents<T> contents_;
};

}  // namespace Extensions
