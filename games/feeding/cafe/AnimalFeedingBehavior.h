#pragma once
// One animal client of the cafe feeding game: it carries its order (a dessert and a coffee drawn from
// what its wish cloud can show), walks to the bar, waits with a patience bar, walks to its chair when
// the salver is ready, takes each item in turn, eats, drinks or throws it away, pays coins onto the
// table and walks out; a client whose patience runs out leaves sad.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "game_core/pools/IPoolElement.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/cafe/CafeObjects.h"

namespace eng {
class Animator;
class SpriteRenderer;
class Sprite;
}  // namespace eng
namespace Pastelle::Spawners {
class FeedingClientsSpawner;
}

namespace Pastelle::Objects {

class AnimalFeedingBehavior : public eng::Component, public Pastelle::Common::IPoolElement {
public:
    static constexpr float MAX_PATIENCE = 1.0f;
    static constexpr float TIME_MULTYPLAYER = 50.0f;

    // (salver, "dessert" or "coffee"): an item was taken from the salver.
    eng::Event<eng::GameObject*, std::string> OnConsumedProduct;
    // The client sits on its chair.
    eng::Event<AnimalFeedingBehavior*> OnReachedChair;
    // (client, start x scale, start position): the client has walked out.
    eng::Event<AnimalFeedingBehavior*, float, eng::Vector2> OnReleseClient;

    bool clientIsActive = false;
    bool decreseOff = false;
    bool servicedFailed = false;
    eng::Ref<eng::GameObject> clientSalver;

    ~AnimalFeedingBehavior() override;

    // From the spawner.
    void InitClient(eng::GameObject* trash);
    void LaunchClient(eng::GameObject* chair, float patienceRate, bool speakOrder);
    void MoveCharToTable();
    void CharacterUpdate();
    void Release();
    // From the controller.
    void MoveCharToChair();
    void CheckGivenProduct5Plus(const std::string& givenName, std::shared_ptr<eng::Sprite> sprite);
    void ShowOrderTutorial(eng::GameObject* target);
    void StopTutor();
    void HideIndicators(bool hideOrderItems);
    void KillTween();

    void SetActiveObject(bool activeState) override { gameObject().SetActive(activeState); }

    float patienceAmount() const { return _patienceAmount; }
    // "client_chair_left" or "client_chair_right"; empty before the first launch.
    std::string_view chairName() const;
    eng::GameObject* activeDessert() const { return _activeDessert.Get(); }
    eng::GameObject* activeCoffee() const { return _activeCoffee.Get(); }
    eng::GameObject* character() const { return _charClient.Get(); }
    eng::Vector2 startClientPos() const { return _startClientPos; }
    // The served step ran for this visit (it runs once).
    bool visitFinished() const { return _visitFinished; }
    bool orderHintPlaying() const;

    void OnDestroy() override;

private:
    template <class F>
    eng::Delegate<> Call(F&& f) {
        return Pastelle::Cafe::Bound(this, std::forward<F>(f));
    }
    eng::Tween After(float seconds, eng::Delegate<> step, eng::TimeMode clock = eng::TimeMode::Unscaled) {
        return Pastelle::Cafe::DelayedOn(*this, seconds, std::move(step), clock);
    }
    void Trigger(std::string_view name);
    float ClipLength(std::string_view clip) const;
    void ChangeDirectionBefore();
    void Mirror();
    void ReachBar();
    void ShowCloud(bool show);
    void GiveUp();
    void SpeakOrder();
    void CharTake(bool dessert, eng::GameObject* orderItem, std::shared_ptr<eng::Sprite> sprite, int choice,
                  int then);
    void ResultOfChoise(eng::GameObject* orderItem, int choice, int then);
    void Coin();
    void CharConsumesProduct(const char* trigger);
    void ServedCharSuccessfuly();
    void CharThrowsProductAway(std::shared_ptr<eng::Sprite> sprite);
    eng::Vector3 SetCharJumpPos() const;
    void CharJoyAfterConsumption(const char* trigger, eng::Vector3 jumpPos);
    void CharServedFinished(eng::Vector3 jumpPos);
    eng::Vector3 GetPosToLeaveChar() const;
    void RaiseRelease();

    eng::Ref<eng::GameObject> _charClient;
    eng::Ref<eng::GameObject> _helperCloud;
    eng::Ref<eng::GameObject> _staffContainer;
    eng::Ref<eng::SpriteRenderer> _foodPlaceHolder;
    eng::Ref<eng::GameObject> _patienceBar;
    eng::Ref<eng::SpriteRenderer> _progressLine;
    eng::Ref<eng::GameObject> _trashObject;
    eng::Ref<Pastelle::Spawners::FeedingClientsSpawner> _spawner;

    std::vector<eng::Ref<eng::GameObject>> _assortmentDessert, _assortmentCoffee;
    std::unique_ptr<Extensions::RandomList<eng::Ref<eng::GameObject>>> _randomDesert, _randomCoffe;
    eng::Ref<eng::GameObject> _activeDessert, _activeCoffee;
    eng::Ref<eng::GameObject> _chairObject;
    eng::Vector2 _startClientPos{};
    float _startLocalScaleX = 1;
    eng::Vector3 _startLocalScale{1, 1, 1};
    float _patienceAmount = MAX_PATIENCE;
    float _patienceDecValue = 0;
    bool _decreseStart = false;
    bool _isOrderSpeaked = false;
    bool _dessertIsGone = false, _coffeeIsGone = false;
    bool _mismatchOfOne = false, _doNotCharge = false, _fullPayment = false;
    bool _visitFinished = false;
    bool _launchedBefore = false;
    eng::Tween _tweenCallback;
    std::shared_ptr<eng::Sprite> _thrownSprite;
    Quillo_Tutorials::FingerHints _finger;
    // The order hint's gesture, kept and moved for each hint, so that a hint builds nothing.
    std::shared_ptr<Tap> _tapHint = std::make_shared<Tap>(eng::Vector3{}, false);
};

}  // namespace Pastelle::Objects
