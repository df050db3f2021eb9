#pragma once
// One cabin of the level-selection wheel: a location with a star per game type, drawn from the
// progress store.
#include <map>
#include <memory>

#include "engine/physics2d/Collider2D.h"
#include "game_core/hub/Star.h"
#include "game_core/progress/DataController.h"

class LevelSelectionController;

class Location {
public:
    LevelSelectionController* levelsController = nullptr;  // the owner
    LocationType location = LocationType::LOCATION_CAFE;
    std::map<GameType, std::unique_ptr<Star>> gameTypeStars;

    // None when the location has no star of that type.
    Star* GetStar(GameType gameType) const;
    // None when no star of this location has that collider.
    Star* GetStarByCollider2D(const eng::Collider2D* collider) const;
    // Sets that star lit or dim when there is one.
    void SetActiveStar(GameType gameType, bool active);
    void DisableStars();
    // Finished: lit and still; open: lit and bouncing; closed (or the whole location closed): dim.
    void Load();
};
