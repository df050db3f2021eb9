#pragma once
// 2D colliders: box, circle and polygon shapes on an object, following its world transform (position,
// rotation, scale including negative). No bodies and no simulation: colliders answer point and
// circle queries and report trigger overlaps.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics2d/detail/Shape2D.h"
#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {

enum class ColliderKind { Box, Circle, Polygon };

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    // Scene data fields.
    Vector2 offset{0, 0};  // local units from the object's origin
    bool isTrigger = false;

    virtual ColliderKind Kind() const = 0;
    // Counts for queries and triggers: enabled, on an active object, not being destroyed.
    bool IsCounted() const { return IsAlive() && IsActiveAndEnabled() && gameObject().IsAlive(); }
    // Does the collider contain the world point (x, y)? Uses the transform as it is now.
    bool OverlapPoint(Vector2 world) const;
    // The world box around the shape.
    Bounds GetBounds() const;

    // The world shape now (engine internal).
    virtual void WorldShape(detail::Shape2D& out) const = 0;
    // A box around the world shape now, found without building the shape (engine internal: queries test
    // the shape only where the box reaches).
    virtual detail::Box2 WorldBox() const = 0;
    // Every collider in existence, engine internal.
    static const std::vector<Collider2D*>& AllInstances();

protected:
    // Local point to world (x, y).
    Vector2 ToWorld(Vector2 local) const;
};

class BoxCollider2D : public Collider2D {
public:
    // Local units. A box without a size is fitted to its object's sprite when it wakes (1 x 1 without one).
    Vector2 size{0, 0};
    ColliderKind Kind() const override { return ColliderKind::Box; }
    void Awake() override;
    void WorldShape(detail::Shape2D& out) const override;
    detail::Box2 WorldBox() const override;
    // Sets the size and offset to the object's sprite rectangle; false when it has no sprite.
    bool FitToSprite();
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  // local units; the world radius uses the larger of |scale x| and |scale y|
    ColliderKind Kind() const override { return ColliderKind::Circle; }
    void WorldShape(detail::Shape2D& out) const override;
    detail::Box2 WorldBox() const override;
    Vector2 WorldCenter() const { return ToWorld(offset); }
    float WorldRadius() const;
};

class PolygonCollider2D : public Collider2D {
public:
    // Local units, relative to the offset, as one closed outline. A polygon without points takes its
    // sprite's authored outline when it wakes, else the sprite's rectangle (1 x 1 without a sprite).
    std::vector<Vector2> points;
    ColliderKind Kind() const override { return ColliderKind::Polygon; }
    void Awake() override;
    void WorldShape(detail::Shape2D& out) const override;
    detail::Box2 WorldBox() const override;
    bool FitToSprite();
};

}  // namespace eng
