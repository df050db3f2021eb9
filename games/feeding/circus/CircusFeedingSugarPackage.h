#pragma once
// A sugar package beside the cotton candy maker: tapped, it moves over the maker, tips and pours its
// coloured sugar in (the maker is ready 1.3 s after the tap) and goes home, touchable again 2.85 s
// after the tap.
#include <functional>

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

class CircusFeedingSugarPackage {
public:
    eng::Ref<eng::ParticleSystem> sugarDropParticleSystem;
    eng::Ref<eng::Transform> transform;  // the package, held as a handle
    CircusFeedingSugar packageColor = CircusFeedingSugar::SUGAR_PINK;
    eng::Ref<eng::Collider2D> collider2d;
    eng::Ref<eng::Animator> animator;  // its object's sprite shows the falling sugar
    CircusFeedingController* controller = nullptr;
    eng::Color sugarParticlesColor = eng::Color::White();

    CircusFeedingSugarPackage(CircusFeedingController* owner, eng::ParticleSystem* particles,
                              eng::Transform* package, CircusFeedingSugar color, eng::Collider2D* collider,
                              eng::Animator* sugarAnimator, eng::Color sugarColor);

    // Pours the sugar; `onSpreadComplete` is kept for callers and never called.
    void PlaySpreadAnim(std::function<void()> onSpreadComplete);

private:
    void Pour();
    void TipBack();

    eng::Vector2 _startPos{};
};
