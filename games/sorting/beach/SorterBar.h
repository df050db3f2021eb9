#pragma once
// One order at the beach bar: the child picks a wafer, a ball, a jam and a decoration, each the one
// the customer's bubble shows; after each right tap the seller walks to the station, the stand with
// the cone moves under it and the part appears on the cone; after the fourth the cone flies into the
// customer's hand and 4 coins into the wallet. A wrong item of the right kind plays a voice and
// changes nothing. Finger hints point at the right item when the child waits. A plain object owned
// by the scene controller, whose tween stack takes its timed steps. The controller makes its bars at
// its start and opens one for each order, so that an order builds no objects.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/sorting/beach/BeachSorterState.h"

class BeachSorterController;
class SorterCustomer;
namespace Quillo_Tutorials {
class FingerTutorial;
class TutorialPrimitiveBase;
}  // namespace Quillo_Tutorials
namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng

class SorterBar {
public:
    static constexpr float kHintDelay = 7;   // seconds without a right tap before a hint
    static constexpr float kStandSpeed = 4;  // world units a second
    static constexpr float kSellerSpeed = 3;
    static constexpr int kCoinsPerCone = 4;

    // `bar` holds "Stand", "List_wafers" and the three machines; `seller` is the seller figure.
    SorterBar(BeachSorterController& controller, eng::GameObject& bar, eng::GameObject& seller);
    ~SorterBar();
    SorterBar(const SorterBar&) = delete;
    SorterBar& operator=(const SorterBar&) = delete;

    // A new order of `customer`: the wafer choice, with the wafer list fading in and its hint
    // scheduled. The cone comes back to the stand first if the last bar order left it in a hand.
    void Open(SorterCustomer& customer);

    BeachSorterBarState State() const { return _state; }
    // Stores the state, then raises OnStateChangedEvent with it.
    void State(BeachSorterBarState state);

    void SorterBarUpdate();
    void HideFingerTutorial();
    void ShowFingerTutorial(std::shared_ptr<Quillo_Tutorials::TutorialPrimitiveBase> primitive,
                            std::function<void()> OnShowTutorial = {}, std::optional<float> delay = {});
    // Puts the stand cone back on the stand; nothing when it is there already.
    void ReturnIceCreamToPool();
    // After the time is over: the child left this order, so the customer goes without a cone and the
    // counter frees for the end.
    void Abandon();
    // In one of the four choices, with no right tap's steps running.
    bool IsWaitingForChoice() const;
    int RightTaps() const { return _rightTaps; }
    // The tap test of the frame: a pushed 0 s delayed call after a right tap, none otherwise.
    eng::Tween CheckTouchToNecessaryComponent(std::string_view typeComponent);

    eng::Tween ShowComponent(eng::GameObject& component, float duration);
    eng::Tween HideComponent(eng::GameObject& component, float duration);
    eng::Tween DisplayComponentOnStand(eng::GameObject& component, float duration);
    eng::Tween MoveObjectToPoint(eng::Transform& transformObject, float point, float speed);
    eng::Tween MoveSellerToPoint(float point, float speed, bool rightSide);
    // Makes the room of the lists the bars gather a station's sprites and colliders in (the scene's
    // load calls it, so that an order gathers without allocating).
    static void ReserveLists();
    static void SwitchOffColliderOnObject(eng::GameObject& transformObject);
    static void EnableColliderOnObject(eng::GameObject& transformObject);
    static float GetMoveTime(eng::Vector3 from, eng::Vector3 to, float speed);
    static void RaiseOrder(eng::Transform& objectTransform, int raiseDelta);
    // The kind word of a choice state ("wafer", "ball", "jam", "decor"); empty for the others.
    static std::string_view KindWord(BeachSorterBarState state);

    eng::Event<BeachSorterBarState> OnStateChangedEvent;

    // For the scene's tests and the scripted players.
    SorterCustomer& Customer() const { return *_customer; }
    // The customer of the last order opened here; none before the first.
    SorterCustomer* CustomerIfOpened() const { return _customer; }
    eng::GameObject* IceCream() const { return _iceCream.Get(); }
    eng::GameObject* NecessaryComponent() const { return _necessaryComponent.Get(); }
    const Quillo_Tutorials::FingerTutorial* FingerTutorial() const { return _fingerTutorial.get(); }
    bool HintPending() const { return _helperDelayTween.IsActive(); }
    // The station of a choice state: the wafer list or a machine; none for the other states.
    eng::GameObject* StationOf(BeachSorterBarState state) const;

private:
    void OnStateChangedHandler(BeachSorterBarState state);
    void GiveOrder();
    void WaferChain();
    void BallChain();
    void JamChain();
    void DecorChain();
    void WorkOn();
    void WorkOff();
    void ScheduleHint(eng::GameObject* station, std::size_t orderIndex, std::string_view child = {});
    void ShowPendingHint();
    // Runs `next` when `tween` ends; a missing tween (content that shows nothing) waits `fallback`
    // seconds instead, so an order never stalls.
    void Then(eng::Tween tween, float fallback, std::function<void()> next);
    void Speech(std::string_view first, std::string_view second);
    eng::Tween Push(eng::Tween tween);
    bool InOrder(const std::string& name) const;

    SorterCustomer* _customer = nullptr;
    // The customer's order; an empty one until the first order opens.
    const std::vector<std::string>* _customerOrder = &kNoOrder;
    static inline const std::vector<std::string> kNoOrder;
    BeachSorterController& _controller;
    eng::Ref<eng::GameObject> _bar;
    eng::Ref<eng::GameObject> _seller;
    eng::Ref<eng::GameObject> _iceCreamMachine, _jamMachine, _decorMachine;
    eng::Ref<eng::GameObject> _stand;
    eng::Ref<eng::GameObject> _waferList;
    eng::Ref<eng::GameObject> _customerHand;
    eng::Ref<eng::GameObject> _iceCream;
    eng::Ref<eng::GameObject> _necessaryComponent;
    eng::Ref<eng::Animator> _sellerAnimator;
    BeachSorterBarState _state = BeachSorterBarState::NONE;
    bool _chainRunning = false;
    int _rightTaps = 0;
    float _helperDelayDuration = 4;
    eng::Tween _helperDelayTween;
    Quillo_Tutorials::FingerHints _fingerTutorial;
    // The tap hint's gesture, kept and moved for each hint, so that a hint builds nothing.
    std::shared_ptr<Tap> _tapHint = std::make_shared<Tap>(eng::Vector3{}, false);
    std::shared_ptr<Quillo_Tutorials::TutorialPrimitiveBase> _pendingPrimitive;
    std::function<void()> _pendingCallback;
};
