/*
 * Holds two fixed tables of type-erased shared values, one place per key, which the typed
 * templates of the class fill and read. An add pairs the value with its type and passes through
 * Add and SlotOf; a read passes through Get, and the stored type is then compared before the cast
 * back. The first value under a key stays until it is removed or its table is cleared.
 */
#include "game_core/scenes/BufferController.h"

#include <string>

#include "audio/core/Logger.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game_core/common/MemberName.h"

const std::vector<std::pair<BufferKey, std::string_view>>& eng::EnumNames<BufferKey>::Get() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::pair<BufferKey, std::string_view>> names{
        {BufferKey::KEY_CIRCUS_SORTER_ORDER, "KEY_CIRCUS_SORTER_ORDER"},
        {BufferKey::KEY_CIRCUS_SORTER_CUSTOMER, "KEY_CIRCUS_SORTER_CUSTOMER"},
        {BufferKey::KEY_LEVEL_FINISHED, "KEY_LEVEL_FINISHED"},
        {BufferKey::KEY_MONEY_GAINED, "KEY_MONEY_GAINED"},
        {BufferKey::KEY_CUSTOMERS_MAX, "KEY_CUSTOMERS_MAX"},
        {BufferKey::KEY_FAIR_SORTER_CUSTOMER, "KEY_FAIR_SORTER_CUSTOMER"},
        {BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER, "KEY_FAIR_SORTER_CUSTOMER_ORDER"},
        {BufferKey::KEY_CUSTOMERS_SERVED, "KEY_CUSTOMERS_SERVED"}};
    return names;
}

BufferController::Table BufferController::_temporaryInfo;
BufferController::Table BufferController::_mainInfo;

namespace {
// Names a key for the log. An empty lookup result falls back to the number, so the message still
// tells which value was passed.
std::string KeyName(BufferKey key) {
    const std::string_view name = Extensions::MemberName(key);
    return name.empty() ? std::to_string(static_cast<int>(key)) : std::string(name);
}
}  // namespace

BufferController::Slot* BufferController::SlotOf(Table& table, BufferKey key) {
    const auto index = static_cast<std::size_t>(static_cast<int>(key));
    // With eight keys, 0 to 7 pass and 8 is refused. The sign is tested on the int, because -1 has
    // already become a huge number in index.
    if (static_cast<int>(key) < 0 || index >= table.size()) {
        eng::Log::Error("BufferController: " + std::to_string(static_cast<int>(key)) + " is no key");
        return nullptr;
    }
    return &table[index];
}

void BufferController::Add(Table& table, const char* tableName, BufferKey key, Entry entry) {
    Slot* slot = SlotOf(table, key);
    if (!slot) return;
    // The first value wins: to replace one, remove the key and then add again.
    if (slot->present) {
        Logger::Warning("Key [" + KeyName(key) + "] already exists in " + tableName + " of BufferController");
        return;
    }
    slot->present = true;
    slot->entry = std::move(entry);
}

const BufferController::Entry* BufferController::Get(Table& table, const char* tableName, BufferKey key) {
    Slot* slot = SlotOf(table, key);
    // An entry added with a null pointer reads as absent here, yet it still occupies its key and
    // blocks a later Add until it is removed.
    if (!slot || !slot->present || !slot->entry.value) {
        Logger::Warning("Key [" + KeyName(key) + "] doesn't exist in " + tableName + " of BufferController");
        return nullptr;
    }
    return &slot->entry;
}

// Resetting the slot gives up only the table's share of the value; a reader that still holds the
// pointer keeps the object alive.
bool BufferController::Remove(Table& table, BufferKey key) {
    Slot* slot = SlotOf(table, key);
    if (!slot || !slot->present) return false;
    *slot = {};
    return true;
}

void BufferController::Clear(Table& table) {
    for (Slot& slot : table) slot = {};
}

void BufferController::ReportWrongType(BufferKey key, const std::type_index& stored,
                                       const std::type_info& asked) {
    eng::Log::Error("BufferController: the value under " + KeyName(key) + " is a " +
                    eng::NamesOf(stored).full + ", not a " + eng::NamesOf(asked).full + "; read as none");
}

void BufferController::OnSceneChangedHandler(const eng::SceneInfo&, eng::LoadSceneMode) {
    Clear(_temporaryInfo);
}

void BufferController::ResetForNewRun() {
    Clear(_temporaryInfo);
    Clear(_mainInfo);
}
