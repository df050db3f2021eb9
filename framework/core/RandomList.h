#pragma once
// A list that hands out its elements cyclically in a shuffled order. A change of the element count by
// one keeps the order; a larger change shuffles again at the next draw.
#include <cstdlib>
#include <vector>

#include "framework/core/Utils.h"

namespace Quillo::Utility {

template <class T>
class RandomList : public std::vector<T> {
public:
    RandomList() = default;
    explicit RandomList(std::size_t capacity) { this->reserve(capacity); }
    RandomList(std::initializer_list<T> items) : std::vector<T>(items) {}
    template <class C>
    static RandomList From(const C& collection) {
        RandomList r;
        r.assign(std::begin(collection), std::end(collection));
        return r;
    }

    // The next element; the default of T for an empty list. After a shuffle the elements come out
    // beginning with the second.
    T Get() {
        if (this->empty()) return T{};
        const int count = static_cast<int>(this->size());
        if (std::abs(count - last_shuffled) > 1) {
            Utils::ShuffleThis(static_cast<std::vector<T>&>(*this));
            last_shuffled = count;
            index_ = 0;
        }
        index_ = (index_ + 1) % count;
        return (*this)[static_cast<std::size_t>(index_)];
    }
    void ForceShuffle() { last_shuffled = -3; }
    int index() const { return index_; }
    void index(int value) { index_ = value; }

    int last_shuffled = -3;  // the element count at the last shuffle; -3 asks for one at the next draw

private:
    int index_ = 0;
};

}  // namespace Quillo::Utility
