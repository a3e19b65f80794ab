#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace ym {

// What the model families share: the painted palette (vertex colours over the white Painted
// material), how a material is made, and the path and outline helpers that several families draw
// with. The families derive from it to draw with its names.
class ModelKit {
public:
    static constexpr float kPi = 3.14159265f;
    static constexpr float kTau = 6.2831853f;

    static inline const Vec3 kDark{0.2f, 0.21f, 0.25f};
    static inline const Vec3 kIron{0.32f, 0.33f, 0.37f};
    static inline const Vec3 kSteelPaint{0.74f, 0.76f, 0.8f};
    static inline const Vec3 kWood{0.56f, 0.41f, 0.29f};
    static inline const Vec3 kBallast{0.66f, 0.64f, 0.61f};
    static inline const Vec3 kBrass{0.98f, 0.76f, 0.3f};
    // Bottle green: the locomotives must not read as railcars of any colour.
    static inline const Vec3 kEngineGreen{0.13f, 0.34f, 0.25f};
    static inline const Vec3 kGlass{0.62f, 0.84f, 0.95f};
    static inline const Vec3 kOffWhite{0.96f, 0.96f, 0.94f};

    static MaterialRef MakeMaterial(const char* name, const Vec4& color, bool transparent = false,
                                    bool lit = true);
    // Points every `step` along a polyline (its ends included), by arc length.
    static std::vector<Vec3> Resample(const std::vector<Vec3>& path, float step);
    // The point and direction at arc length s along a polyline.
    static void PointAt(const std::vector<Vec3>& path, float s, Vec3& point, Vec3& direction);
    static float PathLength(const std::vector<Vec3>& path);
    // A rounded rectangle outline, counter-clockwise from above.
    static std::vector<Vec2> RoundedRect(const Vec2& size, float radius, int cornerSteps);
};

}  // namespace ym
