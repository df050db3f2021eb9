#include "game_core/scenes/BufferController.h"

#include "audio/core/Logger.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game_core/common/MemberName.h"

const std::vector<std::pair<BufferKey, std::string_view>>& eng::EnumNames<BufferKey>::Get() {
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

namespace {
std::string KeyName(BufferKey key) {
    const std::string_view name = Extensions::MemberName(key);
    return name.empty() ? std::to_string(static_cast<int>(key)) : std::string(name);
}
}  // namespace

void BufferController::Add(Table& table, const char* tableName, BufferKey key, Entry entry) {
    if (!table.try_emplace(key, std::move(entry)).second)
        Logger::Warning("Key [" + KeyName(key) + "] already exists in " + tableName + " of BufferController");
}

const BufferController::Entry* BufferController::Get(const Table& table, const char* tableName,
                                                     BufferKey key) {
    const auto it = table.find(key);
    if (it == table.end() || !it->second.value) {
        Logger::Warning("Key [" + KeyName(key) + "] doesn't exist in " + tableName + " of BufferController");
        return nullptr;
    }
    return &it->second;
}

void BufferController::ReportWrongType(BufferKey key, const std::type_index& stored,
                                       const std::type_info& asked) {
    eng::Log::Error("BufferController: the value under " + KeyName(key) + " is a " +
                    eng::NamesOf(stored).full + ", not a " + eng::NamesOf(asked).full + "; read as none");
}

void BufferController::OnSceneChangedHandler(const eng::SceneInfo&, eng::LoadSceneMode) {
    _temporaryInfo.clear();
}

void BufferController::ResetForNewRun() {
    _temporaryInfo.clear();
    _mainInfo.clear();
}
