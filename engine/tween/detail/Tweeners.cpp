/*
 * Gives each tween kind its own way of reading a start value and rendering a moment in time, plus
 * the memory reserved for them at load. Startup runs first and turns the settings into what the
 * frames need: a start and a change for alpha and transform values, tables of points, times or
 * distances for punches, shakes and paths. Render then eases the loop's normalised time and looks
 * the value up from that state, so it relies on a Startup that returned true. The transform kinds
 * find their Transform again on each call, and when it is gone Startup returns false. Path
 * rendering also fires the way-point callbacks, which may stop the walk.
 */
#include "engine/tween/detail/Tweeners.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng::detail {
namespace {

// Brings an angle difference into -180..180. fmod keeps the sign and leaves less than a full turn,
// so a single correction is enough: 350 becomes -10 and -270 becomes 90. Exactly 180 or -180 stays
// as it is.
float ReduceAngle(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}


}  // namespace

void ReserveTweenMemory(std::size_t tweens, std::size_t sequences) {
    // The kinds games make all the time get room for as many as the manager reserves; the rarer ones
    // (paths, punches, sequences) for a scene's worth. Blocks of one size class serve every kind of it.
    for (const std::size_t bytes : {sizeof(TransformCore), sizeof(TimerCore), sizeof(ValueCore<float>),
                                    sizeof(ValueCore<Color>), sizeof(AlphaCore)})
        ReserveTweenBlocks(bytes, tweens);
    for (const std::size_t bytes : {sizeof(ValueCore<Vector2>), sizeof(ValueCore<Vector3>), sizeof(OffsetCore),
                                    sizeof(PathCore), sizeof(SequenceCore), TweenCore::kCallbackChunkBytes,
                                    TweenCore::kWaypointChunkBytes})
        ReserveTweenBlocks(bytes, sequences);
    // These are buffers for the vectors inside the tweens, separate from the blocks above. The
    // divisions round down, so a count of 1 reserves none.
    SequenceCore::ReserveSpares(sequences / 2, 8);
    SpareBuffers<Vector3, kPunchPoints>::Reserve(sequences / 2, 48);  // ten a second, a few seconds long
    SpareBuffers<float, kPunchTimes>::Reserve(sequences / 2, 48);
    SpareBuffers<Vector3, kPathPoints>::Reserve(sequences / 4, 16);
    SpareBuffers<Vector3, kPathWay>::Reserve(sequences / 4, 16);
    SpareBuffers<float, kPathDistances>::Reserve(sequences / 4, 16);
    // A path needs one distance per sample and one more per segment, hence far more room than for
    // its points: 160 floats hold 10 segments at a resolution of 15.
    SpareBuffers<float, kPathSamples>::Reserve(sequences / 4, 160);
}

Vector3 ReadProperty(const Transform& t, TransformProperty p) {
    switch (p) {
        case TransformProperty::Position:
            return t.Position();
        case TransformProperty::LocalPosition:
            return t.LocalPosition();
        case TransformProperty::LocalScale:
            return t.LocalScale();
        case TransformProperty::Euler:
            return t.EulerAngles();
        case TransformProperty::LocalEuler:
            return t.LocalEulerAngles();
    }
    // Reached only by a value outside the enumeration.
    return {};
}

void WriteProperty(Transform& t, TransformProperty p, Vector3 v) {
    WriteInLine(t, p, v);
}

// ---------------------------------------------------------------- alpha

bool AlphaCore::Startup() {
    const float a = get().a;
    // A tween with `from` set starts at the given alpha and ends at the current one. With alpha
    // 0.5 and endAlpha 0.25, fromRelative starts at 0.75 and changes by -0.25.
    if (from) {
        start_ = fromRelative ? a + endAlpha : endAlpha;
        change_ = a - start_;
    } else {
        start_ = a;
        change_ = (relative ? a + endAlpha : endAlpha) - a;
    }
    return true;
}

void AlphaCore::Render(int loop, float rawT) {
    float e = EasedTime(loop, rawT);
    // Whole loops are added before scaling, so each loop continues from the previous one: start 0,
    // change 0.2, halfway through loop 2 gives 2.5 * 0.2 = 0.5.
    if (loopType == LoopType::Incremental) e += static_cast<float>(loop);
    // The colour is read again each time so that only alpha is overwritten and changes made
    // elsewhere to red, green or blue survive.
    Color c = get();
    c.a = start_ + change_ * e;
    set(c);
}

// ---------------------------------------------------------------- transform properties

bool TransformCore::Startup() {
    Transform* t = TargetTransform(*this);
    if (!t) return false;
    const Vector3 current = ReadProperty(*t, property);
    Vector3 end;
    if (from) {
        start_ = fromRelative ? current + endValue : endValue;
        end = current;
    } else {
        start_ = current;
        end = relative ? current + endValue : endValue;
    }
    change_ = end - start_;
    // Going from 350 to 10 is a change of -340, reduced to 20, so the angle runs on to 370 instead
    // of spinning back.
    const bool rotation = property == TransformProperty::Euler || property == TransformProperty::LocalEuler;
    // A relative turn is taken as given; an absolute one the short way unless asked otherwise.
    if (rotation && rotateMode == RotateMode::Shortest && !(relative && !from))
        change_ = {ReduceAngle(change_.x), ReduceAngle(change_.y), ReduceAngle(change_.z)};
    // Bit i of the mask stands for axis i, x first. A mask of 5 keeps x and z and gives y no
    // change.
    for (int i = 0; i < 3; ++i)
        if (!(axes & (1u << i))) SetAxis(change_, i, 0);
    return true;
}

void TransformCore::Render(int loop, float rawT) {
    RenderValue(loop, rawT);
}

float TransformCore::SpeedDistance() {
    Transform* t = TargetTransform(*this);
    if (!t) return 0;
    const Vector3 current = ReadProperty(*t, property);
    // A relative endValue is itself the distance to cover. Axes outside the mask add nothing to
    // the length: from (1,0,0) to (4,4,0) is 5, or 3 without y.
    Vector3 d = relative ? endValue : endValue - current;
    for (int i = 0; i < 3; ++i)
        if (!(axes & (1u << i))) SetAxis(d, i, 0);
    return d.Length();
}

// ---------------------------------------------------------------- punches and shakes

bool OffsetCore::Startup() {
    Transform* t = TargetTransform(*this);
    if (!t) return false;
    start_ = ReadProperty(*t, property);
    const float vibrato = shake ? shakeOptions.vibrato : punch.vibrato;
    // Number of segments, at least 2 so that there is one swing and the n - 1 divisions below stay
    // valid. Vibrato 10 over 0.5 seconds gives 5 segments and 4 swings.
    const int n = std::max(2, static_cast<int>(std::floor(vibrato * duration)));
    // The first and last points stay zero, so the motion leaves from rest and returns to it.
    points_.assign(static_cast<std::size_t>(n) + 1, Vector3{});
    if (!shake) {
        // Out to the amount, then alternately back (scaled by elasticity) and out, falling to 0.
        for (int k = 1; k < n; ++k) {
            // Falls in even steps from 1 at the first swing: with n = 5 the factors are 1, 0.75,
            // 0.5 and 0.25.
            const float f = static_cast<float>(n - k) / static_cast<float>(n - 1);
            points_[k] = (k & 1) ? amount * f : amount * (-punch.elasticity * f);
        }
    } else {
        Random& rng = Engine::Current().Rng();
        // A shake along one axis starts along it, so its first swing has the full strength.
        const bool planar = amount.y != 0 && (amount.x != 0 || amount.z != 0);
        float angle = planar ? rng.RangeFloat(0, 360) : (amount.y != 0 ? 90.0f : 0.0f);
        for (int k = 1; k < n; ++k) {
            // Each swing goes roughly to the opposite side: from angle 0 with randomness 90, the
            // next lies between 90 and 270.
            if (k > 1) angle += 180 + rng.RangeFloat(-shakeOptions.randomness, shakeOptions.randomness);
            const float f =
                shakeOptions.fadeOut ? static_cast<float>(n - k) / static_cast<float>(n - 1) : 1.0f;
            const float c = std::cos(angle * kDeg2Rad), s = std::sin(angle * kDeg2Rad);
            points_[k] = Vector3{amount.x * c, amount.y * s, amount.z * c} * f;
        }
    }
    // Each segment takes time in proportion to its length.
    times_.assign(points_.size(), 0);
    // Points 0, 10, -5, 0 on one axis are 10, 15 and 5 apart, giving times 0, 0.33, 0.83 and 1.
    // When nothing moves, the segments share the time evenly, which avoids dividing by zero.
    float total = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) total += Vector3::Distance(points_[i - 1], points_[i]);
    float acc = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        acc +=
            total > 0 ? Vector3::Distance(points_[i - 1], points_[i]) / total : 1.0f / static_cast<float>(n);
        times_[i] = acc;
    }
    // Summed fractions can miss 1 slightly through rounding, so the end is pinned.
    times_.back() = 1;
    return true;
}

void OffsetCore::Render(int loop, float rawT) {
    Transform* t = TargetTransform(*this);
    if (!t || points_.size() < 2) return;
    const float e = EasedTime(loop, rawT);
    // Finds the segment whose end time is not yet passed. An ease that overshoots 1 stays in the
    // last segment, where the clamp below holds it at the end point.
    std::size_t i = 1;
    while (i + 1 < times_.size() && times_[i] < e) ++i;
    const float t0 = times_[i - 1], t1 = times_[i];
    const float u = t1 > t0 ? std::clamp((e - t0) / (t1 - t0), 0.0f, 1.0f) : 1.0f;
    Vector3 off = Vector3::LerpUnclamped(points_[i - 1], points_[i], u);
    // Rounds the offset, not the final value, so a fractional start is kept.
    if (shake && shakeOptions.snap) off = {std::round(off.x), std::round(off.y), std::round(off.z)};
    WriteProperty(*t, property, start_ + off);
}

void OffsetCore::RenderRest() {
    // Writes the start value directly, without depending on the ease or the tables.
    if (Transform* t = TargetTransform(*this)) WriteProperty(*t, property, start_);
}

// ---------------------------------------------------------------- paths

void PathCore::Build(Vector3 from) {
    // The path begins at the object's current position, followed by the given points. Each segment
    // owns a row of res + 1 running distances, so a boundary is stored twice, ending one row and
    // opening the next. A linear path (0,0,0), (3,0,0), (3,4,0) gives samples 0, 3, 3, 7 and point
    // distances 0, 3, 7.
    path_.clear();
    path_.push_back(from);
    path_.insert(path_.end(), points.begin(), points.end());
    const std::size_t segments = path_.size() - 1;
    const int res = options.type == PathType::Linear ? 1 : std::max(1, options.resolution);
    samples_.assign(segments * (res + 1), 0);
    pointDist_.assign(path_.size(), 0);
    float acc = 0;
    for (std::size_t s = 0; s < segments; ++s) {
        float* row = &samples_[s * (res + 1)];
        row[0] = acc;
        Vector3 prev = path_[s];
        for (int j = 1; j <= res; ++j) {
            const Vector3 p = Evaluate(s, static_cast<float>(j) / static_cast<float>(res));
            acc += Vector3::Distance(prev, p);
            row[j] = acc;
            prev = p;
        }
        pointDist_[s + 1] = acc;
    }
    length_ = acc;
}

Vector3 PathCore::Evaluate(std::size_t s, float u) const {
    const Vector3& p1 = path_[s];
    const Vector3& p2 = path_[s + 1];
    if (options.type == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, u);
    // Catmull-Rom; the end points are doubled for the end tangents.
    const Vector3& p0 = path_[s == 0 ? 0 : s - 1];
    const Vector3& p3 = path_[std::min(s + 2, path_.size() - 1)];
    const float u2 = u * u, u3 = u2 * u;
    // At u = 0 this reduces to p1 and at u = 1 to p2, so the curve passes through every way point.
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
}

// Turns a distance travelled into a position, so that speed along a curve does not depend on how
// its points are spaced. On the linear path of lengths 3 and 4, distance 5 falls in segment 1,
// halfway between 3 and 7, giving (3,2,0).
Vector3 PathCore::At(float d, std::size_t& segment) const {
    const std::size_t segments = path_.size() - 1;
    // Returns the last point exactly, and also covers a path with no segments or no length.
    if (segments == 0 || d >= length_) {
        segment = segments;
        return path_.back();
    }
    std::size_t s = 0;
    while (s + 1 < segments && pointDist_[s + 1] <= d) ++s;
    segment = s;
    const int res = options.type == PathType::Linear ? 1 : std::max(1, options.resolution);
    const float* row = &samples_[s * (res + 1)];
    int j = 0;
    while (j + 1 < res && row[j + 1] < d) ++j;
    const float span = row[j + 1] - row[j];
    // A step of no length, as between repeated points, counts as passed.
    const float f = span > 0 ? std::clamp((d - row[j]) / span, 0.0f, 1.0f) : 1.0f;
    return Evaluate(s, (static_cast<float>(j) + f) / static_cast<float>(res));
}

bool PathCore::Startup() {
    Transform* t = TargetTransform(*this);
    if (!t) return false;
    Build(local ? t->LocalPosition() : t->Position());
    // -1 means none reached yet, so the starting point counts as way point 0 and is reported too.
    lastWaypoint_ = -1;
    return true;
}

float PathCore::SpeedDistance() {
    Transform* t = TargetTransform(*this);
    if (!t) return 0;
    // The length is known only once the path is laid out; Startup lays it out again from the
    // position it finds.
    Build(local ? t->LocalPosition() : t->Position());
    return length_;
}

void PathCore::BeginLoop(int) {
    // A yoyo loop keeps its place so that the turning point is not reported twice: with last way
    // point 2, the way out ends on 2 and the way back reports 1, then 0.
    if (loopType != LoopType::Yoyo) lastWaypoint_ = -1;
}

void PathCore::Render(int loop, float rawT) {
    Transform* t = TargetTransform(*this);
    if (!t || path_.empty()) return;
    const float d = EasedTime(loop, rawT) * length_;
    std::size_t segment = 0;
    const Vector3 p = At(d, segment);
    if (local)
        t->SetLocalPosition(p);
    else
        t->SetPosition(p);
    if (silent_ || !HasWaypointCallbacks()) return;
    const bool backwards = loopType == LoopType::Yoyo && (loop & 1);
    const int last = static_cast<int>(path_.size()) - 1;
    // Tolerance for rounding, so that a way point the object has arrived at is not missed by a
    // hair.
    constexpr float eps = 1e-5f;
    if (!backwards) {
        int reached = 0;
        while (reached < last && pointDist_[reached + 1] <= d + eps) ++reached;
        // A long frame may pass several way points; they are reported in order. The index is
        // stored before the callback runs, so the record is already current if that callback moves
        // or kills the tween.
        for (int i = lastWaypoint_ + 1; i <= reached; ++i) {
            lastWaypoint_ = i;
            if (!FireWaypoint(i)) return;
        }
    } else {
        int reached = last;
        while (reached > 0 && pointDist_[reached - 1] >= d - eps) --reached;
        // A backward pass with nothing reported yet begins one past the end, so that the last
        // point itself is reported.
        if (lastWaypoint_ < 0) lastWaypoint_ = last + 1;
        for (int i = lastWaypoint_ - 1; i >= reached; --i) {
            lastWaypoint_ = i;
            if (!FireWaypoint(i)) return;
        }
    }
}

}  // namespace eng::detail
