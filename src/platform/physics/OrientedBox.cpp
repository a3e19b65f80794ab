#include "platform/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>

namespace ym {

bool OrientedBox::Overlaps(const OrientedBox& b, float slop) const {
    // Keeps nearly parallel edges, whose cross product is almost zero, from reporting a false gap.
    constexpr float kParallel = 1e-5f;
    const OrientedBox& a = *this;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) >= ea[i] + rb - slop) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) >= ra + eb[j] - slop) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            // The axis a_i x b_j is not unit: its length is the sine of the angle between the edges.
            const float length = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
            if (std::fabs(tl) >= ra + rb - slop * length) return false;
        }
    }
    return true;
}

}  // namespace ym
