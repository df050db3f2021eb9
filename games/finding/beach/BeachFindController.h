#pragma once
// The beach's finding game. Seven kinds of beach toys lie about the sand, each shown as a logo on a
// panel that slides into view. A tapped toy flies into its logo, which turns into a check mark; a toy
// already found (or flying) shakes its head instead. Birds call now and then, and a cupid flies in
// every 13 s to shoot a love arrow. The game ends when all seven are found or the 60 s countdown runs
// out; stars follow the share found and each toy pays a coin.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "game_core/decor/LumoCupidController.h"
#include "games/finding/core/BaseFinderController.h"

namespace eng {
class Collider2D;
class RectTransform;
class Text;
class Transform;
}  // namespace eng

class BeachFindController : public BaseFinderController {
public:
    // Scene data, held as handles. A pool's children are its toy's candidates.
    eng::Ref<eng::GameObject> _ballPool;
    eng::Ref<eng::GameObject> _bucketPool;
    eng::Ref<eng::GameObject> _circlePool;
    eng::Ref<eng::GameObject> _hatPool;
    eng::Ref<eng::GameObject> _shellPool;
    eng::Ref<eng::GameObject> _shipPool;
    eng::Ref<eng::GameObject> _shovelPool;
    eng::Ref<eng::RectTransform> _allObjectsToFind;  // the panel of the seven logos
    // Each logo has an image and, as its child 1, a check mark hidden at the start.
    eng::Ref<eng::GameObject> _ballLogo;
    eng::Ref<eng::GameObject> _bucketLogo;
    eng::Ref<eng::GameObject> _circleLogo;
    eng::Ref<eng::GameObject> _hatLogo;
    eng::Ref<eng::GameObject> _shellLogo;
    eng::Ref<eng::GameObject> _shipLogo;
    eng::Ref<eng::GameObject> _shovelLogo;
    eng::Ref<LumoCupidController> _cupidController;
    eng::Ref<eng::Transform> _leftShotTarget;
    eng::Ref<eng::Transform> _rightShotTarget;

    BeachFindController();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    eng::Tween TouchController(eng::Collider2D* touched, FindTypes& types, bool unused) override;
    eng::Tween FindingItemObject(float speed) override;
    void OnObjectTaken(FindItemObject* type, eng::GameObject* object, eng::Transform* startParent,
                       bool moveUp) override;

    // found / types / 0.3 to the nearest integer (ties to even), kept within 1..3.
    static int SetStarsCount(int found, int types);
    // The end, for both finding everything and time over; runs once.
    void AllElementsFoundHandler();
    // One cupid flight from the next side of the bag.
    void CallCupidon();

    const FindTypes& objectsToFind() const { return _objectsToFind; }
    int foundObjectsCount() const { return _foundObjectsCount; }
    bool isReadyToFind() const { return _isReadyToFind; }
    bool winThisGame() const { return _winThisGame; }
    // Game time of the next bird call, seconds.
    double nextBirdCallTime() const { return _lastRandomSoundTime + _randomSoundDelta; }
    // The start of the last cupid flight asked for (none before the first).
    std::optional<eng::Vector3> lastCupidStart() const { return lastCupidStart_; }

    static constexpr int kCountSeconds = 60;
    static constexpr float kFoundMovingSpeed = 14;  // world units per second
    static constexpr float kTimeWithoutFound = 8;   // seconds without a press before a hint
    static constexpr float kCupidShotDeltaTime = 13;
    static constexpr eng::Vector2 kPanelShown{153, -5.2f};
    static constexpr eng::Vector2 kPanelHidden{153, 70};

private:
    void OnStateChangedHandler(FinderStates state);
    void OpenSearch();
    void Refuse(eng::GameObject& tapped);
    void PushTween(eng::TweenHandle tween);

    Extensions::RandomList<int> randCupidSide;
    int _foundObjectsCount = 0;
    float _punchDuration = 1;            // seconds
    double _lastRandomSoundTime = 5;     // game time of the last bird call
    double _randomSoundDelta = 0;        // seconds to the next bird call
    bool _isReadyToFind = false;
    bool _winThisGame = false;
    double _lastFoundTime = 0;           // game time; 0 before the search opens
    double _timeOfLastCupidShot = 0;     // game time
    FindTypes _objectsToFind;
    eng::Ref<eng::Collider2D> _dragCollider;
    std::vector<eng::TweenHandle> _destroyableTweens;  // killed when the scene ends
    bool subscribedToTime_ = false;
    std::optional<eng::Vector3> lastCupidStart_;
};
