#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ym {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Coordinate conventions: y is up, +z is an object's forward axis, +x its right. Euler angles are in
// degrees and applied z first, then x, then y (so yaw is outermost), which keeps "turn by (0, 90, 0)"
// a plain turn about the vertical axis.
namespace math {

inline constexpr float kEpsilon = 1e-5f;    // shorter directions count as zero
inline constexpr float kSameSpot = 0.001f;  // two points closer than this are on the same spot

float Distance(const Vec3& a, const Vec3& b);

// The direction from a to b, or zero when the two are 1e-5 apart or closer.
Vec3 Direction(const Vec3& from, const Vec3& to);

// v normalised when longer than 1e-5, else zero.
Vec3 NormalizedOrZero(const Vec3& v);

// Straight-line step from `current` towards `target` of at most `maxStep`, landing exactly on the
// target when closer.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep);

Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) turns like q.
Vec3 EulerAngles(const Quat& q);

// The rotation whose forward axis points along `forward` and whose up axis is as close to `up` as
// possible. A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

// Normalised linear blend from a to b by t clamped to 0..1, along the shorter arc.
Quat Nlerp(const Quat& a, const Quat& b, float t);

Vec3 Forward(const Quat& q);
Vec3 Up(const Quat& q);
Vec3 Right(const Quat& q);

}  // namespace math
}  // namespace ym
