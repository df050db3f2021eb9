#pragma once
// Position, rotation and scale of a scene object relative to its parent. The world pose (a matrix,
// the rotation and the lossy scale) is kept and computed again only after this transform or one
// above it changed: a change marks the subtree below it stale, and reading a stale transform
// recomputes it from its parent's.
#include <array>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject& gameObject() const { return *owner_; }

    // World space.
    Vector3 Position() const { return WorldPose().translation; }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const { return WorldPose().rotation; }
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The product of the scales up the chain (exact while no rotated parent is scaled unevenly).
    Vector3 LossyScale() const { return WorldPose().lossyScale; }

    // Parent space.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    // The same, in line (TransformInline.h).
    inline void SetLocalPositionInLine(Vector3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 TransformPoint(Vector3 local) const {
        const World& w = WorldPose();
        return w.Apply(local) + w.translation;
    }
    // World x and y of the corners of a rectangle in this transform's own plane (z 0): bottom-left,
    // bottom-right, top-right, top-left. Exactly what TransformPoint gives for them, with the shared
    // products computed once (every drawn sprite asks this every frame).
    [[gnu::always_inline]] std::array<Vector2, 4> TransformRectCorners(Rect local) const {
        const World& w = WorldPose();
        const float x0 = w.row[0].x * local.xMin(), x1 = w.row[0].x * local.xMax();
        const float y0 = w.row[1].x * local.xMin(), y1 = w.row[1].x * local.xMax();
        const float xb = w.row[0].y * local.yMin(), xt = w.row[0].y * local.yMax();
        const float yb = w.row[1].y * local.yMin(), yt = w.row[1].y * local.yMax();
        const float tx = w.translation.x, ty = w.translation.y;
        return {Vector2{(x0 + xb) + tx, (y0 + yb) + ty}, Vector2{(x1 + xb) + tx, (y1 + yb) + ty},
                Vector2{(x1 + xt) + tx, (y1 + yt) + ty}, Vector2{(x0 + xt) + tx, (y0 + yt) + ty}};
    }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    // Rotates about the world z axis by degrees (the 2D case).
    void RotateZ(float degrees) {
        SetLocalRotation(Quaternion::AngleAxis(degrees, {0, 0, 1}) * localRotation_);
    }

    // Hierarchy (forwarded to the object).
    Transform* Parent() const;
    // worldPositionStays: keep the world pose (true) or the local values (false).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // Child path relative to this transform ("a/b/c"), byte for byte; sees inactive children.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* Root() const;

private:
    friend class GameObject;
    // World from local: rows of the 3 x 3 part (rotation and scale of the whole chain) and the
    // translation; with the chain's rotation and lossy scale as they were composed.
    struct World {
        Vector3 row[3];
        Vector3 translation;
        Quaternion rotation;
        Vector3 lossyScale;
        Vector3 Apply(Vector3 v) const {
            return {Vector3::Dot(row[0], v), Vector3::Dot(row[1], v), Vector3::Dot(row[2], v)};
        }
    };
    const World& WorldPose() const { return stale_ ? Recompute() : world_; }
    const World& Recompute() const;
    // This transform and everything below it must compute their world pose again.
    void Changed();

    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable World world_{};
    mutable Vector3 localRows_[3]{};  // R(localRotation) * diag(localScale), valid unless localStale_
    mutable bool stale_ = true;       // a stale transform has only stale transforms below it
    mutable bool localStale_ = true;
};

}  // namespace eng
