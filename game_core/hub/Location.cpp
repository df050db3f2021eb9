/*
 * Draws a cabin's stars from the progress store and finds a star by its game type or its tapped
 * collider. Load sets each star's look in one pass; a lookup that fails yields null, which
 * SetActiveStar takes as nothing to do.
 */
#include "game_core/hub/Location.h"

#include "engine/physics2d/Collider2D.h"

Star* Location::GetStar(GameType gameType) const {
    const auto it = gameTypeStars.find(gameType);
    return it == gameTypeStars.end() ? nullptr : it->second.get();
}

Star* Location::GetStarByCollider2D(const eng::Collider2D* collider) const {
    for (const auto& [type, star] : gameTypeStars)
        if (star->collider2d.Get() == collider) return star.get();
    return nullptr;
}

void Location::SetActiveStar(GameType gameType, bool active) {
    if (Star* star = GetStar(gameType)) star->SetActive(active);
}

void Location::DisableStars() {
    for (const auto& [type, star] : gameTypeStars) star->SetActive(false);
}

void Location::Load() {
    DataController::LocationInfo* info = DataController::GetLocationInfo(location);
    if (!info || !info->IsOpened()) {
        DisableStars();
        return;
    }
    // Finished is asked before open, so a finished game stays still even if it also counts as
    // open.
    for (const auto& [type, star] : gameTypeStars) {
        star->SetActive(true);
        if (info->IsGameTypeFinished(type)) continue;
        if (info->IsGameTypeOpen(type))
            star->StartBounce();
        else
            star->SetActive(false);
    }
}
