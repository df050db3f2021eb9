/*
 * Flies coins to an on-screen wallet or onto a table, and credits each wallet coin when it lands.
 * ReceiveMoney and PutCoinOnTable schedule staggered calls into AnimateCoin, which plays a jump,
 * then a straight move, then calls OnCoinArrived. Table coins wait in _coinsOnTable until a tap or
 * TakeAllCoins sends them through TouchCoinAndReceive, back into AnimateCoin with the wallet as
 * goal. _sentNotFlying and _flights together tell OnSceneLoaded which coins are still owed when a
 * load cuts their way short.
 */
#include "game_core/economy/MoneyController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/progress/AgeController.h"

namespace {

constexpr const char* kCoinClip = "moneta";
constexpr const char* kDropClip = "CoinDrop";
constexpr const char* kReminderClip = "qv-121";
constexpr const char* kWalletLayer = "Foreground";
constexpr int kWalletOrder = 15000;
constexpr float kJumpSeconds = 0.5f;
constexpr float kDropDelay = 0.1f;
constexpr float kCollectDelay = 4;   // seconds of game time after the last tap
constexpr float kReminderDelay = 5;  // seconds of real time after the time ran out
constexpr float kWindowSlide = 1;    // seconds of game time

// A world point as the main camera shows it (pixels, bottom-left origin).
bool ToScreen(eng::Vector3 world, eng::Vector3& out) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return false;
    out = camera->WorldToScreenPoint(world);
    return true;
}

}  // namespace

MoneyController* MoneyController::Instance() {
    if (MoneyController* live = _instance.Get()) return live;
    eng::GameObject* clone = eng::InstantiateTemplate(_prefabPath);
    MoneyController* wallet = clone ? clone->GetComponent<MoneyController>() : nullptr;
    if (!wallet) {
        eng::Log::Error(std::string("MoneyController: no wallet template at ") + _prefabPath +
                        "; coins are counted without a wallet on screen");
        // A clone without the component is removed, and a bare object takes its place. That one
        // has no window, text or icon, which is why the methods using them check first.
        if (clone) eng::Destroy(clone);
        clone = eng::GameObject::Create("MoneyController");
        wallet = clone->AddComponent<MoneyController>();
    }
    clone->SetName("MoneyController");
    _instance = wallet;
    // Hooked once for each wallet made, since later calls return the live one at the top.
    eng::Engine::Current().Scenes().sceneLoaded.Add(eng::Bind(wallet, &MoneyController::OnSceneLoaded));
    return wallet;
}

void MoneyController::Awake() {
    _coinsOnTable.clear();
    // Room for a game's worth of coins, so that paying and flying them does not grow the lists.
    _coinsOnTable.reserve(64);
    _flights.reserve(64);
    _destroyableTweens.reserve(64);
    ShowBalance();
    gameObject().MarkPersistent();
    // Stays inactive until ActivateMoneyController turns it on.
    SetActiveState(false);
    TimeController::Instance()->TimeIsOverEvent.Add(eng::Bind(this, &MoneyController::OnTimeIsOver));
}

void MoneyController::ShowBalance() {
    // Reads the balance at the moment of the call; Credit calls this after each change it makes.
    if (eng::Text* text = _coinsCountDisplay.Get()) text->text = std::to_string(CoinsController::GetCoins());
}

void MoneyController::ActivateMoneyController(std::optional<eng::Vector3> startPos,
                                              std::optional<eng::Vector3> endPos) {
    // Both positions are stored for the later slides. The defaults move the window 470 units to
    // the right, from -310 to 160, at an unchanged height.
    _startWindowPosition = startPos.value_or(eng::Vector3{-310, -45, 0});
    _endWindowPosition = endPos.value_or(eng::Vector3{160, -45, 0});
    if (eng::RectTransform* window = _moneyWindow.Get())
        window->SetAnchoredPosition({_startWindowPosition.x, _startWindowPosition.y});
    SetActiveState(true);
}

void MoneyController::DeactivateMoneyController() {
    if (eng::RectTransform* window = _moneyWindow.Get())
        window->SetAnchoredPosition({_endWindowPosition.x, _endWindowPosition.y});
    SetActiveState(false);
}

void MoneyController::SetActiveState(bool isActive) {
    gameObject().SetActive(isActive);
}

void MoneyController::ShowMoneyWindow() {
    if (eng::RectTransform* window = _moneyWindow.Get())
        eng::tween::AnchorPosition(*window, {_endWindowPosition.x, _endWindowPosition.y}, kWindowSlide);
}

void MoneyController::HideMoneyWindow() {
    eng::RectTransform* window = _moneyWindow.Get();
    if (!window) return;
    // Put at the shown place first, so the slide out covers the whole way wherever the window was.
    window->SetAnchoredPosition({_endWindowPosition.x, _endWindowPosition.y});
    eng::tween::AnchorPosition(*window, {_startWindowPosition.x, _startWindowPosition.y}, kWindowSlide);
}

void MoneyController::OnFeedingEnded(int) {}

void MoneyController::PushTween(eng::Tween tween) {
    // Ended calls are dropped at each push, so the list holds little more than what is still
    // pending.
    std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

template <class F>
void MoneyController::ScheduleCoins(int amount, F&& each) {
    float delay = 0;
    for (int i = 0; i < amount; ++i) {
        // The callable is passed on as it is, not forwarded, because the loop needs it again for
        // the next coin.
        PushTween(
            eng::tween::DelayedCall(delay, eng::Delegate<>::Keyed(this, each, this), eng::TimeMode::Scaled));
        // The delays add up: the first coin leaves at 0, the second after 0.2 to 0.4 seconds, the
        // third after 0.4 to 0.8.
        delay += eng::Rng().RangeFloat(0.2f, 0.4f);
    }
}

eng::Vector3 MoneyController::IconScreenPosition() const {
    // The wallet canvas draws in screen space: the icon's world position is a screen point.
    const eng::RectTransform* icon = _coinsRectTransform.Get();
    // Without an icon the goal is the screen origin, the bottom-left corner.
    return icon ? icon->transform().Position() : eng::Vector3{};
}

void MoneyController::ReceiveMoney(eng::Vector3 worldPositionStart, int amount, eng::Transform*) {
    if (amount <= 0) return;
    // Counted before any coin flies, so a scene load in between still knows what is owed. Each
    // call takes its own coin off again: after one of three has started, two remain here and the
    // third is found in _flights.
    _sentNotFlying += amount;
    ScheduleCoins(amount, [this, worldPositionStart] {
        --_sentNotFlying;
        eng::Vector3 start;
        if (!ToScreen(worldPositionStart, start)) {
            eng::Log::Error("MoneyController: no main camera to fly a coin; it is counted at once");
            Credit(1);
            return;
        }
        start.x += eng::Rng().RangeFloat(-_randomRangeCoinPosition.x, _randomRangeCoinPosition.x);
        start.y += eng::Rng().RangeFloat(-_randomRangeCoinPosition.y, _randomRangeCoinPosition.y);
        start.z = 0;
        AnimateCoin(nullptr, true, start, IconScreenPosition(), nullptr, kWalletLayer, kWalletOrder, false);
    });
}

void MoneyController::PutCoinOnTable(eng::Vector3 worldPositionStart, eng::Vector3 tablePosition, int amount,
                                     eng::Transform* parent, float deviation, const std::string& layerName,
                                     int sortingOrder, bool scaleCoins) {
    if (amount <= 0) return;
    // The delayed calls may run after the parent is gone, so they hold a reference that can be
    // checked instead of a raw pointer.
    const eng::Ref<eng::GameObject> parentObject(parent ? &parent->gameObject() : nullptr);
    // The sign of the deviation does not matter; the range below needs its lower bound first.
    const float dev = std::fabs(deviation);
    ScheduleCoins(amount, [=, this] {
        // A point of the disc of radius `dev` around the table point.
        const float d = eng::Rng().RangeFloat(-dev, dev);
        // Half the width of the disc at height d: with dev 2 and d 1.2 it is 1.6, so x lies within
        // 1.6 of the table point. The max keeps a rounding error below zero out of the square
        // root.
        const float h = std::sqrt(std::max(0.0f, dev * dev - d * d));
        const eng::Vector3 landing{eng::Rng().RangeFloat(tablePosition.x - h, tablePosition.x + h),
                                   tablePosition.y + d, 0};
        // The age is asked when the coin starts, not when it was scheduled. At two-plus the coin
        // skips the table and goes straight to the wallet.
        const bool toWallet = AgeController::IsAge(Age::AGE_TWO_PLUS);
        eng::Vector3 start, end;
        if (!ToScreen(worldPositionStart, start) || !ToScreen(landing, end)) {
            eng::Log::Error("MoneyController: no main camera to put a coin on the table");
            return;
        }
        if (toWallet) end = IconScreenPosition();
        AnimateCoin(nullptr, toWallet, start, end, parentObject.Get(), layerName, sortingOrder, scaleCoins);
    });
}

// The pointer leads into a vector and is good only until _flights grows or shrinks, so callbacks
// search again by handle instead of keeping it.
MoneyController::CoinFlight* MoneyController::FlightOf(eng::Handle coin) {
    for (CoinFlight& f : _flights)
        if (f.coin.GetHandle() == coin) return &f;
    return nullptr;
}

// A null `animated` makes a new coin from the template; otherwise the given coin is sent off again
// from the start position. `addOnEnd` selects the wallet, with a credit on arrival, over the
// table.
void MoneyController::AnimateCoin(eng::GameObject* animated, bool addOnEnd, eng::Vector3 screenStartPosition,
                                  eng::Vector3 screenEndPosition, eng::GameObject* parent,
                                  const std::string& layerName, int sortingOrder, bool scaleCoins) {
    const eng::Camera* camera = eng::Camera::Main();
    eng::GameObject* coin = animated;
    if (!coin) coin = camera ? eng::InstantiateTemplate(_coinPrefab, parent) : nullptr;
    if (!coin || !camera) {
        eng::Log::Error("MoneyController: cannot fly a coin (" +
                        std::string(camera ? "no coin template at " + _coinPrefab : "no main camera") + ")");
        if (coin) eng::Destroy(coin);
        // A wallet coin that cannot be shown still counts; a table coin was not earned yet and is
        // dropped.
        if (addOnEnd) Credit(1);
        return;
    }
    // Half the camera's z puts coins between the camera and the plane z = 0: a camera at -10 gives
    // -5.
    const float depth = camera->transform().Position().z / 2;
    eng::Vector3 start = camera->ScreenToWorldPoint(screenStartPosition);
    eng::Vector3 end = camera->ScreenToWorldPoint(screenEndPosition);
    start.z = end.z = depth;
    eng::Transform& t = coin->transform();
    if (scaleCoins) t.SetLocalScale(t.LocalScale() * 1.5f);
    t.SetPosition(start);

    if (addOnEnd) {
        AudioPlayer::Instance()->Play(kCoinClip, 0, 0.6f, false);
    } else {
        // Listed from take-off, so the end of the time finds the coin even before it has landed.
        _coinsOnTable.emplace_back(coin);
        // A new table coin starts the collect delay afresh. CallEndTween sets it again only once
        // the time is over, so coins laid out after that are collected too.
        _finishSceneTween.Kill();
        CallEndTween();
    }
    if (auto* sprite = coin->GetComponent<eng::SpriteRenderer>()) {
        sprite->SetSortingLayerName(layerName);
        sprite->SetSortingOrder(sortingOrder);
    }
    if (auto* renderer = coin->GetComponent<eng::Renderer>()) {
        renderer->SetSortingLayerName(layerName);
        renderer->SetSortingOrder(sortingOrder + 1);
    }

    CoinFlight* flight = FlightOf(coin->GetHandle());
    // A coin sent on from the table reuses its entry, so it has one entry at a time and toWallet
    // merely changes to true.
    if (!flight) flight = &_flights.emplace_back();
    flight->coin = coin;
    flight->toWallet = addOnEnd;
    flight->move = {};
    const eng::Handle handle = coin->GetHandle();
    // Constant speed: a distance of 12 at speed 8 takes 1.5 seconds, after the half second of the
    // jump. The lower bound prevents a division by zero.
    const float seconds = eng::Vector3::Distance(start, end) / std::max(_coinSpeed, 1e-3f);
    flight->jump =
        eng::tween::PunchPosition(t, {0, _jumpingCoinAmount, 0}, kJumpSeconds,
                                  {.vibrato = 1, .elasticity = 1})
            .SetLink(coin)
            .OnComplete(eng::Delegate<>::Keyed(
                this,
                [this, handle, end, seconds, addOnEnd] {
                    // The coin or its entry can vanish during the jump; then no move starts.
                    auto* c = static_cast<eng::GameObject*>(eng::ObjectTable::Instance().Resolve(handle));
                    CoinFlight* f = FlightOf(handle);
                    if (!c || !f) return;
                    // Kept in the entry so that TouchCoinAndReceive can stop it halfway.
                    f->move =
                        eng::tween::Move(c->transform(), end, seconds)
                            .SetLink(c)
                            .OnComplete(eng::Delegate<>::Keyed(
                                this, [this, handle, addOnEnd] { OnCoinArrived(handle, addOnEnd); }, this));
                },
                this));
}

void MoneyController::OnCoinArrived(eng::Handle handle, bool toWallet) {
    // Removed before the credit, so CoinsOnTheirWay cannot count a coin that is already paid, and
    // removed even if the object is gone.
    std::erase_if(_flights, [handle](const CoinFlight& f) { return f.coin.GetHandle() == handle; });
    auto* coin = static_cast<eng::GameObject*>(eng::ObjectTable::Instance().Resolve(handle));
    if (!coin) return;
    if (!toWallet) {
        PushTween(eng::tween::DelayedCall(
            kDropDelay, [] { AudioPlayer::Instance()->Play(kDropClip, 0, 1, false); },
            eng::TimeMode::Scaled));
        // From here on the landed coin can be hit by a tap.
        if (auto* collider = coin->GetComponent<eng::Collider2D>()) collider->SetEnabled(true);
        return;
    }
    Credit(1);
    // Finds something only for a coin that was tapped on the table; one sent by ReceiveMoney was
    // never listed.
    std::erase_if(_coinsOnTable,
                  [handle](const eng::Ref<eng::GameObject>& c) { return c.GetHandle() == handle; });
    // Gone before the listeners hear of it: one that throws cannot leave the coin on screen.
    eng::Destroy(coin);
    if (!OnCoinsReceived.Empty()) OnCoinsReceived.Raise(1);
}

void MoneyController::Credit(int coins) {
    CoinsController::ReceiveCoins(coins);
    ShowBalance();
}

void MoneyController::Update() {
    if (!eng::Input::Pointer().down) return;
    // Any press, even beside the coins, puts off the automatic collecting by starting its delay
    // again.
    _finishSceneTween.Kill();
    CallEndTween();
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    const eng::Vector2 screen = eng::Input::Pointer().position;
    const eng::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    eng::Collider2D* hit = eng::Physics2D::OverlapPoint({world.x, world.y});
    if (!hit) return;
    const eng::Handle coin = hit->gameObject().GetHandle();
    // The point may hit some other collider, so only objects listed as table coins are taken.
    if (std::any_of(_coinsOnTable.begin(), _coinsOnTable.end(),
                    [coin](const eng::Ref<eng::GameObject>& c) { return c.GetHandle() == coin; }))
        TouchCoinAndReceive(hit, true);
}

void MoneyController::TouchCoinAndReceive(eng::Collider2D* touchedCollider, bool isPlaySound) {
    // Collecting has begun, so the spoken reminder is no longer needed.
    _callForCoinsGot.Kill();
    if (!touchedCollider) return;
    eng::GameObject& coin = touchedCollider->gameObject();
    if (auto* sprite = coin.GetComponent<eng::SpriteRenderer>()) {
        sprite->SetSortingLayerName(kWalletLayer);
        sprite->SetSortingOrder(kWalletOrder);
    }
    // A second tap can no longer hit the coin while it flies.
    touchedCollider->SetEnabled(false);
    if (isPlaySound) AudioPlayer::Instance()->Play(kCoinClip, 0, 0.6f, false);
    // A coin still falling to the table stops falling before it flies to the wallet.
    if (CoinFlight* flight = FlightOf(coin.GetHandle())) {
        flight->jump.Kill();
        flight->move.Kill();
    }
    eng::Vector3 start;
    if (!ToScreen(coin.transform().Position(), start)) {
        eng::Log::Error("MoneyController: no main camera to fly a coin; it is counted at once");
        // The entry goes before the credit, so the coin is not also counted as on its way.
        std::erase_if(_flights,
                      [&coin](const CoinFlight& f) { return f.coin.GetHandle() == coin.GetHandle(); });
        Credit(1);
        eng::Destroy(&coin);
        return;
    }
    AnimateCoin(&coin, true, start, IconScreenPosition(), nullptr, kWalletLayer, kWalletOrder, false);
}

// Callers kill the earlier _finishSceneTween first; the assignment below would otherwise lose the
// handle of a running one.
void MoneyController::CallEndTween() {
    if (TimeController::Instance()->LeftTime() > 0) return;
    _finishSceneTween = eng::tween::DelayedCall(kCollectDelay,
                                                eng::Delegate<>::Keyed(
                                                    this, [this] { TakeAllCoins(); }, this),
                                                eng::TimeMode::Scaled);
}

void MoneyController::TakeAllCoins() {
    if (_coinsOnTable.empty()) return;
    // One or two coins are heard; three or more are collected without the coin sound.
    const bool sound = _coinsOnTable.size() < 3;
    for (const eng::Ref<eng::GameObject>& listed : _coinsOnTable) {
        // Owed from this moment, so a scene load before the call runs still credits the coin.
        ++_sentNotFlying;
        // A copy for the callback, since `listed` refers into the list that is cleared below.
        const eng::Ref<eng::GameObject> coin = listed;
        PushTween(eng::tween::DelayedCall(0,
                                          eng::Delegate<>::Keyed(
                                              this,
                                              [this, coin, sound] {
                                                  --_sentNotFlying;
                                                  eng::GameObject* c = coin.Get();
                                                  if (!c) return;
                                                  TouchCoinAndReceive(c->GetComponent<eng::Collider2D>(),
                                                                      sound);
                                              },
                                              this),
                                          eng::TimeMode::Scaled));
    }
    // Emptied at once, so the reminder finds nothing left to ask for and a second call returns
    // early.
    _coinsOnTable.clear();
}

void MoneyController::OnTimeIsOver() {
    // The reminder is armed only if coins lie on the table at the moment the time runs out.
    if (_coinsOnTable.empty()) return;
    _callForCoinsGot =
        eng::tween::DelayedCall(kReminderDelay,
                                eng::Delegate<>::Keyed(
                                    this,
                                    [this] {
                                        // Only while there is still something to collect.
                                        if (!_coinsOnTable.empty())
                                            AudioPlayer::Instance()->Play(kReminderClip, 0, 1, false);
                                    },
                                    this),
                                eng::TimeMode::Unscaled);
}

// Coins that are on the table or falling to it are left out, as their toWallet is still false.
int MoneyController::CoinsOnTheirWay() const {
    int coins = _sentNotFlying;
    for (const CoinFlight& f : _flights)
        if (f.toWallet) ++coins;
    return coins;
}

void MoneyController::OnSceneLoaded(const eng::SceneInfo&, eng::LoadSceneMode) {
    // Coins already sent to the wallet were earned: they count although their objects ended with
    // the old scene (no event: its listeners belonged to that scene too).
    const int earned = CoinsOnTheirWay();
    if (earned > 0) Credit(earned);
    _sentNotFlying = 0;
    _flights.clear();
    while (!_destroyableTweens.empty()) {
        const eng::Tween tween = _destroyableTweens.back();
        // Taken off the list before the kill, so the loop shrinks the list on each pass and ends.
        _destroyableTweens.pop_back();
        // Paused ones too: a coin call that outlived its scene would pay twice.
        if (tween.IsActive()) tween.Kill(false);
    }
    // Untouched table coins go without a credit. A tapped one still in flight is listed here as
    // well, but was already credited above.
    for (const eng::Ref<eng::GameObject>& coin : _coinsOnTable)
        if (eng::GameObject* c = coin.Get()) eng::Destroy(c);
    _coinsOnTable.clear();
    // The reminder belongs to the scene whose coins it asks for.
    _callForCoinsGot.Kill();
}
