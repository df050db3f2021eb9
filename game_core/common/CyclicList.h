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
    explicit CyclicList(std::vector<T> elementsList) : _elemAll(std::move(elementsList)) {
        detail::RequireTwo(_elemAll.size());
        _elemLeft.reserve(_elemAll.size());
    }
    explicit CyclicList(std::span<const T> elementsList)
        : CyclicList(std::vector<T>(elementsList.begin(), elementsList.end())) {}
    CyclicList(std::initializer_list<T> elementsList) : CyclicList(std::vector<T>(elementsList)) {}

    T Get() {
        if (_elemLeft.empty()) _elemLeft.assign(_elemAll.begin(), _elemAll.end());
        T value = std::move(_elemLeft.back());
        _elemLeft.pop_back();
        return value;
    }
    // During a pass the added element is the very next one handed out.
    void Add(T element) {
        _elemAll.push_back(element);
        _elemLeft.push_back(std::move(element));
    }
    // Refused (to the log front) when the list holds 2 elements or fewer.
    void Remove(const T& element) { detail::Remove(_elemAll, _elemLeft, element); }
    int Count() const { return static_cast<int>(_elemAll.size()); }

private:
    std::vector<T> _elemAll;
    std::vector<T> _elemLeft;
};

}  // namespace Extensions
