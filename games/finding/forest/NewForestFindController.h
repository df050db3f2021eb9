#pragma once
// The forest's finding game. After a voiced opening the camera drifts to the right over an endless
// forest made of a fixed pool of parts: two are placed edge to edge after the start part, each filled
// with flowers, and a part that has scrolled out of view is cleared and placed again on the right.
// Seven of the fifteen flower types, drawn at the start, are wanted and shown on the search panel.
// Seven types stand on stems; eight hang in bushes the child shakes to drop them. A tapped wanted
// flower flies into its logo, which turns into a check mark. An owl can be poked, birds call now and
// then. The game ends when all seven are found or the 70 s countdown runs out.
//
// Delayed calls (the opening, the signals, the owl) run on unscaled time, tweens on scaled time.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "games/finding/forest/ForestFinderBase.h"

namespace eng {
class Collider2D;
class RectTransform;
class SpriteRenderer;
class Transform;
}  // namespace eng

class ForestFindItem;

class NewForestFindController : public ForestFinderBase {
public:
    // Scene data, held as handles.
    eng::Ref<eng::GameObject> _fallingCollider;                // the landing trigger of dropped flowers
    std::vector<eng::Ref<ForestFindItem>> _allFindContainers;  // every slot of every part

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    eng::Tween TouchController(eng::Collider2D* touched, FindTypes& types, bool unused) override;
    eng::Tween FindingItemObject(float speed) override;
    using ForestFinderBase::OnObjectTaken;
    // The arrival of a flown flower: hidden, back under its parent at its place.
    void OnObjectTaken(FindItemObject* type, eng::GameObject* flower, eng::Transform* startParent,
                       eng::Vector3 startLocalPosition) override;

    // What the slots and bushes read; forest types only (others give none and log).
    const std::shared_ptr<eng::Sprite>& GetItemSprite(ItemsToFind type) const;
    const std::shared_ptr<eng::Sprite>& GetBushSprite(ItemsToFind type) const;
    const std::shared_ptr<eng::Sprite>& GetSteamSprite(ItemsToFind type) const;
    eng::Vector3 GetItemScale(ItemsToFind type) const;
    float GetItemColliderRadius(ItemsToFind type) const;
    // Puts the landing trigger at the world point.
    void SetColliderPosition(eng::Vector3 point);
    const std::vector<ItemsToFind>& GetBushFlowersTypes() const { return _bushFlowers; }
    const std::vector<ItemsToFind>& GetSteamFlowersTypes() const { return _steamFlowers; }

    // 3.8 when the aspect ratio, to one decimal (ties to even), is at most 1.2, else 4.0.
    static float GetFindingFocusSize(float aspect);
    static eng::Vector3 GetFindingCameraPosition(float aspect);
    // found / types / 0.3 to the nearest integer (ties to even), kept within 1..3.
    static int SetStarsCount(int found, int types);

    void AllElementsFoundHandler() override;

    // Game time of the next ambient call, seconds.
    double nextRandomSoundTime() const { return _lastRandomSoundTime + _randomSoundDelta; }

    static constexpr int kCountSeconds = 70;
    static constexpr float kDriftSpeed = 0.4f;     // world units per second, scaled
    static constexpr float kFoundMovingSpeed = 7;  // world units per second
    static constexpr float kPunchDuration = 0.5f;  // seconds
    static constexpr float kRecycleMargin = 3;     // world units left of the view

private:
    static constexpr int kForestTypes = 15;
    static int Slot(ItemsToFind type);

    void LoadSprites();
    void OnStateChangedHandler(FinderStates state);
    void FocusOnFindingPlace();
    void MoveCamera();
    void PlayRandomSound();
    void TouchOwl(eng::GameObject& owl);
    void FillPart(eng::GameObject& part);
    void ClearPart(eng::GameObject& part);

    std::vector<ItemsToFind> _bushFlowers;
    std::vector<ItemsToFind> _steamFlowers;
    std::vector<std::shared_ptr<eng::Sprite>> _resourcesBerrySprites;
    std::array<std::shared_ptr<eng::Sprite>, kForestTypes> _itemSprite{};
    std::array<std::shared_ptr<eng::Sprite>, kForestTypes> _bushSprites{};
    std::array<std::shared_ptr<eng::Sprite>, kForestTypes> _steamSprites{};
    std::array<float, kForestTypes> _itemsScale{};
    std::array<float, kForestTypes> _itemColliderRadius{};
    double _lastRandomSoundTime = 0;  // game time, seconds
    float _randomSoundDelta = 0;      // seconds
};
