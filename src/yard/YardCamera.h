#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

class Rail;

// Keeps the main camera framing the whole yard in portrait, whatever the screen's aspect ratio:
// the yard fills the width (or the height, on squat screens) of the band between the HUD at the top
// and the booster bar at the bottom. When rails come or go (the extra-rail booster lays its piece
// below the lead), the framed bounds take in every rail present and the camera glides to the new view.
class YardCamera : public Component {
public:
    // Level data: what must be seen, as points (the corners of the track's and the locomotives'
    // boxes: fitting them rather than one box round the whole yard wastes no screen on empty
    // corners). With none, the box from m_BoundsMin to m_BoundsMax.
    std::vector<Vec3> m_Points;
    Vec3 m_BoundsMin{-5.0f, 0.0f, -5.0f};
    Vec3 m_BoundsMax{5.0f, 2.0f, 5.0f};
    static constexpr float kPitch = 58.0f;
    float m_Pitch = kPitch;       // degrees below the horizon
    float m_HudTop = 0.155f;      // share of the screen height kept free at the top
    float m_HudBottom = 0.14f;    // and at the bottom
    float m_SideMargin = 0.025f;  // share of the screen width kept free at either side
    float m_GlideTime = 0.25f;    // seconds (real time) in which a reframing mostly settles

    // A camera pose that shows every point inside the screen's band, as large as it goes: pitched
    // down by `pitch` degrees, with a vertical field of view of `fovDegrees`, on a screen `aspect` wide.
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float depth = 0.0f;  // the distance to the box's farthest corner along the view
    };
    static Pose Fit(const std::vector<Vec3>& points, float pitch, float fovDegrees, float aspect,
                    float hudTop, float hudBottom, float sideMargin);
    // The eight corners of a box, appended to `points`.
    static void AddBox(std::vector<Vec3>& points, const Vec3& min, const Vec3& max);

    void OnCreate() override;
    void OnLateUpdate() override;
    // Places the camera at once for the current bounds and screen.
    void Frame();

    // The points framed now: the level's and those of the rails present.
    const std::vector<Vec3>& framedPoints() const { return m_Framed; }

private:
    void GrowByRails();
    Pose Target() const;

    std::vector<Rail*> m_Rails;  // reused from frame to frame
    std::size_t m_RailCount = 0;
    std::vector<Vec3> m_Framed;
    float m_FramedAspect = 0.0f;
    bool m_Gliding = false;
    Pose m_Target;
};

}  // namespace ym
