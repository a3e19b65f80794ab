#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/math/Math.h"
#include "platform/sdl/FpsCounter.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/GlMeshCache.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/ParticleBatch.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/ShadowMap.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/UiPainter.h"
#include "platform/ui/UISystem.h"

namespace ym {

class Camera;
class Canvas;
class Light;
class Material;
class MeshRenderer;
class Text;

// Draws the engine's frame with OpenGL ES 3.0 into the current context's default framebuffer:
//  - the shadow map of the first light with shadows, fitted to the main camera's view of the ground;
//  - every active camera in order of depth (clear, opaque meshes, outlines of the "Outlines" layer,
//    transparent meshes back to front, particles, world-space labels), each taking the layers of
//    its culling mask;
//  - every canvas in sorting order over it all, and the frames-per-second readout when on.
// Per frame it allocates nothing once every mesh and label has been seen; GPU buffers are made the
// first time a mesh is drawn and freed when the mesh is gone.
class GlesRenderer : public FrameRenderer {
public:
    // Shown when no camera exists: a soft evening blue rather than a black that looks broken.
    static constexpr Vec4 kDefaultBackground{0.17f, 0.22f, 0.31f, 1.0f};
    // The selected-railcar outline: warm yellow.
    static constexpr Vec4 kDefaultOutlineColor{1.0f, 0.84f, 0.25f, 1.0f};

    struct Options {
        int shadowMapSize = ShadowMap::kDefaultSize;  // 0: no shadows
        // Shadows are fitted to the ground plane at this height.
        float groundHeight = 0.0f;
        std::filesystem::path regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::filesystem::path boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        // Outlines keep off the object through the stencil buffer when there is one; off, or without
        // one, they are the inflated mesh's far side, which the object hides but for its rim.
        bool stencilOutlines = true;
    };

    GlesRenderer() = default;
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Checks the context (ES 3.0 or newer), builds the programs and sets the state every frame starts
    // from. Needs the GL context current; returns false and logs why when the context cannot be used.
    // Missing fonts only turn text off (logged). Called again, it first frees what it made before.
    bool Initialise(const Options& options);
    bool Initialise();
    bool ready() const { return m_Ready; }

    // The context's own description, for logs and bug reports.
    const std::string& glVersion() const { return m_Version; }
    const std::string& glRenderer() const { return m_Renderer; }
    // Multisamples and stencil bits of the default framebuffer.
    int samples() const { return m_Samples; }
    int stencilBits() const { return m_StencilBits; }

    void Render() override;

    // What the last frame took.
    const RenderStats& stats() const { return m_Stats; }
    // Meshes with buffers on the GPU now.
    std::size_t cachedMeshes() const { return m_Meshes.size(); }
    // Frames drawn whose work the GPU has not finished: never more than FramePacer::kFramesInFlight.
    int unfinishedFrames() const { return m_Pacer.unfinishedFrames(); }

    // A frames-per-second readout in the bottom left corner, refreshed every 0.2 s of real time.
    bool showFps() const { return m_ShowFps; }
    void setShowFps(bool show) { m_ShowFps = show; }
    int fps() const { return m_Fps.fps(); }

    const Vec4& outlineColor() const { return m_OutlineColor; }
    void setOutlineColor(const Vec4& color) { m_OutlineColor = color; }
    // Outline width in pixels; 0 (the default) scales it with the screen height.
    float outlineWidth() const { return m_OutlineWidth; }
    void setOutlineWidth(float pixels) { m_OutlineWidth = pixels; }

    // Frees every GPU object now (the context must still be current); Initialise starts again.
    void Shutdown();

private:
    // A mesh renderer seen this frame, with what every camera needs of it.
    struct Item {
        const MeshRenderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
        const GlMesh* gpu = nullptr;
        Mat4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};
        Vec3 center{0.0f};
        float radius = 0.0f;
        int layer = 0;
        int lightMask = 0;
        bool mirrored = false;
    };
    // One draw of an item with one material over an index range.
    struct Draw {
        const Item* item = nullptr;
        const Material* material = nullptr;
        uint32_t first = 0;
        uint32_t count = 0;
        float depth = 0.0f;
    };
    struct Plane {
        Vec3 normal{0.0f};
        float d = 0.0f;
    };
    struct MeshUniforms {
        int viewProjection = -1, model = -1, normalMatrix = -1, shadowMatrix = -1, color = -1, lit = -1,
            transparent = -1, receiveShadows = -1, lightCount = -1, lightMask = -1, lightDirection = -1,
            lightColor = -1, lightAmbient = -1, shadowLight = -1, shadowStrength = -1, shadowTexel = -1,
            shadowMap = -1;
    };
    struct OutlineUniforms {
        int viewProjection = -1, model = -1, normalMatrix = -1, viewport = -1, width = -1, color = -1;
    };

    bool BuildPrograms();
    void ApplyDefaultState();
    void CollectCameras();
    void CollectLights();
    void CollectItems();
    void RenderShadowMap();
    void RenderCamera(const Camera& camera);
    void Clear(const Camera* camera);
    void DrawSky(const Vec4& background);
    void BuildDraws(const Camera& camera, const Mat4& viewProjection);
    void DrawMeshes(const std::vector<Draw>& draws, bool transparent, bool markOutlines);
    void DrawOutlines(const Mat4& viewProjection);
    void DrawLabels(const Camera& camera, const Mat4& viewProjection);
    void DrawCanvases();
    void DrawFps();
    void IssueMeshDraw(const Item& item, uint32_t first, uint32_t count);

    static void FrustumPlanes(const Mat4& viewProjection, Plane planes[6]);
    static bool SphereVisible(const Plane planes[6], const Vec3& center, float radius);

    bool m_Ready = false;
    Options m_Options;
    std::string m_Version;
    std::string m_Renderer;
    int m_Samples = 0;
    int m_StencilBits = 0;
    bool m_StencilOutlines = false;

    GlProgram m_MeshProgram;
    GlProgram m_OutlineProgram;
    GlProgram m_ShadowProgram;
    GlProgram m_SkyProgram;
    MeshUniforms m_MeshU;
    OutlineUniforms m_OutlineU;
    int m_ShadowLightViewProjection = -1;
    int m_ShadowModel = -1;
    int m_SkyTop = -1;
    int m_SkyBottom = -1;
    unsigned int m_EmptyVao = 0;

    GlMeshCache m_Meshes;
    ShadowMap m_ShadowMap;
    ParticleBatch m_Particles;
    TextCache m_Text;
    UiPainter m_Ui;
    FpsCounter m_Fps;
    FramePacer m_Pacer;
    TextCache::Strip m_FpsGlyphs;
    int m_FpsPixelSize = 0;

    // Reused from frame to frame.
    std::vector<Camera*> m_Cameras;
    std::vector<Light*> m_Lights;
    std::vector<MeshRenderer*> m_Renderers;
    std::vector<Item> m_Items;
    std::vector<Draw> m_Opaque;
    std::vector<Draw> m_Transparent;
    std::vector<const Item*> m_Outlined;
    std::vector<Text*> m_Texts;
    std::vector<const Text*> m_Labels;
    std::vector<Canvas*> m_Canvases;
    std::vector<UISystem::DrawItem> m_UiItems;

    // The frame's lights, as the mesh shader takes them.
    int m_LightCount = 0;
    Vec3 m_LightDirection[4];
    Vec3 m_LightColor[4];
    float m_LightAmbient[4] = {};
    int m_ShadowLight = -1;
    float m_ShadowStrength = 0.0f;
    Mat4 m_ShadowMatrix{1.0f};
    bool m_ShadowsDrawn = false;

    RenderStats m_Stats;
    bool m_ShowFps = false;
    Vec4 m_OutlineColor = kDefaultOutlineColor;
    float m_OutlineWidth = 0.0f;
    uint64_t m_Frame = 0;
};

}  // namespace ym
