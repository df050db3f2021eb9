#include "games/finding/forest/NewForestPart.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game_core/common/Extensions.h"
#include "games/finding/forest/Bush.h"
#include "games/finding/forest/ForestFindItem.h"
#include "games/finding/forest/NewForestFindController.h"

namespace {
constexpr const char* kTag = "ForestFind";
}

void NewForestPart::Awake() {
    free_.reserve(_steamFlowers.size());
}

void NewForestPart::SetBushFlowers() {
    NewForestFindController* controller = _mainController.Get();
    if (!controller) return;
    const std::vector<ItemsToFind>& types = controller->GetBushFlowersTypes();
    Extensions::Extensions::Shuffle(_bushes);
    for (std::size_t i = 0; i < _bushes.size(); ++i) {
        Bush* bush = _bushes[i].Get();
        if (!bush) continue;
        // A bush beyond the types has nothing to grow: it stays empty rather than reading past them.
        if (i >= types.size()) {
            eng::Log::Error("ForestFind: " + gameObject().Name() + " has more bushes than bush flowers",
                            kTag);
            break;
        }
        bush->ResetBush(types[i]);
    }
}

void NewForestPart::SetSteamFlowers() {
    NewForestFindController* controller = _mainController.Get();
    if (!controller) return;
    for (ItemsToFind type : controller->GetSteamFlowersTypes()) {
        // Drawn among the free slots only: the same odds as drawing any slot until a free one comes
        // up, and a part with too few slots cannot hang the game.
        free_.clear();
        for (const auto& slot : _steamFlowers)
            if (ForestFindItem* s = slot.Get();
                s && s->gameObject().Name().find("empty") != std::string::npos)
                free_.push_back(s);
        if (free_.empty()) {
            eng::Log::Error("ForestFind: " + gameObject().Name() + " has no free stem slot for " +
                                std::string(ItemsToFindName(type)),
                            kTag);
            continue;
        }
        free_[static_cast<std::size_t>(eng::Rng().RangeExclusive(0, static_cast<int>(free_.size())))]
            ->InitTypeItem(type, true);
    }
}

void NewForestPart::ClearPart() {
    for (const auto& bush : _bushes)
        if (Bush* b = bush.Get()) b->ResetBarries();
    for (const auto& slot : _steamFlowers)
        if (ForestFindItem* s = slot.Get()) s->ResetTypeItem();
}

void NewForestPart::ActivateObjects() {
    SetBushFlowers();
    SetSteamFlowers();
}
