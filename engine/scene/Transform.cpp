/*
 * Local position, rotation and scale are the stored truth, and the world pose is a cache built
 * from them. Setters write a local value and mark the subtree stale. Nothing is computed until a
 * world value is read, when Recompute works upward to the nearest ancestor with a valid pose and
 * composes back down. World-space setters convert their argument into the parent's space and go
 * through the local setters, so they mark the same flags. Hierarchy calls are passed to the owning
 * GameObject, which holds the parent and child links.
 */
#include "engine/scene/Transform.h"

#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/TransformInline.h"

namespace eng {

Transform* Transform::Parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

namespace {
// Exactly equal (an unchanged value keeps the cache; Vector3's == has a tolerance). Bit for bit: a
// position is set every frame by every moving tween, and two word compares cost less than three float
// compares; -0 for 0 then counts as a change, which only costs a recomputation.
bool Same(Vector3 a, Vector3 b) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    return std::memcmp(&a, &b, sizeof a) == 0;
}
// Compared by value, so -0 equals 0 here. A NaN component never equals itself, so such a rotation
// is stored again on each call.
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

void Transform::SetLocalPosition(Vector3 p) {
    SetLocalPositionInLine(p);
}

void Transform::SetLocalRotation(Quaternion q) {
    if (Same(q, localRotation_)) return;
    localRotation_ = q;
    // Must be set here and not left to Changed, which returns early when the world pose is already
    // stale. Otherwise a rotation set after a move would be composed from the old rows.
    localStale_ = true;
    Changed();
}

void Transform::SetLocalScale(Vector3 s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    localStale_ = true;
    Changed();
}

void Transform::Changed() {
    // Everything below a stale transform is stale already.
    if (stale_) return;
    stale_ = true;
    // The early return above makes repeated changes cheap: ten setters in a row before a read walk
    // the subtree once.
    for (const auto& child : owner_->children_) child->transform_.Changed();
}

const Transform::World& Transform::Recompute() const {
    // This transform's own rotation and scale as rows: R(localRotation) * diag(localScale); kept, as
    // most changes are moves.
    const Quaternion& q = localRotation_;
    const Vector3& s = localScale_;
    if (localStale_) {
        // The formula takes a unit quaternion. The scale multiplies columns, so it acts before the
        // rotation. For 90 degrees about z (z and w about 0.707) the first two rows become (0,
        // -s.y, 0) and (s.x, 0, 0), so the local point (1, 0, 0) lands on (0, s.x, 0).
        const Vector3 rows[3] = {{(1 - 2 * (q.y * q.y + q.z * q.z)) * s.x, 2 * (q.x * q.y - q.z * q.w) * s.y,
                                  2 * (q.x * q.z + q.y * q.w) * s.z},
                                 {2 * (q.x * q.y + q.z * q.w) * s.x, (1 - 2 * (q.x * q.x + q.z * q.z)) * s.y,
                                  2 * (q.y * q.z - q.x * q.w) * s.z},
                                 {2 * (q.x * q.z - q.y * q.w) * s.x, 2 * (q.y * q.z + q.x * q.w) * s.y,
                                  (1 - 2 * (q.x * q.x + q.y * q.y)) * s.z}};
        for (int i = 0; i < 3; ++i) localRows_[i] = rows[i];
        localStale_ = false;
    }
    const Vector3* local = localRows_;
    if (const Transform* p = Parent()) {
        // May recurse up the chain. It leaves the parent valid before this transform is, which
        // keeps the rule that nothing valid sits below a stale transform; Changed relies on that
        // to stop early.
        const World& pw = p->WorldPose();
        // The local rows turned into columns, as each entry of the product is a parent row dotted
        // with a local column.
        const Vector3 columns[3] = {{local[0].x, local[1].x, local[2].x},
                                    {local[0].y, local[1].y, local[2].y},
                                    {local[0].z, local[1].z, local[2].z}};
        for (int i = 0; i < 3; ++i)
            world_.row[i] = {Vector3::Dot(pw.row[i], columns[0]), Vector3::Dot(pw.row[i], columns[1]),
                             Vector3::Dot(pw.row[i], columns[2])};
        // With a parent at x 10 and scale 2, a local x of 1 gives 1 * 2 + 10 = 12.
        world_.translation = pw.Apply(localPosition_) + pw.translation;
        world_.rotation = pw.rotation * localRotation_;
        world_.lossyScale = Vector3::Scale(pw.lossyScale, localScale_);
    } else {
        for (int i = 0; i < 3; ++i) world_.row[i] = local[i];
        world_.translation = localPosition_;
        world_.rotation = localRotation_;
        world_.lossyScale = localScale_;
    }
    stale_ = false;
    return world_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent * local, so the parent's inverse has to be applied from the left.
    const Transform* p = Parent();
    SetLocalRotation(p ? p->Rotation().Inverse() * world : world);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = Parent();
    // The outermost ancestor is undone first, then each level in turn: translation, rotation,
    // scale, the reverse of how they were applied. Working level by level stays right under uneven
    // scales and does not touch the cached pose. With a root at x 10 and scale 2, world x 14
    // becomes (14 - 10) / 2 = 2.
    const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    const Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    return WorldPose().Apply(local);
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    const Transform* p = Parent();
    // The same walk as for a point but without the translations, since a vector has no place.
    // Scale is still divided out, unlike in InverseTransformDirection.
    const Vector3 inParent = p ? p->InverseTransformVector(world) : world;
    const Vector3 v = localRotation_.Inverse() * inParent;
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const {
    return owner_->ChildCount();
}

Transform* Transform::GetChild(int index) const {
    GameObject* c = owner_->Child(index);
    return c ? &c->transform_ : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* c = owner_->FindChild(path);
    return c ? &c->transform_ : nullptr;
}

int Transform::GetSiblingIndex() const {
    return owner_->SiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    owner_->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    // An index beyond any real child count, so the siblings need not be counted first.
    owner_->SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as a child of itself. A null `other` gives
    // false.
    for (const Transform* t = this; t; t = t->Parent())
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() const {
    return &owner_->Root()->transform_;
}

}  // namespace eng
