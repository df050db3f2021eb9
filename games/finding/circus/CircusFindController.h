#pragma once
// The circus's finding game. A tornado sweeps across the circus grounds and leaves fifteen packages
// scattered about, fading in one after another while it passes. Then a rubbish bin rises from below
// and opens its lid, and the child taps the packages one by one; each flies in an arc into the bin,
// which shakes. The big wheel turns all the time. The game ends when all fifteen are in the bin or the
// 60 s countdown runs out; stars follow the percentage collected and each package pays a coin.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "games/finding/core/BaseFinderController.h"

namespace eng {
class Collider2D;
class Text;
class Transform;
}  // namespace eng

class CircusFindController : public BaseFinderController {
public:
    // Scene data, held as handles.
    eng::Ref<eng::GameObject> _packagePool;       // its children are the candidate packages
    eng::Ref<eng::GameObject> _targetPoint;       // the bin: child "find_target", the lid at child 2
    eng::Ref<eng::GameObject> _tornado;           // with an animator holding "tornado_move"
    eng::Ref<eng::GameObject> _allObjectsToFind;  // holds the counter; drops into view
    eng::Ref<eng::Text> _packageTextCount;        // looked up again at set-up
    eng::Ref<eng::GameObject> _trash;             // shaken at every arrival
    eng::Ref<eng::GameObject> _whell;             // the big wheel, with its child "Cabins"

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    eng::Tween FindingItemObject(float speed) override;
    void OnObjectTaken(FindItemObject* type, eng::GameObject* object, eng::Transform* startParent,
                       bool moveUp) override;

    // The wheel's step: 10 degrees a second about its own z axis, the cabins kept upright.
    void MoveWheel();
    // The end when every package is in the bin in time; runs once, as the time-over end does.
    void AllElementsFoundHandler();
    // The end at time over.
    void EndOfTheGame();
    // p = found * 100 / total (integer division): 0 gives no star, below 30 one, below 95 two, else three.
    static int SetStarsCount(int found, int total);

    const FindTypes& objectsToFind() const { return _objectsToFind; }
    int foundObjectsCount() const { return _foundObjectsCount; }
    bool isReadyToFind() const { return _isReadyToFind; }
    bool winThisGame() const { return _winThisGame; }
    double lastFoundTime() const { return _lastFoundTime; }
    // Seconds the tornado takes (the length of its clip).
    float tornadoSeconds() const { return tornadoSeconds_; }

    static constexpr int kCountSeconds = 60;
    static constexpr int kPackageTargetCount = 15;
    static constexpr float kFoundMovingSpeed = 3;   // world units per second
    static constexpr float kTimeWithoutFound = 8;   // seconds without a press before a hint
    static constexpr float kWheelDegreesPerSecond = 10;
    static constexpr eng::Vector3 kBinHidden{-4.3f, -7, 0};
    static constexpr eng::Vector3 kBinShown{-4.3f, -3.85f, 0};

protected:
    // At the signal of each flight: the first landing silences every effect and praises.
    void OnFindSignal() override;

private:
    void OnStateChangedHandler(FinderStates state);
    void TornadoPassed();
    void MoveLid(eng::Vector3 localPosition, eng::Vector3 localRotation);
    void ShowEnd();

    int _packageTargetCount = kPackageTargetCount;
    int _findingBallCount = 0;
    int _foundObjectsCount = 0;
    bool _isReadyToFind = false;
    bool _winThisGame = false;
    eng::Ref<eng::GameObject> _cabinsParent;
    bool _isMovingWheel = false;
    double _lastFoundTime = 0;  // game time, seconds; 0 before the counter has dropped in
    FindTypes _objectsToFind;
    eng::Ref<eng::Collider2D> _dragCollider;
    bool subscribedToTime_ = false;
    float tornadoSeconds_ = 0;
};
