/*
 * Holds one process-wide list of named callbacks that read stored settings again, and runs them
 * after those settings are deleted. Ids come from a rising counter, so removing an entry never
 * frees its id for another; ResetForNewRun drops every entry and starts again at 1.
 */
#include "framework/devmenu/StoreReloads.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/Utils.h"

namespace Quillo {

StoreReloads::Id StoreReloads::Register(std::string name, std::function<void()> reload) {
    const Id id = nextId_++;
    entries_.push_back({id, std::move(name), std::move(reload)});
    return id;
}

void StoreReloads::Unregister(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

int StoreReloads::ReloadAll() {
    // A reload may register or unregister stores: walk a copy.
    const std::vector<Entry> entries = entries_;
    int ok = 0;
    for (const Entry& e : entries) {
        if (!e.reload) continue;
        try {
            e.reload();
            ++ok;
        } catch (...) {
            Utils::LogCurrentException("StoreReloads " + e.name);
        }
    }
    return ok;
}

void StoreReloads::DeleteAllStoredSettings() {
    eng::Prefs& prefs = eng::Engine::Current().Settings();
    prefs.DeleteAll();
    // A failed write is logged and does not stop the reloads, so the stores still read the emptied
    // settings.
    if (!prefs.Save()) eng::Log::Error("StoreReloads: the emptied stored settings could not be written");
    ReloadAll();
}

void StoreReloads::ResetForNewRun() {
    entries_.clear();
    nextId_ = 1;
}

}  // namespace Quillo
