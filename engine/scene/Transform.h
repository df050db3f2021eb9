#pragma once
// Position, rotation and scale of a scene object relative to its parent.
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
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The product of the scales up the chain (exact while no rotated parent is scaled unevenly).
    Vector3 LossyScale() const;

    // Parent space.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    // Rotates about the world z axis by degrees (the 2D case).
    void RotateZ(float degrees) { localRotation_ = Quaternion::AngleAxis(degrees, {0, 0, 1}) * localRotation_; }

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
    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace eng
