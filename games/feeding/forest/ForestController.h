#pragma once
// The forest feeding game: after a camera pan over the forest, animals come one at a time to a
// picnic rug, each ordering a burger and a juice shown in its wish cloud. The child fills a tray
// from the baskets and thermoses and hands it over (two-plus: a tap; five-plus: a drag onto the
// customer); the customer eats, pays one or two coins and walks off. After 60 s, once nobody waits
// or eats and every coin on the table has been tapped into the wallet, the pop-up shows one to
// three stars by how many customers were served and how well.
//
// The controller runs its own frame step in place of the scene-controller base's (no touch tracking,
// no SUpdate). Delayed calls run in unscaled time unless a step says otherwise; tweens follow the
// time scale.
#include <memory>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "game_core/common/RangeI.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/forest/ForestFeedingCustomer.h"
#include "games/feeding/forest/ForestFeedingTray.h"
#include "games/feeding/forest/ForestFeedingTypes.h"

namespace eng {
class CircleCollider2D;
class Collider2D;
}  // namespace eng
namespace Quillo_Tutorials {
class FingerTutorial;
}

class ForestController : public BaseSceneController {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr float kMinPatienceToServe = 0.015f;
    // How long a serving run waits for the eating or drinking state before it takes the item anyway.
    static constexpr float kAwaitStateLimit = 3;

    // Scene data.
    eng::Ref<eng::GameObject> _sittinPointsPool;  // child i is seat i
    eng::Ref<eng::GameObject> _startPointsPool;   // child i is the start point of seat i
    std::vector<eng::Ref<ForestFeedingCustomer>> _customerPool;
    eng::Ref<eng::GameObject> _foodAsortment;
    eng::Ref<eng::GameObject> _paniniButton, _meatBurgerButton, _sausageBurgerButton, _greenBurgerButton,
        _orangeJuiceButton, _kiwiJuiceButton, _appleJuiceButton;
    eng::Ref<eng::Animator> _lizardGirl;
    eng::Ref<eng::GameObject> _leftLizardPoint, _rightLizardPoint;
    eng::Ref<eng::Animator> _birds;

    ForestController();
    ~ForestController() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- for the customers and trays
    void CustomerGeneratorController();
    bool FreePlacesIsAvailable() const;
    void CallHelper();
    void KillHelper();
    void CallLizard();
    const std::vector<eng::Ref<eng::GameObject>>& GetAllIngredientsPool() const { return _allIngredientsPool; }
    ForestFeedingTray* CurrentTray() const { return _currentTray; }
    ForestFeedingCustomer* CurrentServicedCustomer() const { return _currentServicedCustomer.Get(); }
    void CurrentServicedCustomer(ForestFeedingCustomer* customer);
    std::vector<eng::Tween>& DestroableTweens() { return _destroyableTweens; }
    void PushTween(const eng::Tween& tween);
    Extensions::RandomList<std::string>& randFood() { return *_randFood; }
    Extensions::RandomList<std::string>& randDrinks() { return *_randDrinks; }
    // The free trays, first the one being prepared.
    std::vector<ForestFeedingTray*>& AllTrays() { return _allTrays; }
    bool IsFreeTray(const ForestFeedingTray* tray) const;
    // Appends the tray to the free trays unless it is listed already.
    void AddFreeTray(ForestFeedingTray* tray);

    // --- trays and serving
    void BurgerMaker(eng::GameObject* kindOfBurger, eng::GameObject* burgerPool, ForestFeedingTray* currentTray);
    void JuiceMaker(eng::GameObject* thermos, eng::GameObject* juicePool, ForestFeedingTray* currentTray);
    eng::Co CheckFoodOnTray(eng::Ref<ForestFeedingCustomer> currentCustomer);
    void CheckOrder(const eng::GameObject* orderObject, ForestFeedingCustomer* currentCustomer, int maxCountOfOrdrer);
    bool IsObjectInOrder(const eng::GameObject* orderObject, const ForestFeedingCustomer* currentCustomer) const;
    void ActivateCheckMark(const eng::GameObject* item, eng::GameObject* order, const ForestFeedingCustomer* customer);
    void SetOrderObjectToPool(eng::GameObject* orderObject, bool imidiately);
    static void SetFoodSortingOrder(eng::GameObject* resortingObject, int ordercof);

    // --- end
    void OnTimeIsOverHandler();
    // One to three stars from the judged customers; pops every value.
    int CalculateStars();

    // --- for the tests and the scripted players
    bool readyToStart() const { return _readyToStart; }
    bool timeIsOver() const { return _timeIsOver; }
    bool popupWasShown() const { return _popupWasShown; }
    int starsShown() const { return _starsShown; }
    std::stack<float>& serveQuality() { return _serveQuality; }
    const std::vector<std::unique_ptr<ForestFeedingTray>>& Trays() const { return _trayStore; }
    const std::vector<eng::Ref<eng::GameObject>>& StartPoints() const { return _startPoints; }
    const std::vector<eng::Ref<eng::GameObject>>& EndPoints() const { return _endPoints; }
    eng::GameObject* TrayPool() const { return _trayPool.Get(); }
    eng::GameObject* DraggedObject() const { return _draggableObject.Get(); }
    const Quillo_Tutorials::FingerTutorial* Finger() const { return _finger.get(); }
    bool HelperPending() const;
    // The hint point of an ordered cloud item, by its exact name; none for any other name.
    eng::GameObject* GetHelpPosition(std::string_view orderName) const;

private:
    void Setup();
    void Intro();
    void TouchController();
    void DragController();
    void HandTray(ForestFeedingCustomer* receiver, eng::Collider2D* touched);
    void CustomerGenerator();
    // The baskets' signs, the thermoses and the tray stack: off while the assortment is below the
    // screen, on once it has slid in.
    void SetControlsEnabled(bool enabled);
    void EndOfTheGame();
    void ShowFinger(std::shared_ptr<TutorialPrimitiveBase> primitive);
    bool AnyCustomerIn(CustomerForestState state) const;
    ForestFeedingCustomer* TakeCustomerByName(std::string_view colliderName) const;
    eng::GameObject* PoolFor(std::string_view buttonName) const;
    eng::GameObject* FirstFreeTrayObject() const;

    eng::Ref<eng::GameObject> _trayPool;
    eng::Ref<eng::GameObject> _appleJuicePool, _orangeJuicePool, _kiwiJuicePool, _meatBurgerPool,
        _greenBurgerPool, _paniniPool, _sausageBurgerPool;
    eng::Vector3 _prevMousePos{}, _currentMousePos{};
    bool _readyToStart = false;
    bool _timeIsOver = false;
    bool _popupWasShown = false;
    bool _getFirstCustomer = false;
    int _maxCustomersToServe = 5;
    float _lastRandomSoundTime = 5;
    float _randomSoundDelta = 0;
    eng::Ref<eng::GameObject> _draggableObject;
    eng::Ref<eng::Collider2D> colliderTouched;
    ForestFeedingTray* _currentTray = nullptr;
    std::unique_ptr<Extensions::RangeI> _randomCustomerNumber;
    std::vector<eng::Ref<eng::GameObject>> _startPoints;
    std::vector<eng::Ref<eng::GameObject>> _endPoints;
    std::vector<eng::Ref<eng::GameObject>> _allIngredientsPool;
    std::vector<std::unique_ptr<ForestFeedingTray>> _trayStore;  // owns every tray
    std::vector<ForestFeedingTray*> _allTrays;
    std::vector<ForestFeedingTray*> _traysToScale;
    std::stack<float> _serveQuality;
    std::vector<eng::Tween> _destroyableTweens;
    std::vector<eng::CircleCollider2D*> _controls;  // the assortment's colliders while they are switched
    eng::Ref<ForestFeedingCustomer> _currentServicedCustomer;
    std::unique_ptr<Extensions::RandomList<std::string>> _randFood;
    std::unique_ptr<Extensions::RandomList<std::string>> _randDrinks;
    eng::Tween _helperTween;
    eng::Tween _helperSpeechTween;
    Quillo_Tutorials::FingerHints _finger;
    // The hints' gestures, kept and moved for each hint, so that a hint builds nothing.
    std::shared_ptr<Tap> _tapHint = std::make_shared<Tap>(eng::Vector3{}, false);
    std::shared_ptr<DragNDrop> _dragHint = std::make_shared<DragNDrop>(eng::Vector3{}, eng::Vector3{}, 0.8f);
    float _helpDelay = 4;
    bool _subscribed = false;
    bool _noFreeTrayLogged = false;
    int _starsShown = -1;
};
