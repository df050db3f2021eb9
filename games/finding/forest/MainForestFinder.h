#pragma once
// The earlier controller of the forest's finding game, kept beside the shipped one: the same endless
// forest of recycled parts (the start part recycled too), seven wanted forest types, flights into the
// logos and the pop-up, but the findable objects are pooled objects each part shows at random
// (`ForestPart`): no bushes to shake, no owl, no bird calls. The camera drifts a fixed step a frame;
// the countdown is 60 s and finding nothing gives no star.
#include "engine/core/Math.h"
#include "games/finding/forest/ForestFinderBase.h"

class MainForestFinder : public ForestFinderBase {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    eng::Tween TouchController(eng::Collider2D* touched, FindTypes& types, bool unused) override;
    eng::Tween FindingItemObject(float speed) override;
    using ForestFinderBase::OnObjectTaken;
    void OnObjectTaken(FindItemObject* type, eng::GameObject* object, eng::Transform* startParent,
                       eng::Vector3 startLocalPosition) override;

    const FindTypes& GetListFoodToFind() const { return _foodToFind; }

    // 3.4 when the aspect ratio, to one decimal (ties to even), is at most 1.2, else 3.6.
    static float GetFindingFocusSize(float aspect);
    static eng::Vector3 GetFindingCameraPosition(float aspect);
    // By the share found in whole percent: none 0 stars, under 30 % 1, under 100 % 2, all 3.
    static int SetStarsCount(int found, int types);
    void AllElementsFoundHandler() override;

    static constexpr int kCountSeconds = 60;
    static constexpr float kDriftPerFrame = 0.015f;  // world units each frame
    static constexpr float kFoundMovingSpeed = 5;    // world units per second

private:
    void OnStateChangedHandler(FinderStates state);
    void FocusOnFindingPlace();
};
