/*
 * Measures and divides polylines by arc length, and makes the materials and rounded outlines that
 * model code draws with. It keeps no state, so a result depends on the arguments alone. PathLength
 * and PointAt work as a pair: a caller measures the path, then asks for points at distances up to
 * that length.
 */
#include "art/ModelKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ym {

MaterialRef ModelKit::MakeMaterial(const char* name, const Vec4& color, bool transparent, bool lit) {
    auto m = std::make_shared<Material>(name, color);
    m->setTransparent(transparent);
    m->setLit(lit);
    return m;
}

std::vector<Vec3> ModelKit::Resample(const std::vector<Vec3>& path, float step) {
    std::vector<float> at(path.size(), 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i) at[i] = at[i - 1] + glm::distance(path[i - 1], path[i]);
    const float total = at.empty() ? 0.0f : at.back();
    // Whole steps keep both ends, so the real spacing is total / count: length 1.0 with step 0.3
    // gives 3 steps of 0.333. Needs a step above zero and at least two points.
    const int count = std::max(1, static_cast<int>(std::round(total / step)));
    std::vector<Vec3> out;
    std::size_t seg = 0;
    for (int k = 0; k <= count; ++k) {
        const float s = total * static_cast<float>(k) / static_cast<float>(count);
        while (seg + 2 < path.size() && at[seg + 1] < s) ++seg;
        const float len = at[seg + 1] - at[seg];
        const float t = len > 1e-6f ? std::clamp((s - at[seg]) / len, 0.0f, 1.0f) : 0.0f;
        out.push_back(glm::mix(path[seg], path[seg + 1], t));
    }
    return out;
}

void ModelKit::PointAt(const std::vector<Vec3>& path, float s, Vec3& point, Vec3& direction) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const float len = glm::distance(path[i], path[i + 1]);
        // The last segment takes whatever is left, so an s past the end gives the end point; a
        // negative s gives the start.
        if (s <= len || i + 2 == path.size()) {
            const float t = len > 1e-6f ? std::clamp(s / len, 0.0f, 1.0f) : 0.0f;
            point = glm::mix(path[i], path[i + 1], t);
            direction = len > 1e-6f ? (path[i + 1] - path[i]) / len : Vec3(0, 0, 1);
            return;
        }
        s -= len;
    }
    point = path.empty() ? Vec3(0.0f) : path.front();
    direction = Vec3(0, 0, 1);
}

float ModelKit::PathLength(const std::vector<Vec3>& path) {
    float total = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1], path[i]);
    return total;
}

std::vector<Vec2> ModelKit::RoundedRect(const Vec2& size, float radius, int cornerSteps) {
    std::vector<Vec2> points;
    const Vec2 h = size * 0.5f - Vec2(radius);
    const Vec2 corners[4] = {{h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= cornerSteps; ++i) {
            // Corner 0 turns from -90 to 0 degrees, corner 1 from 0 to 90, and joining the arcs
            // makes the straight sides. cornerSteps must be at least 1.
            const float a = kPi * 0.5f * (static_cast<float>(c) - 1.0f) +
                            kPi * 0.5f * static_cast<float>(i) / static_cast<float>(cornerSteps);
            points.push_back(corners[c] + radius * Vec2(std::cos(a), std::sin(a)));
        }
    }
    return points;
}

}  // namespace ym
