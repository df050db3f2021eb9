/*
 * Builds rotations from an axis or Euler angles, reads them back, measures and blends them, and
 * packs colours into bytes. EulerAngles undoes the exact product that Euler builds from three
 * AngleAxis calls, so the two must change together. The formulas expect unit quaternions, which
 * AngleAxis returns and Slerp restores.
 */
#include "engine/core/Math.h"

namespace eng {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float len = axis.Length();
    if (len < 1e-12f) return Identity();
    axis = axis / len;
    // Applying a quaternion turns by twice its stored angle, so half goes in: 90 degrees about z
    // gives {0, 0, 0.7071, 0.7071}.
    const float h = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied about z first, then x, then y.
    const Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    const Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    const Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler() above (rotation matrix R = Ry * Rx * Rz).
    const float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // With x within about 0.26 degrees of 90 or -90, the y and z turns share one axis and can't be
    // told apart, so y takes the whole turn and z reads 0.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    auto snap = [](float v) {
        float n = math::NormalizeAngle(v);
        // Keep readbacks like 359.99997 from hiding an exact 0.
        if (n > 360.0f - 1e-4f) n = 0.0f;
        return n;
    };
    return {snap(ex), snap(ey), snap(ez)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // A quaternion and its negation are the same rotation, hence fabs; the cap stops rounding from
    // pushing acos out of its domain.
    const float d = std::min(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = math::Clamp01(t);
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations sinom approaches 0, so linear weights avoid the division.
    if (1.0f - cosom > 1e-6f) {
        const float om = std::acos(cosom);
        const float sinom = std::sin(om);
        s0 = std::sin((1 - t) * om) / sinom;
        s1 = std::sin(t * om) / sinom;
    } else {
        s0 = 1 - t;
        s1 = t;
    }
    Quaternion q{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Color32 Color32::From(Color c) {
    // Clamping first keeps the byte from wrapping; 0.5 becomes 127.5, which lround takes to 128.
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace eng
