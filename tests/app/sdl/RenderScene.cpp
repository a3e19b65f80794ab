/*
 * Builds the small meshes, objects and stage that the picture tests draw, and reads the results
 * back as pixels. SetUp ties a renderer to the engine, BuildStage adds camera, sun and ground, and
 * Frame steps the engine and returns the captured picture. PixelOf turns a world point into a
 * place in that picture, so BuildStage must have run before it is called. The remaining helpers
 * compare colours by channel.
 */
#include "RenderScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshFilter.h"

namespace ym::test {

// Gives each face its own four vertices, 24 in all with 36 indices, because a corner shared
// between faces could carry only one normal.
std::shared_ptr<Mesh> BoxMesh(const Vec3& size, const Vec3& centre) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    // The u and v axes span the face's plane, and its corners are walked as -u-v, +u-v, +u+v,
    // -u+v.
    struct Face {
        Vec3 normal, u, v;
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                           {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    const Vec3 h = size * 0.5f;
    for (const Face& f : faces) {
        // Taken before the corners are added, so the indices below refer to this face's own
        // vertices: 0 for the first face, 4 for the second.
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        const Vec3 c = centre + f.normal * h;
        const Vec3 du = f.u * h, dv = f.v * h;
        for (const Vec3& corner : {c - du - dv, c + du - dv, c + du + dv, c - du + dv}) {
            mesh->vertices.push_back(corner);
            mesh->normals.push_back(f.normal);
        }
        // Picks the corner order that gives all faces the same winding. For the +x face, cross(u,
        // v) is -x, its dot product with the normal is -1, and the triangles become 0, 2, 1 and 0,
        // 3, 2.
        const bool flip = glm::dot(glm::cross(f.u, f.v), f.normal) < 0.0f;
        static constexpr uint32_t kOrder[6] = {0, 1, 2, 0, 2, 3};
        static constexpr uint32_t kFlipped[6] = {0, 2, 1, 0, 3, 2};
        const uint32_t* order = flip ? kFlipped : kOrder;
        for (int k = 0; k < 6; ++k) mesh->indices.push_back(base + order[k]);
    }
    return mesh;
}

std::shared_ptr<Mesh> GroundMesh(float size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Ground";
    const float h = size * 0.5f;
    mesh->vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    mesh->normals.assign(4, Vec3(0, 1, 0));
    // The same winding as the top of a box, so the quad shows from above.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

// Each call makes a new material, so changing it affects this object alone, while one mesh may be
// passed to several calls.
MeshRenderer* AddModel(const std::string& name, MeshRef mesh, const Vec4& color, const Vec3& position) {
    SceneObject* object = SceneObject::Create(name);
    object->setPosition(position);
    object->AddComponent<MeshFilter>()->setSharedMesh(std::move(mesh));
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->setSharedMaterial(std::make_shared<Material>(name, color));
    return renderer;
}

void RenderTest::SetUp() {
    WindowTest::SetUp();
    // A failed ASSERT in the base returns only from the base's SetUp, so it has to be checked here
    // before the renderer is touched.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(renderer.Initialise());
    engine->SetRenderer(&renderer);
}

// Undoes SetUp in reverse: the engine lets go of the renderer before it shuts down, and the window
// goes last. GoogleTest calls this even after a failed SetUp, hence the check on the engine.
void RenderTest::TearDown() {
    if (engine) engine->SetRenderer(nullptr);
    renderer.Shutdown();
    WindowTest::TearDown();
}

void RenderTest::BuildStage() {
    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->setTag(Camera::kMainCameraTag);
    eye->setPosition({0.0f, 9.0f, -7.0f});
    // Looks from (0, 9, -7) along (0, -9, 7), straight at the origin, which therefore shows in the
    // middle of the picture.
    eye->setRotation(math::LookRotation(Vec3(0.0f, -9.0f, 7.0f)));
    camera = eye->AddComponent<Camera>();
    camera->setClearFlags(Camera::ClearFlags::SolidColor);
    camera->setBackgroundColor(kSky);
    camera->setFieldOfView(40.0f);

    SceneObject* light = SceneObject::Create("Sun");
    // Travels right and down: shadows fall to the right (+x) of what stands on the ground.
    light->setRotation(math::LookRotation(Vec3(1.0f, -1.0f, 0.0f)));
    sun = light->AddComponent<Light>();
    sun->setShadowStrength(0.8f);

    ground = AddModel("Ground", GroundMesh(30.0f), kGroundColor, Vec3(0.0f));
    ground->setCastShadows(false);
}

// Refers to the host's last frame, so a test that compares two frames should keep a copy of the
// first.
const Screenshot& RenderTest::Frame() {
    Step();
    host().CaptureFrame();
    return host().lastFrame();
}

Vec2 RenderTest::PixelOf(const Vec3& world) const {
    const Vec3 screen = camera->WorldToScreenPoint(world);
    // Screen y counts from the bottom and screenshot rows from the top: in a drawable 320 high, y
    // 300 becomes 20.
    return {screen.x, static_cast<float>(host().drawableHeight()) - screen.y};
}

uint32_t RenderTest::PixelAt(const Screenshot& frame, const Vec2& pixel) const {
    // Floor, unlike a plain cast, sends -0.3 to -1 and not into column 0.
    return frame.PixelAt(static_cast<int>(std::floor(pixel.x)), static_cast<int>(std::floor(pixel.y)));
}

// Alpha is left out.
int ChannelDistance(uint32_t a, uint32_t b) {
    return std::max({std::abs(Red(a) - Red(b)), std::abs(Green(a) - Green(b)), std::abs(Blue(a) - Blue(b))});
}

// Takes its bounds from the first frame, so both must have the same size. A difference equal to
// the tolerance does not count.
int CountDifferent(const Screenshot& a, const Screenshot& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (ChannelDistance(a.PixelAt(x, y), b.PixelAt(x, y)) > tolerance) ++count;
    return count;
}

}  // namespace ym::test
