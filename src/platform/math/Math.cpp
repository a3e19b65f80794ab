/*
 * Provides the vector steps and rotation conversions that fix the engine's axis and angle
 * conventions. Euler and EulerAngles are inverses up to equivalent angles, so a change to the
 * rotation order in one must be made in the other.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace ym::math {

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(b - a);
}

Vec3 NormalizedOrZero(const Vec3& v) {
    const float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec3(0.0f);
}

Vec3 Direction(const Vec3& from, const Vec3& to) {
    return NormalizedOrZero(to - from);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep) {
    const Vec3 delta = target - current;
    const float d = glm::length(delta);
    // The zero test matters for a negative maxStep, which would otherwise reach the division by d.
    // From 0 towards 10 with a step of 3 this gives 3; from 9 it gives exactly 10.
    if (d == 0.0f || d <= maxStep) return target;
    return current + delta / d * maxStep;
}

Quat Euler(const Vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Quat Euler(float x, float y, float z) {
    const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
    // Quaternion products apply from right to left: z, then x, then y.
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself; snapping to 0 keeps the result
    // below 360.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

Vec3 EulerAngles(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz. With m = rotation matrix (column-major, m[col][row]):
    // m[2][1] = -sin(x); m[2][0] = cos(x) sin(y); m[2][2] = cos(x) cos(y);
    // m[0][1] = cos(x) sin(z); m[1][1] = cos(x) cos(z).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Yaw and roll turn about the same axis here, so just their combination can be recovered:
        // Euler(90, 30, 10) comes back as about (90, 20, 0).
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const Vec3 f = NormalizedOrZero(forwardIn);
    if (f == Vec3(0.0f)) return Quat(1, 0, 0, 0);
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) <= kEpsilon) {
        // Looking straight along the up axis: any right axis will do; pick a stable one.
        r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat Nlerp(const Quat& a, const Quat& bIn, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quat b = bIn;
    // b and -b are the same rotation; flipping the sign when the dot product is negative takes the
    // shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    const Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    const float len = glm::length(q);
    return len > 0.0f ? q / len : a;
}

Vec3 Forward(const Quat& q) {
    return q * Vec3(0, 0, 1);
}
Vec3 Up(const Quat& q) {
    return q * Vec3(0, 1, 0);
}
Vec3 Right(const Quat& q) {
    return q * Vec3(1, 0, 0);
}

}  // namespace ym::math
