/*
 * Supplies small value types and scalar helpers that return results by value and share no state,
 * so calls can come in any order. Angles cross the interface in degrees and are turned into
 * radians only around the trigonometric calls. Vectors, quaternions and Color compare within a
 * tolerance, while Color32 and Rect compare exactly. Division and normalising are mostly
 * unguarded, so callers must keep divisors away from zero unless a function handles that case
 * itself.
 */
#pragma once
// Vectors, rotations, colours and rectangles in single precision, as the game computes.
#include <cmath>
#include <cstdint>
#include <algorithm>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Equal when the difference is shorter than 1e-5, the tolerance smooth moves stop on.
    bool operator==(Vector2 o) const { return (*this - o).SqrLength() < 1e-10f; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vector2 can be passed wherever a Vector3 is expected and lands
    // on z = 0. The way back drops z, so it has to be spelled out with a cast or XY().
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 XY() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Same 1e-5 distance as Vector2. Such equality is not transitive: points at 0, 0.8e-5 and
    // 1.6e-5 match their neighbours, but the first and last differ, so it can't back a hash key or
    // a sort.
    bool operator==(Vector3 o) const { return (*this - o).SqrLength() < 1e-10f; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right-hand rule by formula: x cross y gives z, and swapping the arguments flips the sign.
    // The quaternion product with a vector depends on this order.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Rotation. Euler angles are in degrees and follow the z, then x, then y convention of 2D engines,
// so a rotation about z alone reads back exactly.
struct Quaternion {
    // The default is the identity, with the vector part in x, y, z and the scalar last; the brace
    // lists here and in the source file rely on that member order.
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // The right operand acts first: (a * b) * v equals a * (b * v). Swapping operands generally
    // gives a different rotation.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Expands q * v * inverse(q) into two cross products, which is cheaper than two quaternion
    // products. It holds for unit length only. A 90 degree turn about z takes {1, 0, 0} to t = {0,
    // 1.4142, 0}, then to {0, 1, 0}.
    Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // The conjugate, which equals the inverse only at unit length; no division by the squared
    // length is made.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Compares rotations, not components, so q equals -q. The threshold matches the one in Angle,
    // so two quaternions are equal just when Angle returns 0, at roughly 0.16 degrees apart or
    // less.
    bool operator==(Quaternion o) const {
        const float d = std::fabs(x * o.x + y * o.y + z * o.z + w * o.w);
        return d > 1.0f - 1e-6f;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // The arithmetic works on alpha too and clamps nothing, so sums can leave 0 to 1;
    // Color32::From clamps when packing.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    bool operator==(const Color& o) const {
        return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
               std::fabs(a - o.a) < 1e-5f;
    }
    static Color Lerp(Color a, Color b, float t) {
        // Calls std::clamp directly because math::Clamp01 is declared further down.
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 1, 0, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
};

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c);
    // Dividing by 255 maps 255 to exactly 1, and From rounds the result back to the same byte.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // The low edges belong to the rectangle and the high edges don't, so of two rectangles side by
    // side only one claims a point on the shared edge. A zero or negative width or height contains
    // nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

namespace math {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. Descending ranges work as well: from 20 to 10,
// the value 15 gives 0.5.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value: near 1000 it is about 0.001. Near zero it shrinks
    // to a floor of 8e-30, so 0 and 1e-7 count as different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-30f * 8);
}
// Halves go to the even neighbour, as the engine's rounding does.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Using floor rather than truncation keeps negatives in range: Repeat(-1, 10) is -1 + 10 = 9. The
// clamp absorbs rounding at the ends, and length must be above 0.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Degrees in [0, 360).
inline float NormalizeAngle(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next step.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to 360 in single precision; this brings it
    // back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
// Takes y first and answers from -180 to 180, unlike NormalizeAngle.
inline float Atan2Deg(float y, float x) { return std::atan2(y, x) * kRad2Deg; }
}  // namespace math

}  // namespace eng
