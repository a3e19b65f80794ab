/*
 * Draws a frame of the engine's gathered scene with OpenGL ES 3: the shadow map, then each camera,
 * then the canvases and the optional frame rate readout. Render collects the lights first, since
 * the items' light masks depend on them, and flattens the scene's models into one item list that
 * the shadow pass and the cameras cull and batch. A camera draws opaque meshes, outlines, blended
 * meshes, particles and labels, in that order. The draw lists and the instance stream are shared
 * between passes, so each pass must issue its draws before the next refills them. Render does
 * nothing until Initialise has succeeded.
 */
#include "platform/sdl/GlesRenderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameScene.h"
#include "platform/render/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshSlots.h"
#include "platform/sdl/GlShaders.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace ym {

namespace {

constexpr int kMaxLights = shaders::kMaxLights;
// The stencil value that marks pixels of outlined objects; DrawOutlines draws where it is absent.
constexpr int kOutlineStencil = 1;
// Materials this faint are not worth a draw (the sidings' highlight rests fully transparent).
constexpr float kInvisibleAlpha = 1.0f / 512.0f;

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // GL returns null when no context is current. Initialise relies on the empty string to notice
    // that.
    return text ? text : "";
}

double NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

Vec4 Row(const Mat4& m, int i) {
    // glm stores columns, so m[c][i] with a fixed i walks along a row.
    return {m[0][i], m[1][i], m[2][i], m[3][i]};
}

// Whether an item puts a shadow into the map of the light with this culling mask: opaque casters
// on a layer the light takes.
template <class Item>
bool Casts(const Item& item, uint32_t lightMask) {
    // The list must not be empty; CollectItems drops renderers without materials. The first
    // material decides for the whole mesh, because a caster is drawn with all its indices at once.
    const MaterialRef& first = item.materials->front();
    return item.castShadows && (lightMask & Layers::Mask(item.layer)) && first && !first->transparent();
}

}  // namespace

GlesRenderer::~GlesRenderer() {
    Shutdown();
}

// Runs from the destructor, at the start of Initialise and after a failed one, so parts may be
// unmade or already released when it is called. The objects it deletes belong to the GL context,
// which must be current.
void GlesRenderer::Shutdown() {
    m_Pacer.Release();
    m_Static.Clear();
    m_Instances.Release();
    m_Meshes.Clear();
    m_ShadowMap.Release();
    m_Particles.Release();
    m_Ui.Release();
    TextCache::Release(m_FpsGlyphs.image);
    // The glyph strip's texture is gone, so DrawFps has to see a changed size and make the strip
    // again.
    m_FpsPixelSize = 0;
    m_Text.Clear();
    m_MeshProgram.Reset();
    m_OutlineProgram.Reset();
    m_ShadowProgram.Reset();
    m_SkyProgram.Reset();
    if (m_EmptyVao) glDeleteVertexArrays(1, &m_EmptyVao);
    m_EmptyVao = 0;
    m_Ready = false;
}

bool GlesRenderer::Initialise() {
    return Initialise(Options{});
}

bool GlesRenderer::Initialise(const Options& options) {
    // Initialising again (a new context, other options) starts from nothing, leaking nothing.
    Shutdown();
    // Starts the GL error check of the first two frames afresh for the new context.
    m_Frame = 0;
    m_Options = options;
    m_Version = GlString(GL_VERSION);
    m_Renderer = GlString(GL_RENDERER);
    if (m_Version.empty()) {
        Log::Error("renderer: no current OpenGL ES context");
        return false;
    }
    // GL_MAJOR_VERSION is itself an ES 3.0 query: an ES 2 context leaves the value untouched.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    while (glGetError() != GL_NO_ERROR) {
    }
    // The rfind at position 0 is a starts-with test. A desktop context may well report major
    // version 4, but its version string starts with the number and is refused here.
    if (major < 3 || m_Version.rfind("OpenGL ES", 0) != 0) {
        Log::Error("renderer: OpenGL ES 3.0 is needed, the context is \"" + m_Version + "\"");
        return false;
    }
    // The sample count and stencil size asked for next are those of the bound framebuffer, so the
    // screen's own must be bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &m_Samples);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &m_StencilBits);
    while (glGetError() != GL_NO_ERROR) {
    }
    // Without stencil bits the stencil test would pass everywhere and the inflated meshes would
    // cover their objects, so DrawOutlines then uses face culling instead.
    m_StencilOutlines = options.stencilOutlines && m_StencilBits > 0;
    m_StaticShadowVersion = 0;
    // Makes the next Render draw even if the engine reports an unchanged picture.
    m_HasPicture = false;
    // A failure in one of these ends the start, and Shutdown frees what was already built. Fonts
    // that fail to load, further down, cost the texts alone.
    if (!BuildPrograms() || !m_Instances.Initialise() || !m_Particles.Initialise() || !m_Ui.Initialise()) {
        Shutdown();
        return false;
    }
    if (options.shadowMapSize > 0) m_ShadowMap.Create(options.shadowMapSize);
    if (!m_Text.Initialise(options.regularFont, options.boldFont))
        Log::Error("renderer: texts are not drawn");
    // The sky's triangle takes no vertex attributes; this empty vertex array is bound for it in
    // place of some mesh's.
    glGenVertexArrays(1, &m_EmptyVao);
    Log::Info("renderer: " + m_Version + " on " + m_Renderer + ", GLSL " +
              GlString(GL_SHADING_LANGUAGE_VERSION) + ", " + std::to_string(m_Samples) + "x multisampling, " +
              std::to_string(m_StencilBits) + " stencil bits");
    ApplyDefaultState();
    m_Ready = true;
    return true;
}

bool GlesRenderer::BuildPrograms() {
    if (!m_MeshProgram.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment) ||
        !m_OutlineProgram.Build("outline", shaders::kOutlineVertex, shaders::kFlatFragment) ||
        !m_ShadowProgram.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment) ||
        !m_SkyProgram.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment))
        return false;
    const GlProgram& m = m_MeshProgram;
    // The braces fill the fields by position, so this order must match the order in which
    // m_MeshU's type declares them. A swapped pair would still compile, as each location is an
    // int.
    m_MeshU = {m.UniformLocation("u_ViewProjection"),
               m.UniformLocation("u_ShadowMatrix"),
               m.UniformLocation("u_Lit"),
               m.UniformLocation("u_Transparent"),
               m.UniformLocation("u_ReceiveShadows"),
               m.UniformLocation("u_LightCount"),
               m.UniformLocation("u_LightMask"),
               m.UniformLocation("u_LightDirection"),
               m.UniformLocation("u_LightColor"),
               m.UniformLocation("u_LightAmbient"),
               m.UniformLocation("u_ShadowLight"),
               m.UniformLocation("u_ShadowStrength"),
               m.UniformLocation("u_ShadowTexel"),
               m.UniformLocation("u_ShadowMap")};
    const GlProgram& o = m_OutlineProgram;
    m_OutlineU = {o.UniformLocation("u_ViewProjection"), o.UniformLocation("u_Viewport"),
                  o.UniformLocation("u_Width"), o.UniformLocation("u_Color")};
    m_ShadowLightViewProjection = m_ShadowProgram.UniformLocation("u_LightViewProjection");
    m_SkyTop = m_SkyProgram.UniformLocation("u_Top");
    m_SkyBottom = m_SkyProgram.UniformLocation("u_Bottom");
    return true;
}

// The baseline that the passes assume and return to. Each drawn frame sets it again, so state
// changed between frames does not carry over.
void GlesRenderer::ApplyDefaultState() {
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // every blended program writes premultiplied colour
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's space is left-handed: triangles wound clockwise on screen face the camera.
    glFrontFace(GL_CW);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows of uploaded images are tightly packed. With GL's default of 4, a row of 5 one-byte
    // pixels would be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void GlesRenderer::Render() {
    if (!m_Ready) return;
    const double start = NowSeconds();
    // Ticks before the early returns, so frames in which the picture is left as it was count too.
    m_Fps.Tick(start);
    m_Stats = RenderStats{};
    // The running totals are filled in here for calls that return early, and again at the end to
    // take in this frame's uploads.
    m_Stats.meshUploads = m_Meshes.uploads();
    m_Stats.textRenders = m_Text.renders();
    const ScreenState& screen = Engine::Current().screen();
    if (screen.width <= 0 || screen.height <= 0) return;
    // The buffers of meshes that went are freed even while nothing is drawn.
    if (++m_Calls % 120 == 0) m_Meshes.Sweep();
    // The picture on the screen is this frame's already (the readout's number would change).
    if (m_HasPicture && !Engine::Current().pictureChanged() && !m_ShowFps) return;
    m_Stats.drawn = true;
    m_HasPicture = true;

    // What the engine gathered for this frame (drawn outside its render step: gathered now).
    const FrameScene& scene = Engine::Current().frameScene();
    // May wait for the GPU, so it comes before the frame's first command. No return lies between
    // here and m_Pacer.EndFrame, which sets the fence that a later frame waits for.
    m_Pacer.BeginFrame();
    ApplyDefaultState();
    // CollectItems reads m_LightCount to build the light masks, so the lights must come first.
    CollectLights(scene);
    CollectItems(scene);
    m_Particles.Collect(scene.particleSystems());

    // Leaves the shadow map's framebuffer and viewport behind; the next two lines go back to the
    // screen. The cameras need the m_ShadowMatrix and m_ShadowsDrawn it sets.
    RenderShadowMap(scene);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.width, screen.height);
    // With no camera the screen still gets the default background, so canvases are not drawn over
    // an old picture.
    if (scene.cameras().empty()) Clear(nullptr);
    for (const Camera* camera : scene.cameras()) RenderCamera(*camera, scene);
    DrawCanvases(scene);
    if (m_ShowFps) DrawFps();

    // A broken state shows in the log once, not sixty times a second.
    if (m_Frame < 2)
        if (const GLenum error = glGetError(); error != GL_NO_ERROR)
            Log::Error("renderer: GL error " + std::to_string(error) + " in frame " +
                       std::to_string(m_Frame));
    ++m_Frame;
    m_Text.EndFrame();
    m_Pacer.EndFrame();
    m_Stats.meshUploads = m_Meshes.uploads();
    m_Stats.textRenders = m_Text.renders();
    m_Stats.cpuMilliseconds = (NowSeconds() - start) * 1000.0;
}

void GlesRenderer::CollectLights(const FrameScene& scene) {
    // The shader takes the first few.
    m_LightCount = static_cast<int>(std::min(scene.lights().size(), static_cast<std::size_t>(kMaxLights)));
    m_ShadowLight = -1;
    for (int i = 0; i < m_LightCount; ++i) {
        const Light& light = *scene.lights()[static_cast<std::size_t>(i)];
        // Stored pointing towards the light; RenderShadowMap negates it again to get the way the
        // light travels.
        m_LightDirection[i] = -light.direction();
        m_LightColor[i] = Vec3(light.color()) * light.intensity();
        m_LightAmbient[i] = light.ambient();
        // There is one shadow map, so the first light that asks for shadows gets it. Any later one
        // lights the scene without casting.
        if (m_ShadowLight < 0 && light.shadows() && m_ShadowMap.ready()) {
            m_ShadowLight = i;
            m_ShadowStrength = std::clamp(light.shadowStrength(), 0.0f, 1.0f);
        }
    }
}

void GlesRenderer::CollectItems(const FrameScene& scene) {
    m_Items.clear();
    m_Static.Begin();
    for (const auto& [renderer, filter] : scene.models()) {
        if (renderer->sharedMaterials().empty() || !filter || !filter->sharedMesh()) continue;
        const SceneObject& object = renderer->sceneObject();
        const Mat4& model = object.localToWorld();
        // Scaled flat: nothing to see.
        if (std::abs(glm::determinant(glm::mat3(model))) < 1e-12f) continue;
        const int layer = object.layer();
        // Bit i stands for light i of those collected: an object taken by lights 0 and 2 has mask
        // 1 + 4 = 5.
        int lightMask = 0;
        for (int i = 0; i < m_LightCount; ++i)
            if (scene.lights()[static_cast<std::size_t>(i)]->cullingMask() & Layers::Mask(layer))
                lightMask |= 1 << i;
        // A static renderer that the batch accepts is merged with others into groups, which become
        // items below. The rest get an item of their own.
        if (renderer->isStatic() && StaticBatch::Accepts(*renderer, layer)) {
            m_Static.Add(*renderer, filter->sharedMesh(), model, layer, lightMask);
        } else {
            AddItem(*renderer, filter->sharedMesh(), model, layer, lightMask);
        }
    }
    if (m_Static.End()) ++m_Stats.staticMerges;
    const auto& groups = m_Static.groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const StaticBatch::Group& group = groups[g];
        const GlMesh& gpu = m_Meshes.Get(group.mesh);
        if (gpu.indexCount == 0) continue;
        Item& item = m_Items.emplace_back();
        item.mesh = group.mesh.get();
        // The pointer holds for the frame: elements of an unordered_map stay where they are when
        // more are added, and Render sweeps the cache before it collects items.
        item.gpu = &gpu;
        item.materials = &group.materials;
        // These bounds are tested against the cameras' planes as they are, so they are in world
        // space, unlike the mesh-space bounds that AddItem has to transform.
        item.center = (group.boundsMin + group.boundsMax) * 0.5f;
        item.radius = glm::length(group.boundsMax - group.boundsMin) * 0.5f;
        item.layer = group.layer;
        item.lightMask = group.lightMask;
        // A tier above 0 marks a merged group, and the shadow pass sorts static from moving
        // casters by it. The first group gets 1; AddItem leaves the field at its default.
        item.tier = 1 + static_cast<int>(g);
        item.castShadows = group.castShadows;
        item.receiveShadows = group.receiveShadows;
    }
}

void GlesRenderer::AddItem(const MeshRenderer& renderer, const MeshRef& mesh, const Mat4& model, int layer,
                           int lightMask) {
    const GlMesh& gpu = m_Meshes.Get(mesh);
    // The cache gives 0 indices for a mesh it refused or could not upload.
    if (gpu.indexCount == 0) return;
    const glm::mat3 linear(model);
    Item& item = m_Items.emplace_back();
    item.mesh = mesh.get();
    item.gpu = &gpu;
    item.materials = &renderer.sharedMaterials();
    item.model = model;
    // A negative determinant means the triangles' winding is turned round: scale (-1, 1, 1)
    // mirrors, while (-1, -1, 1) is just a half turn and does not.
    item.mirrored = glm::determinant(linear) < 0.0f;
    item.center = Vec3(model * Vec4(gpu.boundsCenter, 1.0f));
    // The columns' lengths are the scales along the mesh's axes, and the largest is applied to the
    // sphere: scale (1, 3, 2) turns a radius of 2 into 6.
    const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    item.radius = gpu.boundsRadius * scale;
    item.layer = layer;
    item.lightMask = lightMask;
    item.castShadows = renderer.castShadows();
    item.receiveShadows = renderer.receiveShadows();
}

void GlesRenderer::FrustumPlanes(const Mat4& vp, Plane planes[6]) {
    const Vec4 r0 = Row(vp, 0), r1 = Row(vp, 1), r2 = Row(vp, 2), r3 = Row(vp, 3);
    // A point is in view when its clip coordinates satisfy -w <= x <= w, and likewise for y and z.
    // The left side reads w + x >= 0, which is the last row plus the first applied to the point;
    // the other five follow the same way.
    const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vec3(raw[i]));
        // Dividing by the normal's length turns the plane's value into a world distance that can
        // be compared with a radius. A plane without a direction gets normal 0 and d 1, which
        // rejects nothing.
        planes[i].normal = len > 0.0f ? Vec3(raw[i]) / len : Vec3(0.0f);
        planes[i].d = len > 0.0f ? raw[i].w / len : 1.0f;
    }
}

// Tests a sphere against planes that face inwards. With radius 3, a centre 2 units outside a plane
// is kept and one 4 units outside is dropped. A sphere near a corner may pass although it is out
// of view, which costs a draw but loses nothing.
bool GlesRenderer::SphereVisible(const Plane planes[6], const Vec3& center, float radius) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(planes[i].normal, center) + planes[i].d < -radius) return false;
    return true;
}

// Draws one batch with the program now in use. The instance stream must have been uploaded since
// the batch was grouped, or the instances read would be another pass's.
void GlesRenderer::IssueBatch(const MeshBatch& batch) {
    const GlMesh& gpu = *batch.gpu;
    glBindVertexArray(gpu.vao);
    // Attribute pointers are stored in the bound vertex array, so this must follow the bind. ES
    // 3.0 has no draw call that takes a first instance; the pointers are moved to it instead.
    m_Instances.Point(batch.firstInstance);
    // Mirrored triangles wind the other way, and without this their front faces would be culled.
    // The usual winding is put back after the draw.
    if (batch.mirrored) glFrontFace(GL_CCW);
    // The batch counts in indices and GL wants bytes: first 300 is offset 600 with 16-bit indices
    // and 1200 with 32-bit ones.
    const std::size_t indexSize = gpu.indexType == GL_UNSIGNED_SHORT ? 2 : 4;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.count), gpu.indexType,
                            reinterpret_cast<const void*>(static_cast<std::size_t>(batch.first) * indexSize),
                            static_cast<GLsizei>(batch.instances));
    if (batch.mirrored) glFrontFace(GL_CW);
    // 36 indices drawn 10 times count as 120 triangles. The cast comes before the product, so it
    // is computed in 64 bits.
    m_Stats.Draw(static_cast<int64_t>(batch.count / 3) * batch.instances);
}

// Draws the depth of the casters as the light sees them. When there is no view or no caster it
// sets m_ShadowLight to -1 and leaves m_ShadowsDrawn false, and the cameras then draw without
// shadow lookups.
void GlesRenderer::RenderShadowMap(const FrameScene& scene) {
    m_ShadowsDrawn = false;
    if (m_ShadowLight < 0) return;
    // All cameras of the frame share one map. It is fitted to the main camera, or to the first in
    // the scene when there is no main one.
    const Camera* view = Camera::main();
    if (!view && !scene.cameras().empty()) view = scene.cameras().front();
    if (!view) {
        m_ShadowLight = -1;
        return;
    }
    m_Stats.pass = RenderStats::Pass::Shadow;
    const uint32_t lightMask = scene.lights()[static_cast<std::size_t>(m_ShadowLight)]->cullingMask();
    // The box starts inside out, so the first caster sets both corners. If it is still inside out
    // after the loop, there was no caster.
    Vec3 lo(1e30f), hi(-1e30f);
    bool staticCasters = false;
    for (const Item& item : m_Items) {
        if (!Casts(item, lightMask)) continue;
        lo = glm::min(lo, item.center - Vec3(item.radius));
        hi = glm::max(hi, item.center + Vec3(item.radius));
        staticCasters = staticCasters || item.tier > 0;
    }
    // Nothing casts: the ground is lit everywhere, and the lookups can be skipped.
    if (lo.x > hi.x) {
        m_ShadowLight = -1;
        return;
    }
    const Mat4 lightViewProjection =
        ShadowMap::Fit(*view, -m_LightDirection[m_ShadowLight], lo, hi, m_Options.groundHeight);
    Plane planes[6];
    FrustumPlanes(lightViewProjection, planes);

    glDepthMask(GL_TRUE);
    // The map holds the faces turned away from the light, so lit faces never shadow themselves.
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, by the slope of the triangle and by two of the
    // buffer's smallest steps, against surfaces shadowing themselves through rounding.
    glPolygonOffset(1.0f, 2.0f);
    glUseProgram(m_ShadowProgram.id());
    glUniformMatrix4fv(m_ShadowLightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glViewport(0, 0, m_ShadowMap.size(), m_ShadowMap.size());
    // What seldom moves keeps its own layer, drawn again only when it or the light's view changes.
    const bool layered = staticCasters && m_ShadowMap.EnsureStaticLayer();
    if (layered) {
        if (m_StaticShadowVersion != m_Static.version() || m_StaticShadowMatrix != lightViewProjection) {
            glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowMap.staticFramebuffer());
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawCasters(true, planes, lightMask);
            m_StaticShadowVersion = m_Static.version();
            m_StaticShadowMatrix = lightViewProjection;
            ++m_Stats.staticShadowRedraws;
        }
        // The moving casters are drawn next without another bind, so they go into the framebuffer
        // this copy leaves bound, on top of the static depths.
        m_ShadowMap.CopyStaticLayer();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowMap.framebuffer());
        glClear(GL_DEPTH_BUFFER_BIT);
        // Without a layer of their own, the static casters are drawn into the map in each drawn
        // frame.
        if (staticCasters) DrawCasters(true, planes, lightMask);
    }
    DrawCasters(false, planes, lightMask);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    m_ShadowMatrix = ShadowMap::TextureMatrix(lightViewProjection);
    m_ShadowsDrawn = true;
    m_Stats.pass = RenderStats::Pass::Scene;
}

// Draws either the merged or the moving casters within the light's view. It borrows m_Opaque and
// m_OpaqueBatches, which BuildDraws refills for each camera afterwards.
void GlesRenderer::DrawCasters(bool staticOnes, const Plane planes[6], uint32_t lightMask) {
    m_Opaque.clear();
    for (const Item& item : m_Items) {
        if ((item.tier > 0) != staticOnes || !Casts(item, lightMask) ||
            !SphereVisible(planes, item.center, item.radius))
            continue;
        MeshBatcher::Draw& draw = m_Opaque.emplace_back();
        draw.key.gpu = item.gpu;
        // Depth does not depend on the material, so one draw covers the whole mesh instead of one
        // for each slot.
        draw.key.count = MeshSlots::Whole(item.gpu->indexCount).count;
        draw.key.mirrored = item.mirrored;
        draw.model = &item.model;
        ++m_Stats.shadowCasters;
    }
    // Grouping writes the instance data and Upload sends it, so both must come before the draws.
    // The stream can be cleared here because the previous call's draws have been issued.
    m_Instances.Clear();
    m_Batcher.Group(m_Opaque, m_Instances, m_OpaqueBatches);
    m_Instances.Upload();
    for (const MeshBatch& batch : m_OpaqueBatches) IssueBatch(batch);
}

// Clears for a camera as its flags say, or everything to the default background when there is
// none.
void GlesRenderer::Clear(const Camera* camera) {
    // Whatever the last draw left masked, a clear must reach every channel.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    Vec4 color = kDefaultBackground;
    GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    bool sky = false;
    if (camera) {
        switch (camera->clearFlags()) {
            case Camera::ClearFlags::Skybox:
                sky = true;
                color = camera->backgroundColor();
                break;
            case Camera::ClearFlags::SolidColor:
                color = camera->backgroundColor();
                break;
            // The colour stays, so this camera's picture lies on top of what earlier cameras drew.
            case Camera::ClearFlags::Depth:
                mask = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
                break;
            case Camera::ClearFlags::Nothing:
                mask = 0;
                break;
        }
    }
    if (mask != 0) {
        // The screen is opaque, whatever alpha the camera's colour has.
        glClearColor(color.x, color.y, color.z, 1.0f);
        glClearDepthf(1.0f);
        glClearStencil(0);
        glClear(mask);
    }
    if (sky) DrawSky(color);
}

void GlesRenderer::DrawSky(const Vec4& background) {
    const Vec3 base(background);
    // The top goes 15 percent of the way to white and the bottom loses a tenth: a channel of 0.4
    // becomes 0.49 above and 0.36 below.
    const Vec3 top = base + (Vec3(1.0f) - base) * 0.15f;
    const Vec3 bottom = base * 0.9f;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The sky leaves the cleared depth alone, so whatever the camera draws afterwards passes in
    // front of it.
    glDepthMask(GL_FALSE);
    glUseProgram(m_SkyProgram.id());
    glUniform3fv(m_SkyTop, 1, glm::value_ptr(top));
    glUniform3fv(m_SkyBottom, 1, glm::value_ptr(bottom));
    glBindVertexArray(m_EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    m_Stats.Draw(1);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

// Culls the items for one camera and splits them by material slot into opaque and blended draws,
// plus one outline draw for each outlined object. It ends with the batches grouped and their
// instances uploaded, ready for RenderCamera.
void GlesRenderer::BuildDraws(const Camera& camera, const Mat4& viewProjection) {
    m_Opaque.clear();
    m_Transparent.clear();
    m_Outlined.clear();
    Plane planes[6];
    FrustumPlanes(viewProjection, planes);
    const uint32_t mask = camera.cullingMask();
    const Vec3 eye = camera.sceneObject().position();
    const Vec3 forward = camera.sceneObject().forward();
    for (const Item& item : m_Items) {
        if (!(mask & Layers::Mask(item.layer)) || !SphereVisible(planes, item.center, item.radius)) continue;
        const auto& materials = *item.materials;
        // The distance along the view direction, not the straight line to the eye, measured at the
        // centre of the item's sphere.
        const float depth = glm::dot(item.center - eye, forward);
        const bool outlined = item.layer == Layers::kOutlines;
        // One draw per material slot that has both a material and an index range.
        const std::size_t slots = MeshSlots::Count(*item.mesh, materials.size());
        bool opaque = false;
        for (std::size_t s = 0; s < slots; ++s) {
            const Material* material = materials[s].get();
            if (!material) continue;
            const MeshSlots::Range range = MeshSlots::Slot(*item.mesh, s, item.gpu->indexCount);
            // A slot without indices would add an empty draw.
            if (range.empty()) continue;
            const Vec4 color = material->color();
            const bool transparent = material->transparent();
            if (transparent && color.w <= kInvisibleAlpha) continue;
            MeshBatcher::Draw& draw = transparent ? m_Transparent.emplace_back() : m_Opaque.emplace_back();
            draw.key.gpu = item.gpu;
            draw.key.first = range.first;
            draw.key.count = range.count;
            draw.key.lightMask = item.lightMask;
            draw.key.lit = material->lit();
            draw.key.receiveShadows = item.receiveShadows;
            draw.key.mirrored = item.mirrored;
            // A see-through part does not mark the stencil, so the outline is not cut out around
            // it.
            draw.key.outlined = outlined && !transparent;
            draw.model = &item.model;
            draw.color = color;
            draw.tier = item.tier;
            draw.depth = depth;
            if (transparent)
                draw.screen = MeshBatcher::ScreenBounds(viewProjection * item.model, item.gpu->boundsMin,
                                                        item.gpu->boundsMax);
            opaque = opaque || !transparent;
            ++m_Stats.meshes;
        }
        // The outline goes round the whole mesh, so it is added once however many slots there are.
        // An object whose visible slots are all transparent gets none.
        if (opaque && outlined) {
            MeshBatcher::Draw& draw = m_Outlined.emplace_back();
            draw.key.gpu = item.gpu;
            draw.key.count = MeshSlots::Whole(item.gpu->indexCount).count;
            draw.key.mirrored = item.mirrored;
            draw.model = &item.model;
        }
    }
    // One upload for the camera: the blended draws, then the opaque ones and the outlines.
    m_Instances.Clear();
    // All three lists write into the same stream one after another, and each batch keeps its
    // firstInstance to find its own part.
    m_Batcher.Chain(m_Transparent, m_Instances, m_TransparentBatches);
    m_Batcher.Group(m_Opaque, m_Instances, m_OpaqueBatches);
    m_Batcher.Group(m_Outlined, m_Instances, m_OutlineBatches);
    m_Instances.Upload();
}

void GlesRenderer::DrawBatches(const std::vector<MeshBatch>& batches, bool transparent, bool markOutlines) {
    if (batches.empty()) return;
    glUniform1i(m_MeshU.transparent, transparent ? 1 : 0);
    int stencilWrites = -1, lit = -1, receiveShadows = -1, lightMask = -1;
    for (const MeshBatch& batch : batches) {
        if (markOutlines && batch.outlined != (stencilWrites == 1)) {
            stencilWrites = batch.outlined ? 1 : 0;
            glStencilMask(batch.outlined ? 0xFF : 0x00);
        }
        // Batches often share these settings, so a uniform is sent when it differs from the last
        // one. The trackers start at -1, a value no batch has, so the first batch sends all three.
        if (lit != (batch.lit ? 1 : 0)) glUniform1i(m_MeshU.lit, lit = batch.lit ? 1 : 0);
        if (receiveShadows != (batch.receiveShadows ? 1 : 0))
            glUniform1i(m_MeshU.receiveShadows, receiveShadows = batch.receiveShadows ? 1 : 0);
        if (lightMask != batch.lightMask) glUniform1i(m_MeshU.lightMask, lightMask = batch.lightMask);
        IssueBatch(batch);
    }
    if (markOutlines) glStencilMask(0x00);
}

void GlesRenderer::DrawOutlines(const Mat4& viewProjection) {
    m_Stats.pass = RenderStats::Pass::Outline;
    const ScreenState& screen = Engine::Current().screen();
    // The width is in pixels. Unless one was set it is 0.5 percent of the screen's height, but at
    // least 2.5: a height of 1080 gives 5.4, and one of 400 would give 2 and gets 2.5.
    const float width =
        m_OutlineWidth > 0.0f ? m_OutlineWidth : std::max(2.5f, static_cast<float>(screen.height) * 0.005f);
    const bool stencil = m_StencilOutlines;
    glUseProgram(m_OutlineProgram.id());
    glUniformMatrix4fv(m_OutlineU.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform2f(m_OutlineU.viewport, static_cast<float>(screen.width), static_cast<float>(screen.height));
    glUniform1f(m_OutlineU.width, width);
    glUniform4fv(m_OutlineU.color, 1, glm::value_ptr(m_OutlineColor));
    // Depth is still tested, so nearer objects hide the rim, but it is not written, so the rim
    // does not hide blended things drawn after it.
    glDepthMask(GL_FALSE);
    if (stencil) {
        // The inflated mesh, outside the pixels the object itself covers.
        glStencilFunc(GL_NOTEQUAL, kOutlineStencil, 0xFF);
        glStencilMask(0x00);
    } else {
        // Without a stencil buffer: the inflated mesh's far side, which the object hides but for its rim.
        glCullFace(GL_FRONT);
    }
    for (const MeshBatch& batch : m_OutlineBatches) IssueBatch(batch);
    // Counts objects; the number of batches may be smaller.
    m_Stats.outlined += static_cast<int>(m_Outlined.size());
    glCullFace(GL_BACK);
    // RenderCamera turned the test on before the opaque draws. Left on, it would cut the blended
    // meshes, particles and labels out of the marked pixels.
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    m_Stats.pass = RenderStats::Pass::Scene;
}

void GlesRenderer::RenderCamera(const Camera& camera, const FrameScene& scene) {
    ++m_Stats.cameras;
    const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
    Clear(&camera);
    BuildDraws(camera, viewProjection);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    if (!m_OpaqueBatches.empty() || !m_TransparentBatches.empty()) {
        glUseProgram(m_MeshProgram.id());
        glUniformMatrix4fv(m_MeshU.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniformMatrix4fv(m_MeshU.shadowMatrix, 1, GL_FALSE, glm::value_ptr(m_ShadowMatrix));
        glUniform1i(m_MeshU.lightCount, m_LightCount);
        // The full arrays are sent whatever the count. Entries past m_LightCount may hold an
        // earlier frame's lights, and u_LightCount tells the shader where to stop.
        glUniform3fv(m_MeshU.lightDirection, kMaxLights, glm::value_ptr(m_LightDirection[0]));
        glUniform3fv(m_MeshU.lightColor, kMaxLights, glm::value_ptr(m_LightColor[0]));
        glUniform1fv(m_MeshU.lightAmbient, kMaxLights, m_LightAmbient);
        glUniform1i(m_MeshU.shadowLight, m_ShadowsDrawn ? m_ShadowLight : -1);
        glUniform1f(m_MeshU.shadowStrength, m_ShadowStrength);
        // The size of one shadow texel in texture coordinates: 1/1024 for a map of 1024.
        const float texel = m_ShadowMap.ready() ? 1.0f / static_cast<float>(m_ShadowMap.size()) : 0.0f;
        glUniform2f(m_MeshU.shadowTexel, texel, texel);
        glUniform1i(m_MeshU.shadowMap, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_ShadowMap.texture());
    }

    const bool outlines = !m_OutlineBatches.empty();
    const bool stencil = outlines && m_StencilOutlines;
    if (stencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glClearStencil(0);
        // A camera that clears nothing keeps the marks of the one before it, and those would cut
        // holes in this camera's outlines.
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_ALWAYS, kOutlineStencil, 0xFF);
        // The mark is written where the depth test passes too, so parts hidden behind something
        // already drawn are not marked.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    DrawBatches(m_OpaqueBatches, false, stencil);
    if (outlines) DrawOutlines(viewProjection);

    glEnable(GL_BLEND);
    // Blended surfaces are hidden by opaque ones but do not hide each other through depth, so
    // their order of drawing decides how they mix.
    glDepthMask(GL_FALSE);
    if (!m_TransparentBatches.empty()) {
        // The outlines may have switched programs. GL keeps uniform values with the program, so
        // those set above still hold.
        glUseProgram(m_MeshProgram.id());
        DrawBatches(m_TransparentBatches, true, false);
    }
    const SceneObject& eye = camera.sceneObject();
    const Quat rotation = eye.rotation();
    // The camera's right and up directions in the world let the particle quads face it. Particles
    // come after all blended meshes, whatever their distance.
    m_Particles.Draw(viewProjection, rotation * Vec3(1.0f, 0.0f, 0.0f), rotation * Vec3(0.0f, 1.0f, 0.0f),
                     camera.cullingMask(), m_Stats);
    DrawLabels(camera, viewProjection, scene.labels());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Keeps later buffer binds from changing the last mesh's vertex array.
    glBindVertexArray(0);
}

void GlesRenderer::DrawLabels(const Camera& camera, const Mat4& viewProjection,
                              const std::vector<Text*>& labels) {
    if (labels.empty() || !m_Text.ready()) return;
    const SceneObject& eye = camera.sceneObject();
    const Quat rotation = eye.rotation();
    const Vec3 right = rotation * Vec3(1.0f, 0.0f, 0.0f);
    const Vec3 up = rotation * Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 forward = rotation * Vec3(0.0f, 0.0f, 1.0f);
    const float screenHeight = static_cast<float>(Engine::Current().screen().height);
    glDisable(GL_CULL_FACE);
    for (const Text* text : labels) {
        const SceneObject& object = text->sceneObject();
        if (text->text().empty() || !(camera.cullingMask() & Layers::Mask(object.layer()))) continue;
        const Vec3 position = object.position();
        const float depth = glm::dot(position - eye.position(), forward);
        // Labels outside the clip distances are skipped, which also keeps points at or behind the
        // eye out of the perspective division below.
        if (depth <= camera.nearClip() || depth >= camera.farClip()) continue;
        // How many pixels one world unit covers at this depth. With a height of 1080, a 60 degree
        // field of view and depth 10 it is about 93.5; an orthographic size of 5 gives 108 at any
        // depth.
        const float pixelsPerUnit =
            camera.orthographic()
                ? screenHeight / (2.0f * camera.orthographicSize())
                : screenHeight / (2.0f * depth * std::tan(glm::radians(camera.fieldOfView()) * 0.5f));
        // Steps of four pixels, so that a label drifting in depth is not drawn again every frame.
        const int pixelSize =
            std::clamp(static_cast<int>(std::lround(text->fontSize() * pixelsPerUnit / 4.0f)) * 4, 8, 160);
        // The columns are the camera's axes and the object's position, so the label lies parallel
        // to the screen and its object's own rotation and scale have no effect.
        const Mat4 billboard(Vec4(right, 0.0f), Vec4(up, 0.0f), Vec4(forward, 0.0f), Vec4(position, 1.0f));
        m_Ui.DrawLabel(viewProjection * billboard, *text, pixelSize, m_Text, m_Stats);
        ++m_Stats.labels;
    }
    // Quads may wait in m_Ui until this flush, so culling is turned back on after it and not
    // before.
    m_Ui.Flush(m_Stats);
    glEnable(GL_CULL_FACE);
}

void GlesRenderer::DrawCanvases(const FrameScene& scene) {
    if (scene.canvases().empty()) return;
    m_Stats.pass = RenderStats::Pass::Ui;
    // Canvases are laid out in units of a fixed reference height; this turns a text's size into
    // real pixels, so its glyphs are made at the size they are shown.
    const float pixelsPerUnit =
        static_cast<float>(Engine::Current().screen().height) / Canvas::kReferenceHeight;
    // With no depth test, what comes later in the draw list lies on top, and a later canvas covers
    // an earlier one.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (std::size_t c = 0; c < scene.canvases().size(); ++c) {
        const Mat4 viewProjection = scene.canvases()[c]->viewProjection();
        for (const UISystem::DrawItem& item : scene.drawList(c)) {
            const Mat4 mvp = viewProjection * item.localToWorld;
            if (item.image) {
                m_Ui.DrawImage(mvp, *item.image, item.rect, item.alpha, m_Stats);
            } else if (item.text && m_Text.ready()) {
                m_Ui.DrawText(mvp, *item.text, item.rect, item.alpha, pixelsPerUnit, m_Text, m_Stats);
            }
            // Counts the list's entries, including texts passed over because no font is ready.
            ++m_Stats.uiItems;
        }
    }
    m_Ui.Flush(m_Stats);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void GlesRenderer::DrawFps() {
    if (!m_Text.ready()) return;
    const ScreenState& screen = Engine::Current().screen();
    // A height of 1080 gives 24 pixels; below 630 the minimum of 14 applies.
    const int pixelSize = std::max(14, screen.height / 45);
    if (pixelSize != m_FpsPixelSize) {
        // The strip holds each character the readout can contain, so a changing number needs no
        // new text image. It is made again when the pixel size changes.
        m_Text.MakeStrip("0123456789 fps", true, pixelSize, std::max(1, pixelSize / 8), m_FpsGlyphs);
        m_FpsPixelSize = pixelSize;
    }
    const TextCache::Image& image = m_FpsGlyphs.image;
    if (image.empty()) return;
    m_Stats.pass = RenderStats::Pass::Ui;
    char readout[24];
    // The cap keeps the text to at most "9999 fps".
    std::snprintf(readout, sizeof(readout), "%d fps", std::min(m_Fps.fps(), 9999));
    // One unit is one pixel, with the origin at the bottom left, so the readout sits in that
    // corner.
    const Mat4 pixels = glm::orthoLH_NO(0.0f, static_cast<float>(screen.width), 0.0f,
                                        static_cast<float>(screen.height), -1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    const float margin = static_cast<float>(pixelSize) * 0.5f;
    float x = margin;
    const float width = static_cast<float>(image.width);
    for (const char* c = readout; *c; ++c) {
        const std::size_t glyph = m_FpsGlyphs.glyphs.find(*c);
        if (glyph == std::string::npos) continue;
        const auto left = static_cast<float>(m_FpsGlyphs.cellStart[glyph]);
        // A cell ends where the next begins, so cellStart needs one entry more than there are
        // glyphs for the last of them.
        const auto right = static_cast<float>(m_FpsGlyphs.cellStart[glyph + 1]);
        const RectTransform::Rect quad{{x, margin},
                                       {x + right - left, margin + static_cast<float>(image.height)}};
        // The cell's edges become fractions of the strip's width: a cell from 40 to 60 in a strip
        // 200 wide samples 0.2 to 0.3.
        m_Ui.DrawTextImage(pixels, quad, Vec4(left / width, 0.0f, right / width, 1.0f), image.texture,
                           Vec4(1.0f), Vec4(0.0f, 0.0f, 0.0f, 0.85f), 1.0f, m_Stats);
        // The pen moves by the glyph's advance and not by the cell's width, as the two can differ.
        x += static_cast<float>(m_FpsGlyphs.advance[glyph]);
    }
    m_Ui.Flush(m_Stats);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace ym
