#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace eng {

Transform* Transform::Parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

Vector3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = Parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = Parent();
    localRotation_ = p ? p->Rotation().Inverse() * world : world;
}

Vector3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? Vector3::Scale(p->LossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* p = Parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = Parent();
    const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    const Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* p = Parent();
    return p ? p->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    const Transform* p = Parent();
    const Vector3 inParent = p ? p->InverseTransformVector(world) : world;
    const Vector3 v = localRotation_.Inverse() * inParent;
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return owner_->ChildCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* c = owner_->Child(index);
    return c ? &c->transform_ : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* c = owner_->FindChild(path);
    return c ? &c->transform_ : nullptr;
}

int Transform::GetSiblingIndex() const { return owner_->SiblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner_->SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { owner_->SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() const { return &owner_->Root()->transform_; }

}  // namespace eng
