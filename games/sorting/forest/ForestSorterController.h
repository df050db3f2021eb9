#pragma once
// The forest barbecue: animals walk up one at a time to the grill counter and show an order in a
// thought cloud (a sauce and a row of skewer pieces); the child threads the pieces, closes the lid,
// waits for the roast, picks and spreads the sauce and hands the skewer over. Diners sit at the
// tables behind, and now and then a cupid shoots a love arrow at one of them. 100 s after a 3 s
// start; then, once every customer has walked off, the pop-up with two coins a barbecue.
//
// The scene's one controller: it owns its frame step (no scene-controller base), makes a customer per
// character and a grill per order, and steps the customers and the latest grill every frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_core/decor/LumoCupidController.h"
#include "games/sorting/forest/SorterBgCustomer.h"
#include "games/sorting/forest/SorterBgCustomersController.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "games/sorting/forest/ForestSorterCustomer.h"
#include "games/sorting/forest/ForestSorterGrill.h"

class LumoCupidController;
class SorterBgCustomer;
class SorterBgCustomersController;

class ForestSorterController : public eng::Component {
public:
    enum class ShotDirection { FromLeft = 0, FromRight = 1 };
    static constexpr int kGameSeconds = 100;
    static constexpr float kStartDelay = 3;  // seconds (unscaled) from the start to the countdown
    static constexpr int kCoinsPerBarbecue = 2;

    // Scene data (held as references, not owned).
    eng::Ref<eng::GameObject> _customers;       // each direct child is one customer character
    eng::Ref<eng::GameObject> _points;          // "Start_point", "Final_point", "After_service_point"
    eng::Ref<eng::GameObject> _coockingpoints;  // "select_ingredient_point", "grillpoint"
    eng::Ref<eng::GameObject> _grill;
    eng::Ref<eng::GameObject> _helpSticker;
    eng::Ref<eng::GameObject> _grillHelperPoint;
    eng::Ref<LumoCupidController> _cupidController;
    eng::Ref<eng::GameObject> _centralTree;

    ForestSorterController();
    ~ForestSorterController() override;

    // The controller of the current scene; none outside it.
    static ForestSorterController* Instance() { return _instance.Get(); }
    eng::GameObject* GrillHelperPoint() const { return _grillHelperPoint.Get(); }

    std::string GetRandomSauce();
    bool IsGettingFirstOrder() const { return getFirstOrder; }
    bool IsFirstCustomerServed() const { return _succcessfulBarbecueCount > 0; }
    int GetSuccessfulBarbecueCount() const { return _succcessfulBarbecueCount; }
    void SetSuccessfulBarbecuesCount(int count) { _succcessfulBarbecueCount = count; }
    // Stars for the barbecues counted: 0 for none, 1, 2, then 3 for three or more.
    int SetStarsCount() const { return StarsFor(_succcessfulBarbecueCount); }
    static int StarsFor(int barbecues);
    // The counter place is free: the final point's name does not hold "_employed".
    bool IsFinalPointAvailable() const;

    void InitCupidShotTargets();
    void CallCupid();
    void TimeIsOverHandler();
    void EndOfTheGame();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A customer's timed step, killed with the scene.
    void PushCustomerTween(const eng::Tween& tween);

    // --- for the tests and the scripted players
    const std::vector<std::unique_ptr<ForestSorterCustomer>>& Customers() const { return _customer; }
    ForestSorterGrill* CurrentGrill() const { return _sorterGrill; }
    // The grills orders have begun on.
    int GrillsMade() const { return _grillsUsed; }
    bool timeIsOver() const { return _timeIsOver; }
    bool popUpWasShown() const { return _popUpWasShown; }
    int starsShown() const { return _starsShown; }
    int coinsShown() const { return _coinsShown; }
    const std::vector<eng::Ref<SorterBgCustomer>>& LeftDiners() const { return _leftDiners; }
    const std::vector<eng::Ref<SorterBgCustomer>>& RightDiners() const { return _rightDiners; }
    bool CountdownStarted() const { return _countdownStarted; }

private:
    void PushTween(const eng::Tween& tween);
    void TakeOrders();
    void StartCountdown();
    SorterBgCustomer* DrawDiner(std::vector<eng::Ref<SorterBgCustomer>>& side,
                                std::optional<Extensions::RandomList<eng::Ref<SorterBgCustomer>>>& bag);

    static eng::Ref<ForestSorterController> _instance;

    std::vector<std::unique_ptr<ForestSorterCustomer>> _customer;
    ForestSorterGrill* _sorterGrill = nullptr;  // the latest order's grill
    // Every grill of the scene, kept until it ends: made at the load, one taken for each order (one
    // more is made past them).
    std::vector<std::unique_ptr<ForestSorterGrill>> _grills;
    int _grillsUsed = 0;
    eng::Ref<eng::GameObject> _startPoint, _finalPoint, _afterServicePoint;
    bool getFirstOrder = false;
    bool _timeIsOver = false;
    bool _popUpWasShown = false;
    float _lastRandomSoundTime = 5;  // seconds since the application started
    float _randomSoundDelta = 0;
    int _succcessfulBarbecueCount = 0;
    std::optional<Extensions::RandomList<ForestSorterCustomer*>> _randomCustomer;
    std::vector<eng::Tween> _destroyedTweens;
    std::vector<std::string> _sauces;
    std::optional<Extensions::RandomList<std::string>> _randomSauces;
    eng::Ref<SorterBgCustomersController> _bgCustController;
    std::vector<eng::Ref<SorterBgCustomer>> _leftDiners, _rightDiners;
    std::optional<Extensions::RandomList<eng::Ref<SorterBgCustomer>>> _randLeftBgCustomers, _randRghtBgCustomers;
    bool _subscribed = false;
    bool _countdownStarted = false;
    int _starsShown = -1;
    int _coinsShown = -1;
};
