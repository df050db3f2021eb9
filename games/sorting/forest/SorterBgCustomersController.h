#pragma once
// The diners at the tables behind the forest barbecue. When the game starts its controller calls
// InitBgCustomers: a crowd murmur starts, the seats are filled with random diners (each diner once)
// and each diner plays random seated animations without end, one after the other 0.5 to 1 s apart.
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game_core/common/RandomList.h"

class BackgroundMug;
class SorterBgCustomer;

class SorterBgCustomersController : public eng::Component {
public:
    // Scene data (held as references, not owned).
    std::vector<eng::Ref<SorterBgCustomer>> _backgroundCustomers;
    std::vector<eng::Ref<BackgroundMug>> _backgroundMugs;  // in seating order

    void Awake() override;
    void OnDestroy() override;

    // Starts the murmur and seats the diners; each table in list order, its free seats in order.
    void InitBgCustomers();
    // The seated diners, in seating order.
    const std::vector<eng::Ref<SorterBgCustomer>>& ActiveBgCustomers() const { return _activeBgCustomers; }

private:
    SorterBgCustomer* NextDiner();

    std::optional<Extensions::RandomList<eng::Ref<SorterBgCustomer>>> _randomBgCustomers;
    std::vector<eng::Ref<SorterBgCustomer>> _activeBgCustomers;
    std::vector<eng::Tween> _starts;
};
