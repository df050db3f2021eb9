#pragma once
// A popcorn package of the circus stand: tapped, it opens its colour's lid on the popcorn machine,
// fills with falling popcorn for 2.5 s, closes the lid and moves onto the tray on the table, while a
// new package of its colour flies in to take its place.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/feeding/circus/CircusFeedingTypes.h"

namespace eng {
class Animator;
class Collider2D;
class ParticleSystem;
class Transform;
}  // namespace eng
class CircusFeedingController;

class CircusFeedingPopcornPackage {
public:
    CircusFeedingController* controller = nullptr;
    eng::Ref<eng::ParticleSystem> cornDropParticleSystem;
    eng::Ref<eng::Transform> transform;  // the package, held as a handle
    eng::Ref<eng::Transform> cover;      // the machine's lid of this colour
    eng::Ref<eng::Transform> cornTransform;
    CircusFeedingPopCorn packageColor = CircusFeedingPopCorn::POPCORN_GREEN;
    eng::Ref<eng::Collider2D> collider2d;
    eng::Ref<eng::Animator> animator;
    bool isFilled = false;

    CircusFeedingPopcornPackage(CircusFeedingController* owner, eng::ParticleSystem* particles,
                                eng::Transform* package, eng::Transform* lid, eng::Vector3 coverStartPos,
                                eng::Vector3 coverEndPos, eng::Transform* corn, CircusFeedingPopCorn color,
                                eng::Collider2D* collider, eng::Animator* packageAnimator);

    // Not filled, touchable, the popcorn down.
    void Reset();
    // Nothing for a filled package. Otherwise the 3 s from the tap to the hand-off onto the tray.
    void Fill();

    static constexpr float kFillDuration = 2.5f;  // seconds the popcorn takes to rise
    static constexpr float kCoverMove = 0.5f;     // seconds the lid takes to open or close
    static constexpr float kCornRise = 1.2f;      // world units, local

private:
    void OnCoverOpen();
    void OnFull();

    eng::Vector3 _coverStartPos{};
    eng::Vector3 _coverEndPos{};
    eng::Vector3 _cornStartPos{};
    eng::Vector3 _cornEndPos{};
    float _fillDuration = kFillDuration;
};
