#pragma once
// The scene controller of a feeding game in which customers sit down at seats, order one or two foods
// in a wish cloud and wait; the child puts foods from the food sources on a tray and hands the tray to
// a customer (a tap for a two-plus child, a drag for a five-plus one), who eats, pays and leaves. It
// runs the 60 s countdown, the wallet and the end pop-up, sends customers to free seats, keeps the
// tray being filled, gives finger hints, collects the coins and computes the stars.
//
// Generic over a food enumeration whose member names are also the names of the food-source objects
// the child taps and of the order icons in the wish clouds (eng::EnumNames lists them). A scene fills
// the food pools in `LoadInfo` and adds its own per-frame work in `FUpdate`.
//
// Scene data: `points` holds groups of points (a child whose lower-cased name contains "visit" is a
// start point, one containing "final" a seat, which needs a child "Tray_Point"); every child of
// `customers` is one customer character; the tray template is named "Tray" with a child "Positions".
#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "game_core/decor/LumoCupidController.h"
#include "game_core/pools/TransformPool.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/base/Customer.h"
#include "games/feeding/base/FeedingTypes.h"
#include "games/feeding/base/Tray.h"

namespace Quillo_Tutorials {
class FingerTutorial;
}

namespace Feeding {

template <class EnumFood>
class BaseFeedingController : public BaseSceneController {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kTrayCopies = 10;
    static constexpr float kWalkSpeed = 4;       // world units a second
    static constexpr float kHintDelay = 3;       // seconds of real time
    static constexpr float kTakeCoinsAfter = 3;  // seconds of game time
    static constexpr const char* kEmployed = "_employed";

    // Scene data (references to scene objects, not owned).
    eng::Ref<eng::GameObject> points;
    eng::Ref<eng::GameObject> customers;
    eng::Ref<eng::GameObject> _trayTemplate;
    eng::Ref<eng::GameObject> _outTrayPos;
    eng::Ref<eng::GameObject> _resetTrayPos;
    eng::Ref<eng::GameObject> tablePosition;
    eng::Ref<LumoCupidController> _cupidController;

    BaseFeedingController();
    ~BaseFeedingController() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Called by the customers and trays.
    void TakeNewTray();
    void DropCurrentTray();
    void ReturnFood(EnumFood enumFood, eng::GameObject* transformFood);
    void ReturnTray(Tray<EnumFood>* trayReturned);
    void TakeCoinsFromTable(int coins);
    Tray<EnumFood>* currentTray() const { return _currentTray; }
    bool TimeIsOver() const { return _timeIsOver; }
    std::vector<Customer<EnumFood>*>& ActiveCustomers() { return _activeCustomers; }
    Extensions::RandomList<int>* randomFood() { return _randomFood ? &*_randomFood : nullptr; }
    std::vector<float>& ServeQuality() { return _serveQuality; }
    bool isFirstItemTakenInTray = false;
    // Timed steps of the customers, trays and hints: not the scene's stack, but killed with the scene
    // all the same, so that none falls due after it.
    void Keep(eng::Tween tween);
    // The scene's stack of timed steps (intro, cupid, coin collection), killed when the scene ends.
    void PushTween(eng::Tween tween);

    // Used by the per-frame step and by scenes.
    void TakeFood(EnumFood enumFood);
    Customer<EnumFood>* GetCustomer(const eng::Collider2D* collider2d) const;
    bool IsChairAvailable() const;
    bool IsCustomerAvailable() const;
    int GetCharactersChairCount() const;
    void StartCustomer();
    void CallCupid();
    // Over the recorded qualities (emptied): their mean times the share of a full game's customers.
    int CalculateStars();
    void OnTimeIsOverHandler();
    void OnAllMoneyTaken();

    // For tests and the scripted players.
    const std::vector<std::unique_ptr<Customer<EnumFood>>>& Customers() const { return _customers; }
    const std::vector<eng::Ref<eng::GameObject>>& StartPoints() const { return _customerStartPoints; }
    const std::vector<eng::Ref<eng::GameObject>>& Seats() const { return _customerFinalPoints; }
    bool IsPopupShown() const { return _isPopupShown; }
    int maxFoodCount() const { return _maxFoodCount; }
    int StarsShown() const { return _starsShown; }
    eng::GameObject* DraggedTray() const { return _draggebleGameobject.Get(); }
    const Quillo_Tutorials::FingerTutorial* Finger() const { return _finger.get(); }
    bool IsHintPending() const { return _delayFingerTween.IsActive(); }
    const Pastelle::Common::TransformPool* FoodPool(EnumFood kind) const;
    int TraysInPool() const { return _traysPool ? _traysPool->CountLeft() : 0; }
    // The index of `start` among the start points nearest to `seat` (only a strictly shorter
    // distance replaces a choice, so the lowest index wins a tie); -1 without start points.
    static int NearestStartPoint(const std::vector<eng::Ref<eng::GameObject>>& starts, eng::Vector3 seat);
    static float Stars(const std::vector<float>& qualities, int maxCustomersToServe);

protected:
    void SUpdate() override;
    // Fills `availableFood` and `_cupidTargets`; runs in the creation set-up.
    virtual void LoadInfo() {}
    // The scene's own per-frame work, after the customers' step.
    virtual void FUpdate() {}

    void AddFoodPool(EnumFood kind, eng::GameObject* templateObject, int copies);

    std::vector<std::pair<EnumFood, std::unique_ptr<Pastelle::Common::TransformPool>>> availableFood;
    std::vector<eng::Ref<eng::GameObject>> _cupidTargets;

private:
    // False when the press was not on the tray: the rest of the frame's step is skipped.
    bool FivePlusInput();
    void TwoPlusInput();
    bool SomeoneWaiting() const;
    bool SomeWaitingCustomerOrdered(EnumFood kind) const;
    std::optional<EnumFood> KindOf(const eng::GameObject& touched) const;
    void ScheduleHint(bool drag);
    void ShowHint(bool drag);
    void HideHint();
    Tray<EnumFood>* MakeTray(eng::Transform* trayObject);
    Tray<EnumFood>* TrayOf(const eng::GameObject* trayObject) const;
    void RemoveActive(Customer<EnumFood>* customer);
    void ReadPoints();
    static void KeepIn(std::vector<eng::Tween>& list, eng::Tween tween);
    friend class Customer<EnumFood>;

    std::unique_ptr<Pastelle::Common::TransformPool> _traysPool;
    // One tray per pooled tray object; a new one replaces it each time that object leaves the pool.
    std::vector<std::pair<eng::Ref<eng::GameObject>, std::unique_ptr<Tray<EnumFood>>>> _trays;
    Tray<EnumFood>* _currentTray = nullptr;
    std::vector<std::unique_ptr<Customer<EnumFood>>> _customers;
    std::optional<Extensions::RandomList<int>> _randomCustomerNumber;
    FeedingState _sceneState = FeedingState::STATE_GIVE_ORDER;
    eng::Tween _delayFingerTween;
    eng::Tween _takeCoinsTween;
    Quillo_Tutorials::FingerHints _finger;
    // The tray hint's gestures, kept and moved for each hint, so that a hint builds nothing.
    std::shared_ptr<Tap> _tapHint = std::make_shared<Tap>(eng::Vector3{}, false);
    std::shared_ptr<DragNDrop> _dragHint = std::make_shared<DragNDrop>(eng::Vector3{}, eng::Vector3{}, 0.7f);
    int _maxFoodCount = 2;
    std::optional<Extensions::RandomList<eng::GameObject*>> _randCupidTargets;
    std::optional<Extensions::RandomList<int>> _randCupidChance;
    std::vector<eng::Ref<eng::GameObject>> _customerStartPoints, _customerFinalPoints;
    bool _timeIsOver = false;
    eng::Ref<eng::GameObject> _draggebleGameobject;
    eng::Vector3 _startPos{};
    std::vector<Customer<EnumFood>*> _activeCustomers;
    std::optional<Extensions::RandomList<int>> _randomFood;
    std::vector<eng::Tween> _destroyableTweens;
    std::vector<eng::Tween> _ownTweens;
    int _maxCustomersToServe = 5;
    std::vector<float> _serveQuality;
    bool _isPopupShown = false;
    bool _subscribed = false;
    int _starsShown = -1;
};

}  // namespace Feeding

#include "games/feeding/base/detail/TrayImpl.h"
#include "games/feeding/base/detail/CustomerImpl.h"
#include "games/feeding/base/detail/BaseFeedingControllerImpl.h"
