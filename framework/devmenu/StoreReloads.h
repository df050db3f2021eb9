#pragma once
// Stores that keep stored settings in memory (the progress, the coins, the language, the ad kinds...)
// register how to read them again, so that deleting the stored settings takes effect at once instead
// of being undone by the next write of a value still held in memory.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quillo {

class StoreReloads {
public:
    using Id = std::uint64_t;

    // `reload` reads the store's values again from the stored settings. Returns the id to unregister.
    static Id Register(std::string name, std::function<void()> reload);
    static void Unregister(Id id);
    // Calls every reload in registration order; one that throws is logged with its name and the others
    // still run. Returns how many returned normally.
    static int ReloadAll();
    // Deletes every stored setting, writes the empty set to the disk, then reloads every store.
    static void DeleteAllStoredSettings();

    static void ResetForNewRun();

private:
    struct Entry {
        Id id;
        std::string name;
        std::function<void()> reload;
    };
    static inline std::vector<Entry> entries_;
    static inline Id nextId_ = 1;
};

}  // namespace Quillo
