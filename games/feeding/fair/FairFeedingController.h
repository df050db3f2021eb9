#pragma once
// The fair feeding game: a sweets stall. Visitors come to the table one at a time, each wishing for a
// cup of candies of one colour and a lollipop of one kind. The child takes a jar from the candy shelf
// and a lollipop from the lollipop shelf (each flies onto the tray), then hands the tray over: a
// five-plus child drags it to the visitor, a two-plus child taps it and it slides over by itself. The
// visitor pays 0 to 2 coins, reacts and walks off, and the next one comes. After 50 s, once no coin
// lies on the table and no visitor is pending, the pop-up shows 1 to 3 stars.
//
// Delayed calls run in unscaled time unless a step says otherwise; moves and scales follow the time
// scale.
#include <memory>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/scenes/ABaseLevel.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/fair/FairFeedingTypes.h"

namespace Quillo_Tutorials {
class FingerTutorial;
}
class FairFeedingClient;
class FairFeedingSpawner;
class RandomClientsSpawner;

class FairFeedingController : public Pastelle::Common::ABaseLevel {
public:
    static constexpr int kGameSeconds = 50;
    static constexpr float kCheckRadius = 0.6f;        // world units around the checking point
    static constexpr float kMinPatienceToServe = 0.025f;
    static constexpr float kTakeCoinsAfter = 3.5f;     // seconds of game time
    static constexpr float kHintDelay = 4;             // seconds of real time

    // The controller of the current scene; none once it is gone.
    static inline eng::Ref<FairFeedingController> Instance;

    FairFeedingController();
    ~FairFeedingController() override;

    void Update() override;
    void OnDestroy() override;

    // --- for the visitors and spawners
    bool hasNextClient = false;  // a visitor is on its visit (from its launch until it starts to leave)
    bool timeIsOver = false;
    FairFeedingState currStateCafe = FairFeedingState::NONE;
    std::stack<float> serveQuality;  // one value per judged visitor: 0, 1 or 2 matching items
    std::vector<std::string> _orders;  // the items on the tray: a candy colour and a lollipop kind
    void servicedClient(eng::GameObject* visitor) { _servicedClient = visitor; }
    eng::GameObject* servicedClient() const { return _servicedClient.Get(); }
    eng::GameObject* inactiveClients() const { return _inactiveClients.Get(); }
    // Switches the colliders of every item of both shelves.
    void SetActiveAllSelection(bool active);
    // Pulses the wished candies ("candy") or the wished lollipop (any other name).
    void ShowOrderTutorial(std::string_view orderName);
    // A visitor gave up: the stall is put back as it was before the visit.
    void ResetClientServised();
    // Restarts the wait before the coins on the table are collected.
    void TakeCoinsFromTable(int coins);

    // --- for the tests, the scripted players and the benches
    FairFeedingSpawner* spawner() const;
    FairFeedingClient* ActiveClient() const;
    eng::GameObject* tray() const { return _trayPrefab.Get(); }
    eng::GameObject* candyShelf() const { return _candyContainer.Get(); }
    eng::GameObject* lollipopShelf() const { return _lollipopsContainer.Get(); }
    eng::GameObject* cups() const { return _candyCupPrefabs.Get(); }
    const Quillo_Tutorials::FingerTutorial* Finger() const { return _finger.get(); }
    const eng::Tween& helperTween() const { return _helperTween; }
    const eng::Tween& delayFingerTween() const { return _delayFingerTween; }
    bool popupWasShown() const { return _popupWasShown; }
    int starsShown() const { return _starsShown; }
    // The star rule: the visitors' mean quality (clamped to 1) times their share of five; pops every
    // value.
    int CalculateStars();
    // The last child of `holder` whose name, split at "_", has the lower-cased `name` at `index`.
    static eng::GameObject* FindObjectByName(const eng::GameObject* holder, std::string_view name, int index);

protected:
    void InitAwake() override;
    void InitStart() override;
    void OnTouchDown() override;
    void OnTouch() override;
    void OnTouchUp() override;

private:
    // Where a jar, a cup or a lollipop stands at rest, to put it back after a visitor gave up in the
    // middle of a pulse or a flight.
    struct RestPlace {
        eng::Ref<eng::GameObject> object;
        eng::Vector3 localPosition;
        eng::Vector3 localScale;
        eng::Vector3 liftLocalPosition;  // a cup's child 1
    };

    void SetActiveSelection(eng::GameObject* shelf, bool active);
    void ChoiseOrder();
    void MoveCandiesCupToTray(const std::string& jarName);
    void MoveLollipopToTray(eng::GameObject* lollipop, eng::GameObject* shelf);
    void TrayIsComplete();
    void CheckTrayPosition();
    void MoveThingToback();
    void ClearTray();
    void TimeIsOverHandler();
    void EndOfTheGame();
    void PushTween(eng::Tween tween);
    void KillStack();
    void StopHints();
    void PutSweetsBack();
    void ShowTrayImage(std::string_view holder, std::string_view prefix, std::string_view item);
    RandomClientsSpawner* PassersBy() const;

    eng::Vector3 _trayStartPos{};
    eng::Ref<eng::GameObject> _lollipopsContainer;
    eng::Ref<eng::GameObject> _candyCupPrefabs;
    eng::Ref<eng::GameObject> _lollipopContainer;
    eng::Ref<eng::GameObject> _trayPrefab;
    eng::Ref<eng::GameObject> _servicedClient;
    eng::Ref<eng::GameObject> _inactiveClients;
    eng::Ref<eng::GameObject> _rand_clients_spawner;
    eng::Ref<eng::GameObject> _candyContainer;
    eng::Ref<eng::Collider2D> _trayCollider;
    eng::Ref<FairFeedingSpawner> _spawner;
    eng::Vector2 _chekingPos{0.6f, -0.8f};
    bool _isCandyContained = false;
    bool _isLollipopContained = false;
    eng::Tween _helperTween;
    std::vector<eng::Tween> destroyableTweens;
    int _maxCustomersToServe = 5;
    Quillo_Tutorials::FingerHints _finger;
    // The tray hint's gestures, kept and moved for each hint, so that a hint builds nothing.
    std::shared_ptr<Tap> _tapHint = std::make_shared<Tap>(eng::Vector3{}, false);
    std::shared_ptr<DragNDrop> _dragHint = std::make_shared<DragNDrop>(eng::Vector3{}, eng::Vector3{}, 0.7f);
    eng::Tween _delayFingerTween;
    eng::Tween _takeCoinsTween;
    eng::Tween _trayTapMove;  // a two-plus tray sliding to the visitor
    bool _popupWasShown = false;
    bool _subscribed = false;
    int _starsShown = -1;
    std::vector<RestPlace> _restPlaces;
};
