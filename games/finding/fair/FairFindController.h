#pragma once
// The fair's finding game. The scene opens on the whole fair while a crowd murmurs and two voices
// explain; then the camera zooms onto a sweets stall where five cookies and two sodas are hidden on
// randomly chosen stall sprites, each shown as a logo on a panel. A tapped item flies into its logo,
// which turns into a check mark. Visitors keep walking across the fair. The game ends when all seven
// are found or the 60 s countdown runs out; stars follow the share found and each item pays a coin.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/common/CyclicList.h"
#include "games/finding/core/BaseFinderController.h"
#include "games/finding/fair/FairCustomer.h"

namespace eng {
class Collider2D;
class Image;
class RectTransform;
class SpriteRenderer;
class Transform;
}  // namespace eng

class FairFindController : public BaseFinderController {
public:
    // Scene data, held as handles.
    eng::Ref<eng::GameObject> _customersParent;                  // idle walkers
    eng::Ref<eng::GameObject> _positionsPoolParent;              // path points, left to right
    std::vector<eng::Ref<eng::SpriteRenderer>> _cookiesSprites;  // at least 5, without colliders
    std::vector<eng::Ref<eng::SpriteRenderer>> _drinksSprites;   // at least 2, without colliders
    eng::Ref<eng::RectTransform> _allObjectsToFind;              // the search panel
    eng::Ref<eng::Image> _goldcookieLogo;
    eng::Ref<eng::Image> _chokocookieLogo;
    eng::Ref<eng::Image> _yellowcookieLogo;
    eng::Ref<eng::Image> _bluecookieLogo;
    eng::Ref<eng::Image> _rosescookieLogo;
    eng::Ref<eng::Image> _lemonSodaLogo;
    eng::Ref<eng::Image> _mojitoSodaLogo;

    float walkSpeed = 1.5f;  // world units per second

    FairFindController();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    eng::Tween TouchController(eng::Collider2D* touched, FindTypes& types, bool unused) override;
    eng::Tween FindingItemObject(float speed) override;
    using BaseFinderController::OnObjectTaken;
    // The arrival of a flown item: back under its parent at its place, hidden.
    void OnObjectTaken(FindItemObject* type, eng::GameObject* object, eng::Transform* startParent,
                       eng::Vector3 startLocalPosition);

    // 3.13 when the aspect ratio, to one decimal (ties to even), is at most 1.2, else 2.98.
    static float GetFindingFocusSize(float aspect);
    static eng::Vector3 GetFindingCameraPosition(float aspect);
    // found / types / 0.3 to the nearest integer (ties to even), kept within 1..3.
    static int SetStarsCount(int found, int types);

    // The end of the game, for both finding everything and time over; runs once.
    void AllElementsFoundHandler();

    const FindTypes& objectsToFind() const { return _objectsToFind; }
    const std::vector<std::unique_ptr<FairCustomer>>& customersOnScene() const { return _customersOnScene; }
    const std::vector<eng::Ref<eng::Transform>>& movePointsLeftToRight() const {
        return _movePointsLeftToRight;
    }
    int foundObjectsCount() const { return _foundObjectsCount; }
    // Walkers sent so far.
    int customersSent() const { return customersSent_; }
    bool isReadyToFind() const { return _isReadyToFind; }
    bool winThisGame() const { return _winThisGame; }

    static constexpr int kCountSeconds = 60;
    static constexpr float kTimeWithoutFound = 8;  // seconds without a press before a hint
    static constexpr float kFoundMovingSpeed = 5;  // world units per second
    static constexpr float kEndCameraHeight = 4.32f;

private:
    void LoadPositions();
    void InitSearchedItems(FindTypes& types);
    void CallCustomer();
    FairCustomer* GetCustomer();
    void ReturnCharacter(FairCustomer* customer);
    void OnStateChangedHandler(FinderStates state);
    void FocusOnFindingPlace();
    void OnFocused();
    void PlayFirstVoice();
    void PlaySecondVoice();
    void EndIntro();
    void PushTween(eng::TweenHandle tween);
    eng::Image* LogoOf(ItemsToFind item) const;

    std::vector<eng::Ref<eng::Transform>> _movePointsLeftToRight;
    std::vector<eng::Ref<eng::Transform>> _movePointsRightToLeft;
    std::vector<std::unique_ptr<FairCustomer>> _customersOnScene;
    // Visitors whose walk ended, kept for the next walker that sets off (made at Start, one a walker).
    std::vector<std::unique_ptr<FairCustomer>> _idleCustomers;
    Extensions::CyclicList<int> _customerLayers;
    std::vector<eng::TweenHandle> _tweensToDestroy;  // killed when the scene ends
    int _foundObjectsCount = 0;
    bool _isReadyToFind = false;
    bool _winThisGame = false;
    double _lastFoundTime = 0;  // game time, seconds
    FindTypes _objectsToFind;
    eng::Ref<eng::Collider2D> _dragCollider;
    bool subscribedToTime_ = false;
    int customersSent_ = 0;
};
