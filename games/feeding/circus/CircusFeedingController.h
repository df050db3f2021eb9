#pragma once
// The circus feeding game. Passers-by stream across the circus square in front of a food stand; now
// and then the newest one is called to the bar and orders a popcorn (green, pink or blue) and a cotton
// candy (pink, blue or yellow), shown in a cloud. The child taps a popcorn package to fill it at the
// machine, taps a sugar package to pour sugar into the cotton candy maker, spins the cotton candy at
// the maker (five-plus children hold their finger on it, two-plus children tap once) and hands the
// tray over (five-plus drag it onto the customer, two-plus tap it). One coin per matching item, 30 s
// of patience, a big wheel that a tap stops or restarts, a clown whose throat changes colour. 60 s of
// play; stars from the quality of the served trays with three customers as the target; the pop-up
// pays nothing.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/common/CyclicList.h"
#include "game_core/common/RandomList.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/circus/CircusFeedingCustomer.h"
#include "games/feeding/circus/CircusFeedingPopcornPackage.h"
#include "games/feeding/circus/CircusFeedingSugarPackage.h"
#include "games/feeding/circus/CircusFeedingTray.h"
#include "games/feeding/circus/CircusFeedingTypes.h"

namespace eng {
class Animator;
class Collider2D;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace eng

class CircusFeedingController : public BaseSceneController {
public:
    // Scene data, held as handles.
    eng::Ref<eng::GameObject> _customersParent;       // the characters free to walk by
    eng::Ref<eng::GameObject> _barCharacterPosition;  // children 0 and 1: the two exits
    eng::Ref<eng::Animator> _cloudsAnimator;          // bool "isActive"
    eng::Ref<eng::GameObject> _foodOrdered;           // children "corn" and "candy", a variant per colour
    eng::Ref<eng::GameObject> _tableCoinsPosition;
    eng::Ref<eng::GameObject> _positionsPoolParent;   // way points, left to right
    eng::Ref<eng::GameObject> _packageSugarPinkPrefab;
    eng::Ref<eng::GameObject> _packageSugarBluePrefab;
    eng::Ref<eng::GameObject> _packageSugarYellowPrefab;
    eng::Ref<eng::GameObject> _sugarEndPosition;
    eng::Ref<eng::GameObject> _coverGreen;
    eng::Ref<eng::GameObject> _coverPink;
    eng::Ref<eng::GameObject> _coverBlue;
    eng::Ref<eng::GameObject> _coverStartPosition;  // its local y: a lid closed
    eng::Ref<eng::GameObject> _coverEndPosition;    // its local y: a lid open
    eng::Ref<eng::GameObject> _packagePopCornGreenPrefab;
    eng::Ref<eng::GameObject> _packagePopCornPinkPrefab;
    eng::Ref<eng::GameObject> _packagePopCornBluePrefab;
    eng::Ref<eng::GameObject> _packageStartPosition;
    float _packageGettingTime = 1;  // seconds a new popcorn package flies
    eng::Ref<eng::GameObject> _trayPrefab;
    eng::Ref<eng::GameObject> _trayOutOfScreenPosition;
    float _trayGettingTime = 1;  // seconds a new tray flies
    eng::Ref<eng::SpriteRenderer> _cottonCandyDummy;
    eng::Ref<eng::GameObject> _candyPrefab;
    eng::Ref<eng::GameObject> _wandStartPos;
    eng::Ref<eng::GameObject> _patienceBar;
    eng::Ref<eng::GameObject> _wheel;
    eng::Ref<eng::SpriteRenderer> _clownsThroat;
    float _neededDragSugarTime = 2.5f;  // seconds of spinning that finish a cotton candy

    float walkSpeed = 3;  // world units per second

    static constexpr int kCountSeconds = 60;
    static constexpr float kMaxWaitingTime = 30;  // seconds of patience
    static constexpr int kMaxCustomersToServe = 3;

    CircusFeedingController();
    ~CircusFeedingController() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // What the packages and the tray call back.
    const eng::Transform* SugarEndPosition() const;
    void ShowDummy(float duration);
    void HideDummy(float duration);
    bool sugarReady() const { return _sugarReady; }
    void sugarReady(bool ready) { _sugarReady = ready; }
    // The tray on the table; a new one is brought when there is none.
    CircusFeedingTray* currentTray();
    // Throws std::invalid_argument "Package color isn't defined" for a value that is no member.
    CircusFeedingPopcornPackage* GetPopCorn(CircusFeedingPopCorn packageColor);
    // Throws std::invalid_argument "Missing package." for none.
    void ReturnPackage(CircusFeedingPopcornPackage* package);

    // trunc(mean x fill / 0.3) within 1..3 in single precision: mean of the qualities (0 for none),
    // fill = count / 3 within 0..1. Empties the list.
    static int CalculateStars(std::vector<float>& serveQuality);

    // For tests and benches: what the game stands at.
    CircusFeedingCustomer* barCustomer() const { return _barCustomer; }
    CircusFeedingCustomer* selectableCustomer() const { return _selectableCustomer; }
    const std::vector<std::unique_ptr<CircusFeedingCustomer>>& customersOnScene() const { return _customersOnScene; }
    CircusFeedingTray* trayOnTable() const { return _currentTray; }
    CircusFeedingPopCorn orderedPopcorn() const { return _orderedPopcorn; }
    CircusFeedingSugar orderedSugar() const { return _orderedSugar; }
    const std::vector<float>& serveQuality() const { return _serveQuality; }
    bool IsCloudsActive() const { return _isClodsActive; }
    bool IsBarActive() const { return _isBarActive; }
    bool timeIsOver() const { return _timeIsOver; }
    bool popupWasShown() const { return _popupWasShown; }
    bool isMovingWheel() const { return _isMovingWheel; }
    eng::GameObject* draggableCandy() const { return _draggalbeCandy.Get(); }
    bool sugarWasTakenTwoPlus() const { return _sugarWasTakenTwoPlus; }
    float currentWaitingTime() const { return _currentWaitingTime; }
    const std::vector<std::unique_ptr<CircusFeedingPopcornPackage>>& packagesOnScene() const {
        return _packagesOnScene;
    }
    const std::vector<std::unique_ptr<CircusFeedingSugarPackage>>& sugarPackages() const { return _sugarPackages; }
    CircusFeedingSugarPackage* FindSugar(CircusFeedingSugar sugarType) const;
    // Passers-by started so far.
    int customersSent() const { return _customersSent; }
    // The delay before the next passer-by of a walk of `d` seconds with the spread `r`: d / 3 + r,
    // never below a short minimum, so a short path cannot start one every frame.
    static float NextCustomerDelay(float d, float r);

    // The steps the game runs by itself, open to tests that drive a moment directly.
    void OnTrayGiven();
    void OnDissapointed();
    void OnTimeIsOverHandler();
    void TakeCoinsFromTable(int unused = 0);

protected:
    void SUpdate() override;

private:
    using Tweens = std::vector<eng::TweenHandle>;

    void Push(const eng::TweenHandle& tween);
    eng::Tween Later(float seconds, eng::Delegate<> step);
    template <class F>
    eng::Delegate<> Step(F&& f, std::uintptr_t tag = 0) {
        return eng::Delegate<>::Keyed(this, std::forward<F>(f), this, tag);
    }

    CircusFeedingCustomer* GetCustomer();
    void ReturnCharacter(CircusFeedingCustomer* customer);
    static void SetCharacterTouchable(CircusFeedingCustomer* customer, bool touchable);
    void LoadPositions();
    void UpdateReadyFood();
    void CallCustomer();
    eng::Tween CloseupCharacter();
    void SetCloudsActive(bool active);
    static void ShowCloud(eng::GameObject& cloud, bool shown);
    void SetBarActive(bool active);
    void ShowTakeFoodTutorial();
    void ShowGiveTrayTutorial();
    void ShowTapHint(const eng::Transform& target);
    void MoveCustomerToEnd(bool isDissapointed);
    void GameOver(bool fromAnswer);
    void OnAllCoinsTaken();
    void UpdatePatience();
    void MoveWheel();
    void OnPress(eng::Collider2D* c);
    void OnHold(eng::Collider2D* c);
    void OnRelease();
    void SendTrayAway(CircusFeedingTray* tray, eng::Delegate<> then);

    void LoadSugarPackages();
    void LoadSugarPackage(eng::GameObject* packagePrefab, CircusFeedingSugar sugarColor);
    CircusFeedingSugarPackage* TouchedSugar(const eng::Collider2D* touchedCollider) const;
    void LoadCornPrefabs();
    CircusFeedingPopcornPackage* LoadPopCornPackage(eng::Transform& package, CircusFeedingPopCorn packageColor,
                                                    eng::Transform* cover);
    CircusFeedingPopcornPackage* TouchedPopCorn(const eng::Collider2D* touchedCollider) const;
    CircusFeedingTray* GetTray();
    void PutTrayOnTable();
    void ReturnTray(CircusFeedingTray* trayReturned);
    void LoadCandys();
    eng::GameObject* GetCottonCandyTransform(CircusFeedingSugar sugarType);
    void DragCandy();
    void DropCandy();
    void AnimateCandyMaking(eng::GameObject& candyTransform);
    void StopCandyAnimating(eng::GameObject* candyTransform);
    void ReturnCandyTransform(eng::GameObject* candyReturned);

    Extensions::CyclicList<int> _customerLayers;
    std::vector<eng::Ref<eng::Transform>> _movePointsLeftToRight;
    std::vector<eng::Ref<eng::Transform>> _movePointsRightToLeft;
    CircusFeedingPopCorn _orderedPopcorn = CircusFeedingPopCorn::POPCORN_GREEN;
    CircusFeedingSugar _orderedSugar = CircusFeedingSugar::SUGAR_PINK;
    CircusFeedingCustomer* _selectableCustomer = nullptr;
    CircusFeedingCustomer* _barCustomer = nullptr;
    // Set once the bar customer has had his answer (a tray or patience out), so that an end of play
    // in the second that follows does not send him off a second time.
    bool _barCustomerAnswered = false;
    eng::Tween _takeCoinsTween;
    std::vector<std::unique_ptr<CircusFeedingCustomer>> _customersOnScene;
    // The hints' gestures, kept and moved for each hint: the scene base replays the hint made for each.
    std::shared_ptr<Tap> _tapHint = std::make_shared<Tap>(eng::Vector3{}, false);
    std::shared_ptr<DragNDrop> _dragHint = std::make_shared<DragNDrop>(eng::Vector3{}, eng::Vector3{}, 0.0f);
    // Customers whose walk ended, kept for the next passer-by (made at Start, one a character).
    std::vector<std::unique_ptr<CircusFeedingCustomer>> _idleCustomers;
    std::vector<float> _serveQuality;
    Tweens _destroyableTweens;
    Tweens _walkOffs;  // on the stack too, but kept by the end of play
    bool _isClodsActive = false;
    bool _timeIsOver = false;
    std::vector<std::unique_ptr<CircusFeedingSugarPackage>> _sugarPackages;  // blue, pink, yellow
    eng::Tween _sugarSpeechTutorial;
    Extensions::RandomList<CircusFeedingSugar> _randShugar;
    std::vector<std::unique_ptr<CircusFeedingPopcornPackage>> _packagesOnScene;
    std::vector<std::pair<CircusFeedingPopCorn, eng::Ref<eng::GameObject>>> _popCornPackagePrefabs;
    std::vector<std::pair<CircusFeedingPopCorn, eng::Ref<eng::GameObject>>> _popCornCovers;
    Extensions::RandomList<CircusFeedingPopCorn> _randPopCorn;
    CircusFeedingTray* _currentTray = nullptr;
    std::vector<std::unique_ptr<CircusFeedingTray>> _trays;  // the one on the table and those going away
    bool _dummyEnabled = false;
    bool _isMovingWheel = true;
    eng::Ref<eng::GameObject> _draggalbeCandy;
    float _currentDragSugarTime = 0;
    static constexpr float _animDelay = 0.08f;
    double _nextTimeAnimPlayed = 0;
    CircusFeedingSugar _sugarTaken = CircusFeedingSugar::SUGAR_PINK;
    bool _sugarReady = false;
    float _currentWaitingTime = 0;
    bool _isBarActive = false;
    Extensions::RandomList<eng::Color> _throatColors;
    eng::Ref<eng::GameObject> _cabinsParent;
    eng::Tween _speechDelay;
    bool _sugarWasTakenTwoPlus = false;
    bool _popupWasShown = false;
    int _customersSent = 0;
    bool _subscribed = false;
    std::vector<int> _sugarPartsOrder;  // reused by the thread pictures, so spinning allocates nothing
};
