#pragma once
// Every live instance of an engine component type, in construction order. The engine walks these
// lists for queries and drawing instead of the scene tree; entries leave in the destructor, so a
// listed pointer is never stale. Main thread only; walkers that call game code copy handles first.
#include <algorithm>
#include <vector>

namespace eng::detail {

template <class T>
class Instances {
public:
    static std::vector<T*>& All() {
        static std::vector<T*> list;
        return list;
    }
    static void Add(T* item) { All().push_back(item); }
    static void Remove(T* item) {
        auto& list = All();
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace eng::detail
