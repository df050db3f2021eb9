#pragma once
// The tween kinds: values through getter and setter, transform properties, punches and shakes, paths.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TransformInline.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/detail/TweenCore.h"

namespace eng::detail {

// The roles of the tween kinds' kept buffers (SpareBuffers).
enum : int { kPathPoints, kPathWay, kPathDistances, kPathSamples, kPunchPoints, kPunchTimes };

inline float TweenDistance(float a, float b) { return std::fabs(b - a); }
inline float TweenDistance(Vector2 a, Vector2 b) { return (b - a).Length(); }
inline float TweenDistance(Vector3 a, Vector3 b) { return (b - a).Length(); }
inline float TweenDistance(Color a, Color b) {
    const Color d = b - a;
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
}

template <class T>
class ValueCore final : public TweenCore {
public:
    tween::Getter<T> get;
    tween::Setter<T> set;
    T endValue{};

    bool Startup() override {
        const T current = get();
        if (from) {
            start_ = fromRelative ? current + endValue : endValue;
            change_ = current - start_;
        } else {
            start_ = current;
            change_ = (relative ? current + endValue : endValue) - current;
        }
        return true;
    }
    void Render(int loop, float rawT) override {
        float e = EasedTime(loop, rawT);
        if (loopType == LoopType::Incremental) e += static_cast<float>(loop);
        set(start_ + change_ * e);
    }
    float SpeedDistance() override { return relative ? TweenDistance(T{}, endValue) : TweenDistance(get(), endValue); }

private:
    T start_{}, change_{};
};

// A colour tween that changes only the alpha.
class AlphaCore final : public TweenCore {
public:
    tween::Getter<Color> get;
    tween::Setter<Color> set;
    float endAlpha = 0;
    bool Startup() override;
    void Render(int loop, float rawT) override;
    float SpeedDistance() override { return std::fabs(endAlpha - get().a); }

private:
    float start_ = 0, change_ = 0;
};

enum class TransformProperty : std::uint8_t { Position, LocalPosition, LocalScale, Euler, LocalEuler };

Vector3 ReadProperty(const Transform& t, TransformProperty p);
void WriteProperty(Transform& t, TransformProperty p, Vector3 v);

inline float AxisOf(Vector3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
inline void SetAxis(Vector3& v, int i, float x) {
    (i == 0 ? v.x : i == 1 ? v.y : v.z) = x;
}

// The tween's target transform: the one the manager resolved for this frame, else looked up.
inline Transform* TargetTransform(const TweenCore& core) {
    if (core.frameTargetSet)
        return core.frameTarget && core.frameTarget->IsAlive() ? static_cast<Transform*>(core.frameTarget)
                                                               : nullptr;
    return static_cast<Transform*>(ObjectTable::Instance().Resolve(core.target));
}

// WriteProperty in line, where a tween writes its value every frame.
[[gnu::always_inline]] inline void WriteInLine(Transform& t, TransformProperty p, Vector3 v) {
    switch (p) {
        case TransformProperty::Position:
            // A root's position is its local one (the common case, without the parent's inverse).
            if (t.gameObject().Parent())
                t.SetPosition(v);
            else
                t.SetLocalPositionInLine(v);
            break;
        case TransformProperty::LocalPosition:
            t.SetLocalPositionInLine(v);
            break;
        case TransformProperty::LocalScale:
            t.SetLocalScale(v);
            break;
        case TransformProperty::Euler:
            t.SetEulerAngles(v);
            break;
        case TransformProperty::LocalEuler:
            t.SetLocalEulerAngles(v);
            break;
    }
}

class TransformCore final : public TweenCore {
public:
    TransformProperty property = TransformProperty::Position;
    std::uint8_t axes = 7;  // bit 0 x, 1 y, 2 z: the components tweened; the others stay live
    RotateMode rotateMode = RotateMode::Shortest;
    Vector3 endValue{};

    TransformCore() { transformKind = true; }
    bool Startup() override;
    void Render(int loop, float rawT) override;
    void Advance(float dt) override { AdvanceInLine(dt); }
    // Advance with the common frame in line, the value written without a call through the kind (the
    // manager calls it directly for transform tweens).
    [[gnu::always_inline]] void AdvanceInLine(float dt) {
        if (played && StepWithinLoop(elapsed + dt, [this](int loop, float rawT) { RenderValue(loop, rawT); })) return;
        TweenCore::Advance(dt);
    }
    float SpeedDistance() override;

private:
    [[gnu::always_inline]] void RenderValue(int loop, float rawT) {
        Transform* t = TargetTransform(*this);
        if (!t) return;
        float e = EasedTime(loop, rawT);
        if (loopType == LoopType::Incremental) e += static_cast<float>(loop);
        Vector3 v = start_ + change_ * e;
        if (axes != 7) {
            const Vector3 live = ReadProperty(*t, property);
            for (int i = 0; i < 3; ++i)
                if (!(axes & (1u << i))) SetAxis(v, i, AxisOf(live, i));
        }
        WriteInLine(*t, property, v);
    }
    Vector3 start_{}, change_{};
};

// Punches and shakes: offsets from the start value through precomputed points.
class OffsetCore final : public TweenCore {
public:
    TransformProperty property = TransformProperty::LocalPosition;
    bool shake = false;
    Vector3 amount{};  // punch amount or shake strength
    PunchOptions punch{};
    ShakeOptions shakeOptions{};

    OffsetCore() : points_(SpareBuffers<Vector3, kPunchPoints>::Take()), times_(SpareBuffers<float, kPunchTimes>::Take()) {}
    ~OffsetCore() override {
        SpareBuffers<Vector3, kPunchPoints>::Give(points_);
        SpareBuffers<float, kPunchTimes>::Give(times_);
    }
    bool RestsOnKill() const override { return true; }
    bool Startup() override;
    void Render(int loop, float rawT) override;
    void RenderRest() override;

private:
    Vector3 start_{};
    std::vector<Vector3> points_;  // offsets, the first and the last 0
    std::vector<float> times_;     // normalised time at each point
};

class PathCore final : public TweenCore {
public:
    std::vector<Vector3> points;
    PathOptions options{};
    bool local = false;

    PathCore()
        : path_(SpareBuffers<Vector3, kPathWay>::Take()),
          pointDist_(SpareBuffers<float, kPathDistances>::Take()),
          samples_(SpareBuffers<float, kPathSamples>::Take()) {}
    ~PathCore() override {
        SpareBuffers<Vector3, kPathPoints>::Give(points);
        SpareBuffers<Vector3, kPathWay>::Give(path_);
        SpareBuffers<float, kPathDistances>::Give(pointDist_);
        SpareBuffers<float, kPathSamples>::Give(samples_);
    }
    bool Startup() override;
    void Render(int loop, float rawT) override;
    void BeginLoop(int loop) override;
    float SpeedDistance() override;

private:
    void Build(Vector3 from);
    Vector3 Evaluate(std::size_t segment, float u) const;
    Vector3 At(float distance, std::size_t& segment) const;
    std::vector<Vector3> path_;      // start, then the given points
    std::vector<float> pointDist_;   // distance along the path at each point
    std::vector<float> samples_;     // per segment: resolution+1 cumulative distances
    float length_ = 0;
    int lastWaypoint_ = -1;
};

}  // namespace eng::detail
