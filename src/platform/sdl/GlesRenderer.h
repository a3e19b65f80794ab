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
#include "platform/sdl/InstanceStream.h"
#include "platform/sdl/MeshBatch.h"
#include "platform/sdl/MeshBatcher.h"
#include "platform/sdl/ParticleBatch.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/ShadowMap.h"
#include "platform/sdl/StaticBatch.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/UiPainter.h"

namespace ym {

class Camera;
class FrameScene;
class Material;
class MeshRenderer;
class Text;

// Draws the engine's frame (its FrameScene) with OpenGL ES 3.0 into the current context's default
// framebuffer, in few draws (each GL call costs most in a browser): renderers that share a mesh are
// drawn as instances of one draw, and those marked static are merged (StaticBatch) and their
// shadows kept.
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

    // Draws the frame, unless the engine says its picture is the last one's (a host then shows
    // the last one again); the first frame after Initialise always draws.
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
    // A mesh renderer seen this frame, or one of the static merges, with what every camera needs.
    struct Item {
        const Mesh* mesh = nullptr;
        const GlMesh* gpu = nullptr;
        const std::vector<MaterialRef>* materials = nullptr;
        Mat4 model{1.0f};
        Vec3 center{0.0f};
        float radius = 0.0f;
        int layer = 0;
        int lightMask = 0;
        int tier = 0;  // 0 for a renderer; 1 + n for the static merge n, drawn after them in order
        bool mirrored = false;
        bool castShadows = true;
        bool receiveShadows = true;
    };
    struct Plane {
        Vec3 normal{0.0f};
        float d = 0.0f;
    };
    struct MeshUniforms {
        int viewProjection = -1, shadowMatrix = -1, lit = -1, transparent = -1, receiveShadows = -1,
            lightCount = -1, lightMask = -1, lightDirection = -1, lightColor = -1, lightAmbient = -1,
            shadowLight = -1, shadowStrength = -1, shadowTexel = -1, shadowMap = -1;
    };
    struct OutlineUniforms {
        int viewProjection = -1, viewport = -1, width = -1, color = -1;
    };

    bool BuildPrograms();
    void ApplyDefaultState();
    void CollectLights(const FrameScene& scene);
    void CollectItems(const FrameScene& scene);
    void AddItem(const MeshRenderer& renderer, const MeshRef& mesh, const Mat4& model, int layer,
                 int lightMask);
    void RenderShadowMap(const FrameScene& scene);
    void DrawCasters(bool staticOnes, const Plane planes[6], uint32_t lightMask);
    void RenderCamera(const Camera& camera, const FrameScene& scene);
    void Clear(const Camera* camera);
    void DrawSky(const Vec4& background);
    void BuildDraws(const Camera& camera, const Mat4& viewProjection);
    void DrawBatches(const std::vector<MeshBatch>& batches, bool transparent, bool markOutlines);
    void DrawOutlines(const Mat4& viewProjection);
    void DrawLabels(const Camera& camera, const Mat4& viewProjection, const std::vector<Text*>& labels);
    void DrawCanvases(const FrameScene& scene);
    void DrawFps();
    void IssueBatch(const MeshBatch& batch);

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
    int m_SkyTop = -1;
    int m_SkyBottom = -1;
    unsigned int m_EmptyVao = 0;

    GlMeshCache m_Meshes;
    InstanceStream m_Instances;
    StaticBatch m_Static;
    MeshBatcher m_Batcher;
    ShadowMap m_ShadowMap;
    ParticleBatch m_Particles;
    TextCache m_Text;
    UiPainter m_Ui;
    FpsCounter m_Fps;
    FramePacer m_Pacer;
    TextCache::Strip m_FpsGlyphs;
    int m_FpsPixelSize = 0;

    // Reused from frame to frame.
    std::vector<Item> m_Items;
    std::vector<MeshBatcher::Draw> m_Opaque;
    std::vector<MeshBatcher::Draw> m_Transparent;
    std::vector<MeshBatcher::Draw> m_Outlined;
    std::vector<MeshBatch> m_OpaqueBatches;
    std::vector<MeshBatch> m_TransparentBatches;
    std::vector<MeshBatch> m_OutlineBatches;

    // The frame's lights, as the mesh shader takes them.
    int m_LightCount = 0;
    Vec3 m_LightDirection[4];
    Vec3 m_LightColor[4];
    float m_LightAmbient[4] = {};
    int m_ShadowLight = -1;
    float m_ShadowStrength = 0.0f;
    Mat4 m_ShadowMatrix{1.0f};
    bool m_ShadowsDrawn = false;
    // What the static casters' layer of the shadow map was last drawn for.
    uint64_t m_StaticShadowVersion = 0;
    Mat4 m_StaticShadowMatrix{0.0f};

    RenderStats m_Stats;
    bool m_HasPicture = false;
    bool m_ShowFps = false;
    Vec4 m_OutlineColor = kDefaultOutlineColor;
    float m_OutlineWidth = 0.0f;
    uint64_t m_Frame = 0;  // frames drawn
    uint64_t m_Calls = 0;  // frames drawn or not
};

}  // namespace ym
