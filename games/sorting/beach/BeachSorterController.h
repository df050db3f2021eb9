#pragma once
// The beach ice-cream bar: for 120 s customers come one at a time to the counter, each orders a cone
// of four parts, and the child builds it at the bar's stations; every served cone pays 4 coins. The
// end pop-up comes in the first frame in which the time is over and the counter is free, with one
// to three stars by the cones served. The game reads no age.
//
// The controller runs its own frame step (no scene-controller base), owns the customers and the bar
// orders, and keeps every timed step of the scene on one stack that is killed when the scene ends.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "games/sorting/beach/BeachSorterState.h"

class SorterBar;
class SorterCustomer;
namespace eng {
class GameObject;
}

class BeachSorterController : public eng::Component {
public:
    static constexpr int kGameSeconds = 120;
    static constexpr float kStartCameraX = -4;
    static constexpr const char* kEmployed = "_employed";
    // After the time is over, an order the child leaves this long without a right tap is given up.
    static constexpr float kGiveUpAfter = 10;

    // Scene data.
    eng::Ref<eng::GameObject> _customers;  // its children are the customer figures
    eng::Ref<eng::GameObject> _seller;     // its first child is the seller figure
    eng::Ref<eng::GameObject> _bar;        // the bar with its stand and stations
    eng::Ref<eng::GameObject> _points;     // "Start_point", "Final_point", "End_point"

    BeachSorterController();
    ~BeachSorterController() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The scene's timed steps: customers and bar orders push theirs here.
    std::vector<eng::Tween>& destroyableTweens() { return _destroyableTweens; }
    // Keeps a timed step for the scene's end; finished ones make room first.
    void PushTween(eng::Tween tween);
    // One value per served cone.
    std::vector<float>& ServeQuality() { return _serveQuality; }
    bool TimeIsOver() const { return _timeIsOver; }
    bool IsPopUpShown() const { return _isPopUpShown; }

    // The counter is free while the final point's name holds no "_employed".
    bool IsFinalPointAvailable() const;
    // Cones served, clamped into 1..3.
    int CalculateStars() const;
    void OnTimeIsOverHandler();
    static void RaiseOrder(eng::Transform& objectTransform, int raiseDelta);
    // Takes the counter ("_employed" at the end of the point's name) or frees it (cut at the first).
    static void Employ(eng::GameObject& point);
    static void Release(eng::GameObject& point);

    // For the scene's tests and the scripted players.
    const std::vector<std::unique_ptr<SorterCustomer>>& Customers() const { return _customer; }
    SorterBar* CurrentSorterBar() const { return _sorterBar; }
    eng::GameObject* FinalPoint() const { return _finalPoint.Get(); }
    eng::GameObject* StartPoint() const { return _startPoint.Get(); }
    eng::GameObject* EndPoint() const { return _endPoint.Get(); }
    eng::GameObject* SellerFigure() const;
    Dance CurrentDance() const { return _currenDance; }
    // The scene's camera moves x to `x` in 1 s, out-sine (the start, the walk-outs).
    void MoveCameraX(float x, float duration);

private:
    void Announce(SorterCustomer& customer);
    void OpenSorterBar(SorterCustomer& customer);
    void KillTweens();
    void WatchIdleOrder();

    std::vector<std::unique_ptr<SorterCustomer>> _customer;
    // The bars orders are opened on, made at the start: one more than the customers, as each
    // customer keeps the bar of its last order until its next (it returns the cone through it).
    std::vector<std::unique_ptr<SorterBar>> _bars;
    SorterBar* _sorterBar = nullptr;
    eng::Ref<eng::GameObject> _startPoint, _finalPoint, _endPoint;
    Dance _currenDance = Dance::ROCKNROLL;
    std::optional<Extensions::RandomList<Dance>> _randomDance;
    std::optional<Extensions::RandomList<SorterCustomer*>> _randomCustomer;
    eng::Tween _cameraMoveTween;
    std::vector<eng::Tween> _destroyableTweens;
    std::vector<float> _serveQuality;
    bool _timeIsOver = false;
    bool _isPopUpShown = false;
    bool _subscribed = false;
    eng::Tween _giveUpTween;
    SorterBar* _giveUpBar = nullptr;
    int _giveUpTaps = 0;
};
