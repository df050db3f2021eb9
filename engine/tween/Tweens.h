#pragma once
// Making tweens. Each call creates a tween in the global manager and returns its handle; the tween
// first advances in the next Tweens phase (this frame's, when made before it), reads its start values
// when it actually starts (after its delay, or when its sequence reaches it), and a zero duration
// completes at that first update, never inside the creating call. The default ease is OutQuad.
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

class Transform;

// How a rotation tween reaches its target angles.
enum class RotateMode : std::uint8_t {
    Shortest,      // each axis' difference reduced to within ±180°
    Beyond360,     // the difference between current and target angles used as it is
};

enum class PathType : std::uint8_t { Linear, CatmullRom };
// Kept for the callers that name it; no look-ahead orientation is applied.
enum class PathMode : std::uint8_t { Ignore, Full3D, TopDown2D, Sidescroller2D };

struct PathOptions {
    PathType type = PathType::Linear;
    PathMode mode = PathMode::Full3D;
    int resolution = 10;  // samples per segment for the arc length (Catmull-Rom)
};

struct PunchOptions {
    float vibrato = 10;     // oscillations per second
    float elasticity = 1;   // 0: no swing back past the start, 1: swings back as far
};

struct ShakeOptions {
    float vibrato = 10;      // direction changes per second
    float randomness = 90;   // degrees; 0 gives a strict back-and-forth
    bool snap = false;       // offsets rounded to whole units
    bool fadeOut = true;     // magnitude falls to 0 over the shake
};

namespace tween {

// Transform tweens (the target is the transform, held as a handle). Seconds, world units, degrees.
Tween Move(Transform& transform, Vector3 to, float duration);
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween LocalMove(Transform& transform, Vector3 to, float duration);
Tween LocalMoveX(Transform& transform, float to, float duration);
Tween LocalMoveY(Transform& transform, float to, float duration);
// Local scale; a 2D scale sets z as given.
Tween Scale(Transform& transform, Vector3 to, float duration);
Tween Scale(Transform& transform, float uniform, float duration);
// Euler angles in degrees (z, then x, then y).
Tween Rotate(Transform& transform, Vector3 to, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& transform, Vector3 to, float duration, RotateMode mode = RotateMode::Shortest);

// Oscillate about the start value (local position, local scale, local angles) and end exactly on it.
Tween PunchPosition(Transform& transform, Vector3 amount, float duration, PunchOptions options = {});
Tween PunchScale(Transform& transform, Vector3 amount, float duration, PunchOptions options = {});
Tween PunchRotation(Transform& transform, Vector3 amount, float duration, PunchOptions options = {});
// Random offsets from the engine's seeded source; strength per axis (z follows the x of each
// direction, so a strength on z alone shakes an angle back and forth).
Tween ShakePosition(Transform& transform, float duration, Vector3 strength, ShakeOptions options = {});
Tween ShakeScale(Transform& transform, float duration, Vector3 strength, ShakeOptions options = {});
Tween ShakeRotation(Transform& transform, float duration, Vector3 strength, ShakeOptions options = {});

// Moves through the points from wherever the transform is when the move starts, at constant speed over
// the whole path; Path uses world positions, LocalPath the parent's local space. Way-point callbacks
// get 0 at the start, then k when the k-th given point is reached.
Tween Path(Transform& transform, std::vector<Vector3> points, float duration, PathOptions options = {});
Tween LocalPath(Transform& transform, std::vector<Vector3> points, float duration, PathOptions options = {});
// The same with the points copied into memory a finished path tween left (game code making paths all
// the time from a fixed array allocates nothing once it has run for a while).
Tween Path(Transform& transform, std::span<const Vector3> points, float duration, PathOptions options = {});
Tween LocalPath(Transform& transform, std::span<const Vector3> points, float duration, PathOptions options = {});
// A braced list of points, `Path(t, {a, b, c}, 1)`, likewise (no vector is made for it).
Tween Path(Transform& transform, std::initializer_list<Vector3> points, float duration, PathOptions options = {});
Tween LocalPath(Transform& transform, std::initializer_list<Vector3> points, float duration,
                PathOptions options = {});

// A value's getter and setter, held in the tween (a lambda of a few pointers allocates nothing).
template <class T>
using Getter = InlineFunction<T()>;
template <class T>
using Setter = InlineFunction<void(T)>;

// A value through a getter and a setter (game code). target: the object the value belongs to (safe
// mode, kills by target); may be null.
Tween To(const Object* target, Getter<float> get, Setter<float> set, float to, float duration);
Tween To(const Object* target, Getter<Vector2> get, Setter<Vector2> set, Vector2 to, float duration);
Tween To(const Object* target, Getter<Vector3> get, Setter<Vector3> set, Vector3 to, float duration);
Tween To(const Object* target, Getter<Color> get, Setter<Color> set, Color to, float duration);
// Only the alpha of a colour.
Tween FadeAlpha(const Object* target, Getter<Color> get, Setter<Color> set, float alpha, float duration);

// A tween without a value: only its callbacks, loops and completion matter.
Tween Timer(float duration);
// Calls `callback` (may be empty: attach OnComplete later) after `seconds` on the given clock.
Tween DelayedCall(float seconds, Delegate<> callback, TimeMode clock);

Sequence NewSequence();

}  // namespace tween
}  // namespace eng
