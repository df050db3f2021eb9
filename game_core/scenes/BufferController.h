#pragma once
// The scene-to-scene buffer: a scene about to end puts values under fixed keys, and the next scene
// takes them while its components are created. The temporary table is emptied at the scene-loaded
// notice, which comes after the new scene's creation step and before its first frame; the main table
// keeps its values for the run.
//
// Values are shared: the reader gets the very object that was added. Each entry remembers its type,
// and a read as another type yields none (and an error in the log) instead of reading memory wrongly.
#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"

namespace eng {
struct SceneInfo;
enum class LoadSceneMode;
}  // namespace eng

enum class BufferKey : int {
    KEY_CIRCUS_SORTER_ORDER = 0,
    KEY_CIRCUS_SORTER_CUSTOMER = 1,
    KEY_LEVEL_FINISHED = 2,
    KEY_MONEY_GAINED = 3,
    KEY_CUSTOMERS_MAX = 4,
    KEY_FAIR_SORTER_CUSTOMER = 5,
    KEY_FAIR_SORTER_CUSTOMER_ORDER = 6,
    KEY_CUSTOMERS_SERVED = 7,
};

template <>
struct eng::EnumNames<BufferKey> {
    static const std::vector<std::pair<BufferKey, std::string_view>>& Get();
};

class BufferController {
public:
    template <class T>
    static void AddTemporaryData(BufferKey key, std::shared_ptr<T> value) {
        Add(_temporaryInfo, "temporary data", key, Entry{std::move(value), typeid(T)});
    }
    // A value given by value is held in a new shared object.
    template <class T>
    static void AddTemporaryData(BufferKey key, T value) {
        AddTemporaryData(key, std::make_shared<T>(std::move(value)));
    }
    // The shared value; none (with a warning to the log front) when the key is absent or holds none.
    // Reading does not remove the entry.
    template <class T>
    static std::shared_ptr<T> GetTemporaryDataByKey(BufferKey key) {
        return Typed<T>(Get(_temporaryInfo, "temporary data", key), key);
    }
    // Whether the entry was there.
    static bool RemoveTemporaryData(BufferKey key) { return Remove(_temporaryInfo, key); }

    template <class T>
    static void AddMainData(BufferKey key, std::shared_ptr<T> value) {
        Add(_mainInfo, "main data", key, Entry{std::move(value), typeid(T)});
    }
    template <class T>
    static void AddMainData(BufferKey key, T value) {
        AddMainData(key, std::make_shared<T>(std::move(value)));
    }
    template <class T>
    static std::shared_ptr<T> GetMainDataByKey(BufferKey key) {
        return Typed<T>(Get(_mainInfo, "main data", key), key);
    }
    static bool RemoveMainData(BufferKey key) { return Remove(_mainInfo, key); }

    // The engine's scene-loaded notice: empties the temporary table.
    static void OnSceneChangedHandler(const eng::SceneInfo& scene, eng::LoadSceneMode mode);

    // Both tables empty, as at the start of a run.
    static void ResetForNewRun();

private:
    struct Entry {
        std::shared_ptr<void> value;
        std::type_index type = typeid(void);
    };
    // One place per key, so that a value stored mid-game allocates nothing beyond itself.
    struct Slot {
        bool present = false;
        Entry entry;
    };
    static constexpr std::size_t kKeys = static_cast<std::size_t>(BufferKey::KEY_CUSTOMERS_SERVED) + 1;
    using Table = std::array<Slot, kKeys>;

    // The key's place; null (with an error) for a number that is no key.
    static Slot* SlotOf(Table& table, BufferKey key);
    static void Add(Table& table, const char* tableName, BufferKey key, Entry entry);
    static const Entry* Get(Table& table, const char* tableName, BufferKey key);
    static bool Remove(Table& table, BufferKey key);
    static void Clear(Table& table);
    static void ReportWrongType(BufferKey key, const std::type_index& stored, const std::type_info& asked);

    template <class T>
    static std::shared_ptr<T> Typed(const Entry* entry, BufferKey key) {
        if (!entry) return nullptr;
        if (entry->type != typeid(T)) {
            ReportWrongType(key, entry->type, typeid(T));
            return nullptr;
        }
        return std::static_pointer_cast<T>(entry->value);
    }

    static Table _temporaryInfo;
    static Table _mainInfo;
};
