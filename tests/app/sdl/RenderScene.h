#pragma once

#include <memory>
#include <string>

#include "WindowFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/GlesRenderer.h"

namespace ym::test {

// A box with flat normals, wound as the game's meshes are (clockwise seen from outside).
std::shared_ptr<Mesh> BoxMesh(const Vec3& size, const Vec3& centre = Vec3(0.0f));
// A flat quad on the ground plane facing up, centred on the origin.
std::shared_ptr<Mesh> GroundMesh(float size);

// A renderer with a fresh material of this colour on a new object.
MeshRenderer* AddModel(const std::string& name, MeshRef mesh, const Vec4& color, const Vec3& position);

// A window for pictures: a camera looking down at a yard-like tilt on a ground quad, lit by a sun
// from the left so that shadows fall to the right of what stands on the ground.
class RenderTest : public WindowTest {
protected:
    static constexpr int kSceneWidth = 180;
    static constexpr int kSceneHeight = 320;
    static constexpr Vec4 kSky{0.55f, 0.75f, 0.9f, 1.0f};
    static constexpr Vec4 kGroundColor{0.6f, 0.6f, 0.6f, 1.0f};

    static void SetUpTestSuite() { OpenWindow(kSceneWidth, kSceneHeight); }
    void SetUp() override;
    void TearDown() override;

    // Camera, sun and ground.
    void BuildStage();
    // Steps one frame and reads back what it showed.
    const Screenshot& Frame();
    // The pixel where a world point shows, counted from the top left as in the screenshot.
    Vec2 PixelOf(const Vec3& world) const;
    uint32_t PixelAt(const Screenshot& frame, const Vec2& pixel) const;

    GlesRenderer renderer;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* ground = nullptr;
};

// Channels of a packed RGBA pixel.
inline int Red(uint32_t p) {
    return static_cast<int>((p >> 24) & 0xFF);
}
inline int Green(uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
inline int Blue(uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
inline int Brightness(uint32_t p) {
    return Red(p) + Green(p) + Blue(p);
}
// The largest difference of one channel between two pixels.
int ChannelDistance(uint32_t a, uint32_t b);
// Pixels of two frames of one size that differ by more than `tolerance` in some channel.
int CountDifferent(const Screenshot& a, const Screenshot& b, int tolerance = 4);

}  // namespace ym::test
