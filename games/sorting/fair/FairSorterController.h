#pragma once
// The fair cake stall, the order scene of the fair's sorting game. Customers come one at a time to the
// counter and wish for a layered cake; 2.2 s after ordering the game goes to the kitchen, where the
// child builds it, and comes back here with the cake on a plate. A two-plus child (and any child whose
// stored age is not five-plus) taps the cake to hand it over, a five-plus child drags it onto the
// customer. Each cake pays 5 to 7 coins and brings the cupid. One countdown of 180 s runs across both
// scenes; once it is over no customer is called and the game ends at once if a cake was handed over
// in this visit, otherwise at the next hand-over. One to three stars by the cakes served; the pop-up
// pays nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "game_core/decor/LumoCupidController.h"
#include "game_core/scenes/BaseSceneController.h"
#include "games/sorting/fair/FairSorterCustomer.h"
#include "games/sorting/fair/FairSorterOrder.h"

namespace eng {
class Animator;
class Collider2D;
class GameObject;
}  // namespace eng

class FairSorterController : public BaseSceneController {
public:
    static constexpr int kGameSeconds = 180;
    static constexpr float kDragFollow = 0.5f;  // share of the way to the finger each frame
    static constexpr float kDropBackSpeed = 8;  // world units a second
    // After the time is over, a cake left at the counter this long (game time) ends the game unserved.
    static constexpr float kGiveUpAfter = 10;
    static constexpr const char* kHandPath = "character/Telo/Ruka_2/stuff_ctrlr";

    // Scene data (held as handles; sprites by name).
    eng::Ref<eng::GameObject> _customers;  // its children are the customer figures
    eng::Ref<eng::GameObject> _points;     // "Start_point", "Final_point", "End_point"
    std::vector<std::string> prints;       // the print pictures
    std::string blackCornSprite, whiteCornSprite;
    eng::Ref<eng::GameObject> _plate;
    eng::Ref<eng::GameObject> _cake;  // child i: cream layer i; the next child: the top layer
    std::vector<eng::Ref<eng::Animator>> _ballonsAnimators;
    bool _isOnDebug = false;
    eng::Ref<LumoCupidController> _cupidController;
    eng::Ref<eng::GameObject> _shootTarget;
    eng::Ref<eng::Animator> _leoPapaAnimator, _pumaMamaAnimator;

    FairSorterController();
    ~FairSorterController() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // What the customers read.
    bool TimeIsOver() const { return _timeIsOver; }
    int customersServed() const { return _customersServed; }
    bool customerServed() const { return _customerServed; }
    void customerServed(bool served) { _customerServed = served; }
    // Keeps a timed step until the scene ends (finished ones make room first).
    void PushTween(eng::Tween tween);
    const FairCake::CakeSprites& CakePictures() const { return _sprites; }
    // Set once the end pop-up was asked for: no customer comes and none goes to the kitchen after it.
    bool IsGameOver() const { return _gameOver; }

    // Ends the game once: every collider of the scene off, the wallet shown, the pop-up with
    // clamp(cakes, 1, 3) stars and no coins.
    void GameOver();
    // Takes the timer down, once per visit.
    void DestroyTimer();
    void OnTimeEnded();
    void CallCupidon();
    bool IsFinalPointAvailable() const;
    // Dresses the plate's cake from the order; the two numbers are not used.
    void ShowFood(const FairSorterOrder& order, float delay = 0, float fadeTime = 0);
    static eng::Color GetNeededCreamColor(FairSorterCream cream) { return FairCake::CreamColor(cream); }
    std::shared_ptr<eng::Sprite> GetCreamPrint(FairSorterPrint print) const { return _sprites.Print(print); }
    void MoveToStartPoint();
    eng::Tween MoveToPoint(eng::GameObject& object, eng::Vector3 point, float speed);

    // For the scene's tests and the scripted players.
    const std::vector<std::unique_ptr<FairSorterCustomer>>& Customers() const { return _allCustomers; }
    FairSorterCustomer* CurrentCustomer() const { return _currentCustomer; }
    const std::shared_ptr<FairSorterOrder>& Order() const { return _order; }
    eng::GameObject* FinalPoint() const { return _finalPoint.Get(); }
    eng::GameObject* DraggedCake() const { return _draggableObject.Get(); }
    bool IsOrderReturn() const { return _currentCustomer != nullptr; }

protected:
    void SUpdate() override;

private:
    void CallCustomer();
    void TapDelivery(eng::Collider2D* touched);
    void DragDelivery(eng::Collider2D* touched);
    void Deliver(eng::GameObject& cake, FairSorterCustomer& customer);
    FairSorterCustomer* CustomerOf(const eng::Collider2D* collider) const;
    static void SetTouchable(FairSorterCustomer& customer, bool touchable);
    void ShowDeliveryHint();
    void WatchIdleEnd();
    void KillTweens();

    std::vector<std::unique_ptr<FairSorterCustomer>> _allCustomers;  // owns every customer
    std::vector<FairSorterCustomer*> _customer;                      // the ones this visit may call
    eng::Ref<eng::GameObject> _startPoint, _finalPoint, _endPoint;
    std::optional<Extensions::RandomList<FairSorterCustomer*>> _randomCustomer;
    std::string _customerName;
    std::shared_ptr<FairSorterOrder> _order;
    FairCake::CakeSprites _sprites;
    bool _timeIsOver = false;
    int _customersServed = 0;
    std::vector<eng::Tween> _destroyableTweens;
    bool _customerServed = false;
    bool _destroyedTimer = false;
    bool _subscribed = false;
    bool _gameOver = false;
    FairSorterCustomer* _currentCustomer = nullptr;
    eng::Vector3 _startPosition{};
    eng::Ref<eng::GameObject> _draggableObject;
    eng::Tween _giveUpTween;
};
