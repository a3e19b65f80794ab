/*
 * Solves for the nearest eye position that keeps a set of points inside the free band of the
 * screen, and moves the camera there. The points are rebuilt from the level's own and from boxes
 * round the rails present; the fit turns them into a target pose. A changed aspect ratio applies
 * that pose at once, while a changed rail count starts a glide towards it.
 */
#include "yard/YardCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "track/Rail.h"
#include "track/RailJoint.h"

namespace ym {

namespace {
// How far the track (its gravel bed) and what stands on it reach beyond a rail's joints.
constexpr float kTrackReach = 0.9f;
constexpr float kStandingHeight = 1.1f;
}  // namespace

void YardCamera::AddBox(std::vector<Vec3>& points, const Vec3& min, const Vec3& max) {
    // The three low bits of i pick max or min for x, y and z: i = 5 gives max.x, min.y, max.z.
    for (int i = 0; i < 8; ++i)
        points.emplace_back((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
}

YardCamera::Pose YardCamera::Fit(const std::vector<Vec3>& points, float pitch, float fovDegrees, float aspect,
                                 float hudTop, float hudBottom, float sideMargin) {
    Pose pose;
    pose.rotation = math::Euler(pitch, 0.0f, 0.0f);
    const Vec3 right = pose.rotation * Vec3(1, 0, 0);
    const Vec3 up = pose.rotation * Vec3(0, 1, 0);
    const Vec3 forward = pose.rotation * Vec3(0, 0, 1);
    const float tanHalf = std::tan(glm::radians(fovDegrees) * 0.5f);
    // The band the box must stay in, as slopes of the view: x / depth and y / depth.
    const float tx = tanHalf * std::max(aspect, 0.05f) * std::max(0.1f, 1.0f - 2.0f * sideMargin);
    // Screen height spans slopes from -tanHalf to tanHalf. With shares 0.155 and 0.14, top is 0.69
    // and bottom -0.72 times tanHalf, leaving 70.5% of the height.
    const float top = tanHalf * (1.0f - 2.0f * hudTop);
    const float bottom = tanHalf * (-1.0f + 2.0f * hudBottom);
    // The floor keeps the divisor of byHeight above zero when the two shares meet or overlap.
    const float ty = std::max(top - bottom, 0.05f * tanHalf);

    if (points.empty()) return pose;
    // With the eye at a * right + b * up + c * forward, a point p is seen at x = right.p - a,
    // y = up.p - b, depth = forward.p - c; each bound of the band gives a linear limit on a, b and c.
    float leftMost = -1e30f, rightMost = 1e30f, lowMost = -1e30f, highMost = 1e30f, farthest = -1e30f;
    for (const Vec3& p : points) {
        const float px = glm::dot(right, p), py = glm::dot(up, p), pz = glm::dot(forward, p);
        leftMost = std::max(leftMost, px - tx * pz);
        rightMost = std::min(rightMost, px + tx * pz);
        lowMost = std::max(lowMost, py - (bottom + ty) * pz);
        highMost = std::min(highMost, py - bottom * pz);
        farthest = std::max(farthest, pz);
    }
    // The nearest eye that keeps every corner inside both ways.
    const float byWidth = (rightMost - leftMost) / (2.0f * tx);
    const float byHeight = (highMost - lowMost) / ty;
    // A larger c is closer, so the smaller one satisfies both directions.
    const float c = std::min(byWidth, byHeight);
    const float a = (leftMost + rightMost) * 0.5f;
    // The direction that did not decide c has slack, and the midpoint of its limits centres the
    // points there.
    const float b = (lowMost + (bottom + ty) * c + highMost + bottom * c) * 0.5f;
    pose.position = right * a + up * b + forward * c;
    pose.depth = farthest - c;
    return pose;
}

void YardCamera::OnCreate() {
    m_Rails.clear();
    FindAll(m_Rails);
    m_RailCount = m_Rails.size();
    GrowByRails();
    Frame();
}

void YardCamera::GrowByRails() {
    // Starting afresh drops the boxes of rails that have gone.
    m_Framed.clear();
    if (m_Points.empty()) {
        AddBox(m_Framed, m_BoundsMin, m_BoundsMax);
    } else {
        m_Framed = m_Points;
    }
    for (const Rail* rail : m_Rails) {
        auto grow = [&](const Vec3& p) {
            AddBox(m_Framed, p - Vec3(kTrackReach, 0.0f, kTrackReach),
                   p + Vec3(kTrackReach, kStandingHeight, kTrackReach));
        };
        grow(rail->sceneObject().position());
        for (const Ref<RailJoint>& joint : rail->railJoints())
            if (const RailJoint* j = joint.get()) grow(j->sceneObject().position());
    }
}

YardCamera::Pose YardCamera::Target() const {
    const Camera* camera = GetComponent<Camera>();
    return Fit(m_Framed, m_Pitch, camera ? camera->fieldOfView() : 40.0f, camera ? camera->aspect() : 1.0f,
               m_HudTop, m_HudBottom, m_SideMargin);
}

void YardCamera::OnLateUpdate() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    m_Rails.clear();
    FindAll(m_Rails);
    // This comes before the aspect check, so that a reframing in the same frame already fits the
    // new rails.
    if (m_Rails.size() != m_RailCount) {
        m_RailCount = m_Rails.size();
        GrowByRails();
        m_Target = Target();
        m_Gliding = true;
    }
    if (std::abs(camera->aspect() - m_FramedAspect) > 1e-4f) Frame();
    if (!m_Gliding) return;
    SceneObject& self = sceneObject();
    const float dt = Time::unscaledDeltaTime();
    // The exponential makes the glide independent of frame rate: after m_GlideTime seconds about
    // 95% of the way is covered, since exp(-3) is about 0.05.
    const float k = 1.0f - std::exp(-dt * 3.0f / std::max(m_GlideTime, 1e-3f));
    const Vec3 position = glm::mix(self.position(), m_Target.position, k);
    self.setPosition(position);
    // Only raised during a glide, because the eye may still be farther back than the target; Frame
    // can lower it again.
    camera->setFarClip(std::max(camera->farClip(), m_Target.depth * 2.0f + 100.0f));
    if (glm::distance(position, m_Target.position) < 1e-3f) {
        self.setPosition(m_Target.position);
        m_Gliding = false;
    }
}

void YardCamera::Frame() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    m_FramedAspect = camera->aspect();
    m_Target = Target();
    m_Gliding = false;
    SceneObject& self = sceneObject();
    self.setRotation(m_Target.rotation);
    self.setPosition(m_Target.position);
    camera->setFarClip(m_Target.depth * 2.0f + 100.0f);
}

}  // namespace ym
