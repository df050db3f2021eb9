#pragma once
// Holds the fair's visitors as a pool (its direct children), draws each visitor's wish from two
// shuffle bags and sends one visitor at a time to the table. A visitor is used once: when the pool
// is empty no further visitor comes, so the game can still end.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game_core/common/RandomList.h"
#include "game_core/pools/ABasePool.h"
#include "games/feeding/fair/FairFeedingTypes.h"

class FairFeedingClient;

class FairFeedingSpawner : public Pastelle::Common::ABasePool {
public:
    static constexpr float _minPatienceValue = 0.0005f;
    static constexpr float _maxPatienceValue = 0.001f;

    void InitStart() override;
    void Update() override;

    // Launches the next visitor unless one is pending.
    void SpawnClient();

    Extensions::RandomList<FairFeedingCandies>& RandCandies() { return *_randCandies; }
    Extensions::RandomList<FairFeedingLollipop>& RandLollipop() { return *_randLollipop; }
    FairFeedingClient* activeClient() const;
    int waiting() const { return static_cast<int>(_objectsPool.size()); }

private:
    eng::Vector2 _startPos{12.5f, 1.25f};
    eng::Ref<FairFeedingClient> _activeClient;
    std::optional<Extensions::RandomList<FairFeedingCandies>> _randCandies;
    std::optional<Extensions::RandomList<FairFeedingLollipop>> _randLollipop;
};
