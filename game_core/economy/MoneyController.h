#pragma once
// The wallet in a screen corner and the coins a game pays: a coin jumps up where it was earned, flies
// along the screen and either lands on the table, where the child taps it to send it on, or flies
// straight into the wallet. Every coin that reaches the wallet adds one to the stored balance. One
// instance, made on first use from its template and kept across scene loads; the coins themselves
// are objects of the scene that paid them.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

namespace eng {
class Collider2D;
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

class MoneyController : public eng::Component {
public:
    static constexpr const char* _prefabPath = "Game/Prefabs/Canvas_Wallet1";

    // Raised with 1 for each coin that reaches the wallet; a plain multicast event.
    eng::Event<int> OnCoinsReceived;

    // Template fields. References are held as handles.
    eng::Ref<eng::Text> _coinsCountDisplay;            // shows the balance
    std::string _coinPrefab = "Game/Prefabs/Coin";     // template of one coin: a sprite, a 2D collider (off)
    float _jumpingCoinAmount = 3;                      // world units
    float _coinSpeed = 25;                             // world units per second
    eng::Ref<eng::RectTransform> _coinsRectTransform;  // the coin icon, where flights end
    eng::Vector2 _randomRangeCoinPosition{5, 5};       // pixels of scatter at the start
    eng::Ref<eng::RectTransform> _moneyWindow;         // the window that slides in and out

    // The one wallet; made from the template (or, without it, as a bare object that counts coins but
    // shows none) when no live one exists. Never null.
    static MoneyController* Instance();
    static MoneyController* InstanceIfMade() { return _instance.Get(); }

    void Awake() override;
    void Update() override;

    // Puts the window at `startPos` (default (-310, -45)) and shows the wallet; `endPos` (default
    // (160, -45)) is where ShowMoneyWindow slides it. Games call it when their scene starts.
    void ActivateMoneyController(std::optional<eng::Vector3> startPos = std::nullopt,
                                 std::optional<eng::Vector3> endPos = std::nullopt);
    void DeactivateMoneyController();
    void SetActiveState(bool isActive);
    // Slides over 1 s of game time.
    void ShowMoneyWindow();
    void HideMoneyWindow();

    // `amount` coins fly from around the world point straight into the wallet, 0.2 to 0.4 s apart.
    // `parent` is not used.
    void ReceiveMoney(eng::Vector3 worldPositionStart, int amount, eng::Transform* parent = nullptr);
    // `amount` coins fly from `worldPositionStart` to points within `deviation` world units of
    // `tablePosition` and wait there for a tap; in a two-plus scene they fly on into the wallet.
    // `parent`: the coins' parent (none: the scene's root).
    void PutCoinOnTable(eng::Vector3 worldPositionStart, eng::Vector3 tablePosition, int amount,
                        eng::Transform* parent, float deviation, const std::string& layerName,
                        int sortingOrder, bool scaleCoins);
    // Sends every coin on the table to the wallet at the next frame.
    void TakeAllCoins();
    // The coins lying (or falling) on the table, held as handles.
    const std::vector<eng::Ref<eng::GameObject>>& CoinsOnTable() const { return _coinsOnTable; }
    void OnFeedingEnded(int maxCustomers);

    // Where the window is put when activated and where it slides to.
    eng::Vector3 StartWindowPosition() const { return _startWindowPosition; }
    eng::Vector3 EndWindowPosition() const { return _endWindowPosition; }
    // Coins flying to the wallet or sent to it and not yet on their way.
    int CoinsOnTheirWay() const;

    static void ResetForNewRun() { _instance.Reset(); }

private:
    // A coin whose tweens are running.
    struct CoinFlight {
        eng::Ref<eng::GameObject> coin;
        eng::Tween jump;
        eng::Tween move;
        bool toWallet = false;
    };

    void AnimateCoin(eng::GameObject* animated, bool addOnEnd, eng::Vector3 screenStartPosition,
                     eng::Vector3 screenEndPosition, eng::GameObject* parent, const std::string& layerName,
                     int sortingOrder, bool scaleCoins);
    void OnCoinArrived(eng::Handle coin, bool toWallet);
    void TouchCoinAndReceive(eng::Collider2D* touchedCollider, bool isPlaySound);
    void CallEndTween();
    void OnTimeIsOver();
    void OnSceneLoaded(const eng::SceneInfo& scene, eng::LoadSceneMode mode);
    // The delayed calls of `amount` coins: the first at once, each next one 0.2 to 0.4 s later.
    template <class F>
    void ScheduleCoins(int amount, F&& each);
    void PushTween(eng::Tween tween);
    CoinFlight* FlightOf(eng::Handle coin);
    void Credit(int coins);
    void ShowBalance();
    eng::Vector3 IconScreenPosition() const;

    static inline eng::Ref<MoneyController> _instance;

    eng::Vector3 _startWindowPosition{-310, -45, 0};
    eng::Vector3 _endWindowPosition{160, -45, 0};
    std::vector<eng::Tween> _destroyableTweens;
    std::vector<eng::Ref<eng::GameObject>> _coinsOnTable;
    std::vector<CoinFlight> _flights;
    int _sentNotFlying = 0;  // coins sent to the wallet whose flight has not begun
    eng::Tween _callForCoinsGot;
    eng::Tween _finishSceneTween;
};
