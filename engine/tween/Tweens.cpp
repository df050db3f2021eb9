/*
 * Turns each public tween call into a filled-in core and hands it to the current TweenManager,
 * returning a handle. The public functions pick a property, an axis mask or a local/world flag and
 * go through shared builders that set the core's fields and end in Make; NewSequence talks to the
 * manager itself, since it returns a Sequence. Nothing here reads a transform's or a value's
 * present state: that waits until the tween starts. Without a manager, or with a missing getter or
 * setter, an error is logged and an empty handle comes back.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/Tweeners.h"

namespace eng::tween {
namespace {

using namespace eng::detail;

// Takes ownership of the core. With no manager the core is destroyed on return and the caller gets
// a default Tween.
template <class C>
Tween Make(std::unique_ptr<C> core) {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        Log::Error("Tween: no tween manager (no engine running)");
        return {};
    }
    return Tween(m->Add(std::move(core)));
}

// axes is a bit mask: 1 for x, 2 for y and 7 for all three. MoveX passes {x, 0, 0} with mask 1;
// the zeros are fillers, so the mask has to match the component that carries the value.
Tween TransformTween(Transform& t, TransformProperty p, Vector3 to, std::uint8_t axes, float duration,
                     RotateMode mode = RotateMode::Shortest) {
    auto c = std::make_unique<TransformCore>();
    c->target = t.GetHandle();
    c->property = p;
    c->axes = axes;
    c->endValue = to;
    c->duration = duration;
    c->rotateMode = mode;
    return Make(std::move(c));
}

// Punches and shakes share one core. The shake flag says which kind it is, and callers pass {} for
// the option set of the other kind. amount is the punch vector or the shake strength per axis.
Tween OffsetTween(Transform& t, TransformProperty p, bool shake, Vector3 amount, float duration,
                  PunchOptions punch, ShakeOptions shakeOptions) {
    auto c = std::make_unique<OffsetCore>();
    c->target = t.GetHandle();
    c->property = p;
    c->shake = shake;
    c->amount = amount;
    c->duration = duration;
    c->punch = punch;
    c->shakeOptions = shakeOptions;
    // The oscillation itself is the curve; the ease spreads it over time.
    c->ease = shake ? Ease::Linear : Ease::OutQuad;
    return Make(std::move(c));
}

Tween PathTween(Transform& t, std::vector<Vector3> points, float duration, PathOptions options, bool local) {
    auto c = std::make_unique<PathCore>();
    c->target = t.GetHandle();
    c->points = std::move(points);
    c->duration = duration;
    c->options = options;
    c->local = local;
    return Make(std::move(c));
}

// assign replaces whatever the spare vector held but reuses its capacity, so memory is allocated
// just when the points outgrow it. The tween gets its own copy, and the caller's array may go away
// after the call.
std::vector<Vector3> SpareCopy(std::span<const Vector3> points) {
    std::vector<Vector3> v = SpareBuffers<Vector3, kPathPoints>::Take();
    v.assign(points.begin(), points.end());
    return v;
}

// Both functions are checked before a core is built. They are then moved into the core, so
// whatever they captured has to stay valid for as long as the tween may call them.
template <class T>
Tween ValueTween(const Object* target, Getter<T> get, Setter<T> set, T to, float duration) {
    if (!get || !set) {
        Log::Error("Tween: a value tween needs a getter and a setter");
        return {};
    }
    auto c = std::make_unique<ValueCore<T>>();
    // Without a target the core's handle keeps its default value, and the tween is not tied to an
    // object.
    if (target) c->target = target->GetHandle();
    c->get = std::move(get);
    c->set = std::move(set);
    c->endValue = to;
    c->duration = duration;
    return Make(std::move(c));
}

}  // namespace

Tween Move(Transform& t, Vector3 to, float d) { return TransformTween(t, TransformProperty::Position, to, 7, d); }
Tween MoveX(Transform& t, float x, float d) { return TransformTween(t, TransformProperty::Position, {x, 0, 0}, 1, d); }
Tween MoveY(Transform& t, float y, float d) { return TransformTween(t, TransformProperty::Position, {0, y, 0}, 2, d); }
Tween LocalMove(Transform& t, Vector3 to, float d) {
    return TransformTween(t, TransformProperty::LocalPosition, to, 7, d);
}
Tween LocalMoveX(Transform& t, float x, float d) {
    return TransformTween(t, TransformProperty::LocalPosition, {x, 0, 0}, 1, d);
}
Tween LocalMoveY(Transform& t, float y, float d) {
    return TransformTween(t, TransformProperty::LocalPosition, {0, y, 0}, 2, d);
}
Tween Scale(Transform& t, Vector3 to, float d) { return TransformTween(t, TransformProperty::LocalScale, to, 7, d); }
// A uniform scale of 2 becomes {2, 2, 2}, so z changes along with x and y.
Tween Scale(Transform& t, float s, float d) { return Scale(t, Vector3{s, s, s}, d); }
Tween Rotate(Transform& t, Vector3 to, float d, RotateMode mode) {
    return TransformTween(t, TransformProperty::Euler, to, 7, d, mode);
}
Tween LocalRotate(Transform& t, Vector3 to, float d, RotateMode mode) {
    return TransformTween(t, TransformProperty::LocalEuler, to, 7, d, mode);
}

Tween PunchPosition(Transform& t, Vector3 amount, float d, PunchOptions o) {
    return OffsetTween(t, TransformProperty::LocalPosition, false, amount, d, o, {});
}
Tween PunchScale(Transform& t, Vector3 amount, float d, PunchOptions o) {
    return OffsetTween(t, TransformProperty::LocalScale, false, amount, d, o, {});
}
Tween PunchRotation(Transform& t, Vector3 amount, float d, PunchOptions o) {
    return OffsetTween(t, TransformProperty::LocalEuler, false, amount, d, o, {});
}
// The public shake calls take the duration before the strength, OffsetTween the other way round.
Tween ShakePosition(Transform& t, float d, Vector3 strength, ShakeOptions o) {
    return OffsetTween(t, TransformProperty::LocalPosition, true, strength, d, {}, o);
}
Tween ShakeScale(Transform& t, float d, Vector3 strength, ShakeOptions o) {
    return OffsetTween(t, TransformProperty::LocalScale, true, strength, d, {}, o);
}
Tween ShakeRotation(Transform& t, float d, Vector3 strength, ShakeOptions o) {
    return OffsetTween(t, TransformProperty::LocalEuler, true, strength, d, {}, o);
}

Tween Path(Transform& t, std::vector<Vector3> points, float d, PathOptions o) {
    return PathTween(t, std::move(points), d, o, false);
}
Tween LocalPath(Transform& t, std::vector<Vector3> points, float d, PathOptions o) {
    return PathTween(t, std::move(points), d, o, true);
}
Tween Path(Transform& t, std::span<const Vector3> points, float d, PathOptions o) {
    return PathTween(t, SpareCopy(points), d, o, false);
}
Tween LocalPath(Transform& t, std::span<const Vector3> points, float d, PathOptions o) {
    return PathTween(t, SpareCopy(points), d, o, true);
}
Tween Path(Transform& t, std::initializer_list<Vector3> points, float d, PathOptions o) {
    // The array behind a braced list lives no longer than the creating expression, so the points
    // are copied now and not kept as a span.
    return PathTween(t, SpareCopy({points.begin(), points.size()}), d, o, false);
}
Tween LocalPath(Transform& t, std::initializer_list<Vector3> points, float d, PathOptions o) {
    return PathTween(t, SpareCopy({points.begin(), points.size()}), d, o, true);
}

Tween To(const Object* target, Getter<float> get, Setter<float> set, float to, float d) {
    return ValueTween<float>(target, std::move(get), std::move(set), to, d);
}
Tween To(const Object* target, Getter<Vector2> get, Setter<Vector2> set, Vector2 to, float d) {
    return ValueTween<Vector2>(target, std::move(get), std::move(set), to, d);
}
Tween To(const Object* target, Getter<Vector3> get, Setter<Vector3> set, Vector3 to, float d) {
    return ValueTween<Vector3>(target, std::move(get), std::move(set), to, d);
}
Tween To(const Object* target, Getter<Color> get, Setter<Color> set, Color to, float d) {
    return ValueTween<Color>(target, std::move(get), std::move(set), to, d);
}

// Does not go through ValueTween, which uses one type for the getter, the setter and the end
// value: here the end is a float while the other two handle whole colours. The getter and setter
// check is therefore repeated.
Tween FadeAlpha(const Object* target, Getter<Color> get, Setter<Color> set, float alpha, float d) {
    if (!get || !set) {
        Log::Error("Tween: a value tween needs a getter and a setter");
        return {};
    }
    auto c = std::make_unique<AlphaCore>();
    if (target) c->target = target->GetHandle();
    c->get = std::move(get);
    c->set = std::move(set);
    c->endAlpha = alpha;
    c->duration = d;
    return Make(std::move(c));
}

Tween Timer(float duration) {
    auto c = std::make_unique<TimerCore>();
    c->duration = duration;
    return Make(std::move(c));
}

// The delayed call is the Complete callback of a timer. It is attached before Make, so the core is
// whole by the time the manager can advance it. With seconds at 0 the first update already reaches
// the end and calls it.
Tween DelayedCall(float seconds, Delegate<> callback, TimeMode clock) {
    auto c = std::make_unique<TimerCore>();
    c->duration = seconds;
    c->ease = Ease::Linear;
    c->timeMode = clock;
    if (callback) c->AddCallback(CallbackKind::Complete, std::move(callback));
    return Make(std::move(c));
}

// The sequence is registered empty. Its steps have to be added before it starts, since
// SequenceCore::Add refuses them afterwards.
Sequence NewSequence() {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        Log::Error("Tween: no tween manager (no engine running)");
        return {};
    }
    return Sequence(m->Add(std::make_unique<SequenceCore>()));
}

}  // namespace eng::tween
