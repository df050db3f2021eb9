#pragma once
// Every live instance of an engine component type, in construction order. The engine walks these
// lists for queries and drawing instead of the scene tree; entries leave in the destructor, so a
// listed pointer is never stale. Main thread only; walkers that call game code copy handles first.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng::detail {

template <class T>
class Instances {
public:
    static std::vector<T*>& All() {
        static std::vector<T*> list;
        return list;
    }
    // Changes each time an instance comes or goes: a copy of the list taken at one version holds
    // only live pointers while the version is the same.
    static std::uint64_t& Version() {
        static std::uint64_t version = 0;
        return version;
    }
    static void Add(T* item) {
        All().push_back(item);
        ++Version();
    }
    static void Remove(T* item) {
        auto& list = All();
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
        ++Version();
    }
};

}  // namespace eng::detail
