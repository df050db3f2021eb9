#pragma once
// A static scratch table from a text key to a value of any type, for the run only.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Quillo {

class BufferManager {
public:
    template <class T>
    static void SetVar(std::string_view key, T value) {
        if (!buffer_) buffer_ = std::make_unique<std::map<std::string, std::any, std::less<>>>();
        (*buffer_)[std::string(key)] = std::any(std::move(value));
    }
    // The stored value when it is a T, else `defVar`.
    template <class T>
    static T GetVar(std::string_view key, T defVar = T{}) {
        if (!buffer_) return defVar;
        auto it = buffer_->find(key);
        if (it == buffer_->end()) return defVar;
        if (const T* v = std::any_cast<T>(&it->second)) return *v;
        return defVar;
    }
    // The table is dropped when it becomes empty.
    static void RemoveVar(std::string_view key) {
        if (!buffer_) return;
        if (auto it = buffer_->find(key); it != buffer_->end()) buffer_->erase(it);
        if (buffer_->empty()) buffer_.reset();
    }
    static bool HasTable() { return buffer_ != nullptr; }
    static void ResetForNewRun() { buffer_.reset(); }

private:
    static inline std::unique_ptr<std::map<std::string, std::any, std::less<>>> buffer_;
};

}  // namespace Quillo
