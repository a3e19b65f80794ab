/*
 * GLSL ES 3.00 sources for meshes, their outlines and shadows, the sky, particles and UI quads. A
 * vertex and a fragment source make one program and meet by the names of their out and in
 * variables. The mesh shaders share an instance transform, spliced in after the version line
 * because that line must come first. Attribute locations are reused with other meanings: 7 to 9
 * are matrix rows for a mesh but rectangle, texture rectangle and colour for a UI quad, so each
 * needs its own vertex layout. Visible colours leave multiplied by their alpha, for blending with
 * ONE and ONE_MINUS_SRC_ALPHA.
 */
#include "platform/sdl/GlShaders.h"

namespace ym::shaders {

// Every mesh program takes its object's place per instance: three rows of the model matrix. Normals
// turn by the cofactors of its linear part, which is the inverse transpose but for a factor that the
// fragment shader's normalisation drops (its sign, the determinant's, is put back).
#define YM_INSTANCE_TRANSFORM                                                            \
    "layout(location = 7) in vec4 a_ModelRow0;\n"                                        \
    "layout(location = 8) in vec4 a_ModelRow1;\n"                                        \
    "layout(location = 9) in vec4 a_ModelRow2;\n"                                        \
    "vec3 WorldPoint(vec3 p) {\n"                                                        \
    "    vec4 h = vec4(p, 1.0);\n"                                                       \
    "    return vec3(dot(a_ModelRow0, h), dot(a_ModelRow1, h), dot(a_ModelRow2, h));\n"  \
    "}\n"                                                                                \
    "vec3 WorldNormal(vec3 n) {\n"                                                       \
    "    mat3 m = transpose(mat3(a_ModelRow0.xyz, a_ModelRow1.xyz, a_ModelRow2.xyz));\n" \
    "    vec3 c = cross(m[1], m[2]);\n"                                                  \
    "    mat3 cofactors = mat3(c, cross(m[2], m[0]), cross(m[0], m[1]));\n"              \
    "    return (dot(m[0], c) < 0.0 ? -1.0 : 1.0) * (cofactors * n);\n"                  \
    "}\n"

// Meshes: directional lights with a hemisphere ambient (a little brighter from the sky than from the
// ground, so that sides and tops of boxes read apart even in shadow) and a soft shadow map lookup.
// The material's colour comes per instance and multiplies the vertex colour.
const char* const kMeshVertex = "#version 300 es\n" YM_INSTANCE_TRANSFORM R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 3) in vec4 a_Color;
layout(location = 10) in vec4 a_InstanceColor;
uniform mat4 u_ViewProjection;
uniform mat4 u_ShadowMatrix;
out vec3 v_Normal;
out vec4 v_Color;
out vec3 v_ShadowCoord;
void main() {
    vec4 world = vec4(WorldPoint(a_Position), 1.0);
    v_Normal = WorldNormal(a_Normal);
    v_Color = a_InstanceColor * a_Color;
    v_ShadowCoord = (u_ShadowMatrix * world).xyz;
    gl_Position = u_ViewProjection * world;
}
)";

// Each light counts if its index is below u_LightCount and its bit is set in u_LightMask: mask 5
// admits lights 0 and 2. A shadow dims just the diffuse part of the light u_ShadowLight:
// visibility 0.25 at strength 0.5 leaves mix(1.0, 0.25, 0.5) = 0.625 of it, while the ambient part
// stays. Points outside the shadow map count as lit. A sideways normal (n.y = 0) gets the middle
// of the two hemisphere colours, (0.84, 0.82, 0.84), and one too short to normalise is taken as
// pointing up. Colour is capped at 1 before the alpha multiplies it, so premultiplied rgb cannot
// exceed alpha.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
const int kMaxLights = 4;
uniform bool u_Lit;
uniform bool u_Transparent;
uniform bool u_ReceiveShadows;
uniform int u_LightCount;
uniform int u_LightMask;
uniform vec3 u_LightDirection[kMaxLights];  // towards the light
uniform vec3 u_LightColor[kMaxLights];      // colour times intensity
uniform float u_LightAmbient[kMaxLights];
uniform int u_ShadowLight;                  // the light whose shadow map is bound, or -1
uniform float u_ShadowStrength;
uniform vec2 u_ShadowTexel;
uniform sampler2DShadow u_ShadowMap;
in vec3 v_Normal;
in vec4 v_Color;
in vec3 v_ShadowCoord;
out vec4 o_Color;

// Four hardware-compared lookups: each is already a bilinear blend of 2x2 depth tests, so together
// they soften the edge over about four texels, as nine taps did at a little under half the cost.
float ShadowVisibility(vec3 coord) {
    if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0) return 1.0;
    vec2 d = u_ShadowTexel * 1.25;
    return 0.25 * (texture(u_ShadowMap, vec3(coord.xy + vec2(-d.x, -d.y), coord.z)) +
                   texture(u_ShadowMap, vec3(coord.xy + vec2(d.x, -d.y), coord.z)) +
                   texture(u_ShadowMap, vec3(coord.xy + vec2(-d.x, d.y), coord.z)) +
                   texture(u_ShadowMap, vec3(coord.xy + vec2(d.x, d.y), coord.z)));
}

void main() {
    vec4 base = v_Color;
    vec3 rgb = base.rgb;
    if (u_Lit) {
        float visibility = 1.0;
        if (u_ReceiveShadows && u_ShadowLight >= 0) visibility = ShadowVisibility(v_ShadowCoord);
        float len = length(v_Normal);
        vec3 n = len > 1e-5 ? v_Normal / len : vec3(0.0, 1.0, 0.0);
        vec3 hemisphere = mix(vec3(0.62, 0.58, 0.56), vec3(1.06, 1.06, 1.12), 0.5 + 0.5 * n.y);
        vec3 light = vec3(0.0);
        for (int i = 0; i < kMaxLights; ++i) {
            if (i >= u_LightCount) break;
            if ((u_LightMask & (1 << i)) == 0) continue;
            light += u_LightColor[i] * u_LightAmbient[i] * hemisphere;
            float diffuse = max(dot(n, u_LightDirection[i]), 0.0);
            if (i == u_ShadowLight) diffuse *= mix(1.0, visibility, u_ShadowStrength);
            light += u_LightColor[i] * diffuse;
        }
        rgb *= light;
    }
    float alpha = u_Transparent ? base.a : 1.0;
    o_Color = vec4(min(rgb, vec3(1.0)) * alpha, alpha);
}
)";

// Outlines: the mesh pushed outwards in screen space along its averaged normals by a width in pixels,
// so that the band has the same width however far the object is.
const char* const kOutlineVertex = "#version 300 es\n" YM_INSTANCE_TRANSFORM R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec3 a_OutlineNormal;
uniform mat4 u_ViewProjection;
uniform vec2 u_Viewport;
uniform float u_Width;
void main() {
    vec4 clip = u_ViewProjection * vec4(WorldPoint(a_Position), 1.0);
    vec4 clipNormal = u_ViewProjection * vec4(WorldNormal(a_OutlineNormal), 0.0);
    // How the normal moves the projected point, in pixels.
    vec2 ndcNormal = clipNormal.xy - clip.xy * (clipNormal.w / clip.w);
    vec2 pixels = ndcNormal * u_Viewport;
    float len = length(pixels);
    if (len > 1e-6) clip.xy += (pixels / len) * (2.0 * u_Width / u_Viewport) * clip.w;
    gl_Position = clip;
}
)";

// One colour for the whole draw. It takes no input from the vertex stage, so it fits a vertex
// shader that outputs a position alone, such as the outline's. u_Color is given with plain,
// unmultiplied rgb, and the multiplication happens here: (1.0, 0.5, 0.0) at alpha 0.5 leaves as
// (0.5, 0.25, 0.0, 0.5). Passing a colour that is already multiplied would darken it twice.
const char* const kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_Color;
out vec4 o_Color;
void main() { o_Color = vec4(u_Color.rgb * u_Color.a, u_Color.a); }
)";

// Places casters with the same WorldPoint as the mesh shader, so a surface and its entry in the
// shadow map agree on where it is. u_LightViewProjection yields clip space, -1 to 1, whereas the
// mesh shader tests its shadow coordinates against 0 to 1; its u_ShadowMatrix therefore has to
// include the halving and shift, by which a clip x of 0.5 becomes 0.75. The mesh shader also takes
// xyz without dividing by w, which holds for a projection that keeps w at 1, as an orthographic
// one does. The two matrices must change together.
const char* const kShadowVertex = "#version 300 es\n" YM_INSTANCE_TRANSFORM R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 u_LightViewProjection;
void main() { gl_Position = u_LightViewProjection * vec4(WorldPoint(a_Position), 1.0); }
)";

// The body is empty because the shadow map needs depth alone, which the pipeline writes from the
// interpolated position. The shader still has to exist, since a GLSL ES 3.00 program does not link
// without a fragment stage. With no discard and no look at colour or alpha, a mesh drawn with it
// casts a full shadow however transparent it is.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A full-screen triangle behind everything, from gl_VertexID alone.
const char* const kSkyVertex = R"(#version 300 es
out float v_Height;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_Height = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Blends from u_Bottom at the screen's lower edge to u_Top at its upper edge. Vertex ids 0, 1 and
// 2 land at (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole screen, so the heights
// at its corners are 0, 0 and 2 and the visible part runs from 0 to 1. The clamp catches rounding
// at the edges. The vertices lie exactly on the far plane, depth 1, so against a depth buffer
// cleared to 1 a LESS test would reject the sky, while LEQUAL lets it through.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
uniform vec3 u_Top;
uniform vec3 u_Bottom;
in float v_Height;
out vec4 o_Color;
void main() { o_Color = vec4(mix(u_Bottom, u_Top, clamp(v_Height, 0.0, 1.0)), 1.0); }
)";

// Particles: one instanced quad each, facing the camera. Shape 0 is a soft round puff; shape 1 a
// spinning square of confetti whose height flutters as if it turned over.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 a_Corner;
layout(location = 4) in vec4 a_CenterSize;
layout(location = 5) in vec4 a_Color;
layout(location = 6) in vec3 a_Spin;  // angle, shape, height factor
uniform mat4 u_ViewProjection;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
out vec2 v_Corner;
out vec4 v_Color;
flat out float v_Shape;
void main() {
    float c = cos(a_Spin.x);
    float s = sin(a_Spin.x);
    vec2 corner = vec2(a_Corner.x, a_Corner.y * a_Spin.z);
    vec2 r = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) * (a_CenterSize.w * 0.5);
    vec3 world = a_CenterSize.xyz + u_CameraRight * r.x + u_CameraUp * r.y;
    v_Corner = a_Corner;
    v_Color = a_Color;
    v_Shape = a_Spin.y;
    gl_Position = u_ViewProjection * vec4(world, 1.0);
}
)";

// A puff keeps its full alpha up to 0.45 from the centre and fades to nothing at 1: at 0.725,
// halfway, smoothstep gives 0.5 and half the alpha is left. The distance is measured in v_Corner,
// which the vertex shader passes on before it squashes and turns the quad, so the fade follows the
// quad's shape. Confetti skips the fade and fills its square. Comparing the shape with 0.5 avoids
// testing a float for equality. Alpha up to 0.003 is below one step of an 8-bit channel (about
// 0.0039), so those pixels are dropped before they are blended.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 v_Corner;
in vec4 v_Color;
flat in float v_Shape;
out vec4 o_Color;
void main() {
    float a = v_Color.a;
    if (v_Shape < 0.5) a *= 1.0 - smoothstep(0.45, 1.0, length(v_Corner));
    if (a <= 0.003) discard;
    o_Color = vec4(v_Color.rgb * a, a);
}
)";

// UI quads, one instance each: a rectangle in its object's local plane (which the instance maps to
// clip space by its x and y axes and its origin), with local coordinates from its bottom left corner
// and texture coordinates whose v runs down from the top (as glyph images are stored). Shapes and
// texts are one program, so that a whole canvas can be one draw.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_Corner;
layout(location = 4) in vec4 a_ClipX;
layout(location = 5) in vec4 a_ClipY;
layout(location = 6) in vec4 a_ClipOrigin;
layout(location = 7) in vec4 a_Rect;
layout(location = 8) in vec4 a_UvRect;
layout(location = 9) in vec4 a_Color;     // a shape's colour, a text's fill
layout(location = 10) in vec4 a_Outline;  // a text's outline colour
layout(location = 11) in vec4 a_Shape;    // kind (0 rectangle, 1 rounded, 2 ellipse, 3 icon, 4 text), icon, radius, alpha
layout(location = 12) in vec4 a_IconBox;  // the icon's square inside the rectangle, from its bottom left corner
layout(location = 13) in vec4 a_Fill;     // method (0 none, 1 horizontal, 2 vertical, 3 radial), amount, clockwise
out vec2 v_Local;
out vec2 v_Uv;
flat out vec2 v_Size;
flat out vec4 v_Color;
flat out vec4 v_Outline;
flat out vec4 v_Shape;
flat out vec4 v_IconBox;
flat out vec4 v_Fill;
void main() {
    vec2 pos = mix(a_Rect.xy, a_Rect.zw, a_Corner);
    v_Local = pos - a_Rect.xy;
    v_Uv = mix(a_UvRect.xy, a_UvRect.zw, vec2(a_Corner.x, 1.0 - a_Corner.y));
    v_Size = a_Rect.zw - a_Rect.xy;
    v_Color = a_Color;
    v_Outline = a_Outline;
    v_Shape = a_Shape;
    v_IconBox = a_IconBox;
    v_Fill = a_Fill;
    gl_Position = a_ClipX * pos.x + a_ClipY * pos.y + a_ClipOrigin;
}
)";

// Shapes by signed distance, antialiased over one pixel. Icons live in a -1..1 square (y up); each
// gives the distance to its shape and to a detail drawn a shade darker inside it. Texts: red holds
// the glyphs' coverage and green the outline's, so colours can change without drawing the glyphs
// again.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
uniform sampler2D u_Texture;
in vec2 v_Local;
in vec2 v_Uv;
flat in vec2 v_Size;
flat in vec4 v_Color;
flat in vec4 v_Outline;
flat in vec4 v_Shape;
flat in vec4 v_IconBox;
flat in vec4 v_Fill;
out vec4 o_Color;

const float kTau = 6.2831853;
const float kNone = 1e3;

float Cover(float d, float fw) { return clamp(0.5 - d / fw, 0.0, 1.0); }
float Circle(vec2 p, float r) { return length(p) - r; }
float Box(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float RoundBox(vec2 p, vec2 b, float r) { return Box(p, b - r) - r; }
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
// A ring of `radius` and half thickness `t` from angle a0 counterclockwise over `span`, with round ends.
float Arc(vec2 p, float radius, float t, float a0, float span) {
    if (length(p) < 1e-4) return radius - t;
    float a = mod(atan(p.y, p.x) - a0, kTau);
    if (a <= span) return abs(length(p) - radius) - t;
    vec2 e0 = radius * vec2(cos(a0), sin(a0));
    vec2 e1 = radius * vec2(cos(a0 + span), sin(a0 + span));
    return min(length(p - e0), length(p - e1)) - t;
}
// An arrow head at `at` pointing along the unit direction `dir`.
float Head(vec2 p, vec2 at, vec2 dir, float len, float width) {
    vec2 side = vec2(-dir.y, dir.x) * width;
    return Triangle(p, at + dir * len, at + side, at - side);
}

vec2 Retry(vec2 p) {
    const float a = radians(80.0);
    vec2 end = 0.6 * vec2(cos(a), sin(a));
    vec2 clockwise = vec2(sin(a), -cos(a));
    float d = min(Arc(p, 0.6, 0.12, radians(80.0), radians(300.0)), Head(p, end - clockwise * 0.04, clockwise, 0.36, 0.27));
    return vec2(d, kNone);
}
vec2 Coin(vec2 p) {
    float detail = min(abs(length(p) - 0.66) - 0.06, RoundBox(p, vec2(0.09, 0.36), 0.05));
    return vec2(Circle(p, 0.92), detail);
}
vec2 Gift(vec2 p) {
    float box = Box(p - vec2(0.0, -0.32), vec2(0.72, 0.5));
    float lid = Box(p - vec2(0.0, 0.3), vec2(0.86, 0.16));
    float bows = min(abs(length(p - vec2(-0.26, 0.64)) - 0.17) - 0.07, abs(length(p - vec2(0.26, 0.64)) - 0.17) - 0.07);
    float d = min(min(box, lid), bows);
    d = max(d, -Box(p - vec2(0.0, 0.12), vec2(0.9, 0.03)));
    return vec2(d, Box(p - vec2(0.0, -0.1), vec2(0.1, 0.72)));
}
vec2 Undo(vec2 p) {
    vec2 c = vec2(0.1, -0.1);
    float d = Arc(p - c, 0.48, 0.12, radians(-90.0), radians(180.0));
    d = min(d, Segment(p, vec2(0.1, 0.38), vec2(-0.35, 0.38), 0.12));
    d = min(d, Segment(p, vec2(0.1, -0.58), vec2(-0.55, -0.58), 0.12));
    d = min(d, Head(p, vec2(-0.35, 0.38), vec2(-1.0, 0.0), 0.5, 0.32));
    return vec2(d, kNone);
}
vec2 Rail(vec2 p) {
    float rails = Box(vec2(abs(p.x) - 0.45, p.y), vec2(0.08, 0.95));
    float y = mod(p.y + 0.24, 0.48) - 0.24;
    float sleepers = max(Box(vec2(p.x, y), vec2(0.78, 0.08)), Box(p, vec2(1.0, 0.92)));
    return vec2(min(rails, sleepers), max(sleepers, -rails));
}
float SwapArrow(vec2 p) {
    return min(Segment(p, vec2(-0.72, 0.36), vec2(0.3, 0.36), 0.11), Head(p, vec2(0.3, 0.36), vec2(1.0, 0.0), 0.52, 0.32));
}
vec2 Swap(vec2 p) { return vec2(min(SwapArrow(p), SwapArrow(-p)), kNone); }
float Keyhole(vec2 p) { return min(Circle(p - vec2(0.0, -0.22), 0.13), Box(p - vec2(0.0, -0.45), vec2(0.055, 0.17))); }
vec2 Lock(vec2 p) {
    float body = RoundBox(p - vec2(0.0, -0.32), vec2(0.68, 0.52), 0.14);
    float shackle = Arc(p - vec2(0.0, 0.22), 0.4, 0.11, 0.0, radians(180.0));
    shackle = min(shackle, Segment(vec2(abs(p.x), p.y), vec2(0.4, 0.22), vec2(0.4, -0.1), 0.11));
    return vec2(min(body, shackle), Keyhole(p));
}
vec2 Unlock(vec2 p) {
    float body = RoundBox(p - vec2(0.0, -0.32), vec2(0.68, 0.52), 0.14);
    float shackle = Arc(p - vec2(0.0, 0.46), 0.4, 0.11, 0.0, radians(180.0));
    shackle = min(shackle, Segment(p, vec2(0.4, 0.46), vec2(0.4, -0.1), 0.11));
    shackle = min(shackle, Segment(p, vec2(-0.4, 0.46), vec2(-0.4, 0.32), 0.11));
    return vec2(min(body, shackle), Keyhole(p));
}
vec2 Gear(vec2 p) {
    const float sector = kTau / 8.0;
    float r = length(p);
    float a = mod(atan(p.y, p.x) + sector * 0.5, sector) - sector * 0.5;
    vec2 q = r * vec2(cos(a), sin(a));
    float d = min(r - 0.64, RoundBox(q - vec2(0.78, 0.0), vec2(0.16, 0.14), 0.04));
    return vec2(max(d, -(r - 0.26)), kNone);
}
vec2 Check(vec2 p) {
    return vec2(min(Segment(p, vec2(-0.62, 0.0), vec2(-0.18, -0.45), 0.13), Segment(p, vec2(-0.18, -0.45), vec2(0.68, 0.5), 0.13)), kNone);
}
vec2 Close(vec2 p) {
    vec2 q = abs(p);
    return vec2(Segment(vec2(q.x, q.y), vec2(0.0), vec2(0.6, 0.6), 0.14), kNone);
}
vec2 Play(vec2 p) { return vec2(Triangle(p, vec2(-0.5, -0.72), vec2(0.78, 0.0), vec2(-0.5, 0.72)) - 0.05, kNone); }
vec2 Pause(vec2 p) { return vec2(RoundBox(vec2(abs(p.x) - 0.32, p.y), vec2(0.14, 0.7), 0.05), kNone); }
vec2 Plus(vec2 p) { return vec2(min(Box(p, vec2(0.72, 0.14)), Box(p, vec2(0.14, 0.72))), kNone); }
vec2 Star(vec2 p) {
    // Folded into half of one point's sector, the outline is one edge: from the tip to the notch.
    const float sector = kTau / 5.0;
    const vec2 tip = vec2(0.0, 0.95);
    const vec2 notch = 0.4 * vec2(sin(sector * 0.5), cos(sector * 0.5));
    float r = length(p);
    float a = mod(atan(p.x, p.y) + sector * 0.5, sector) - sector * 0.5;
    vec2 q = r * vec2(abs(sin(a)), cos(a));
    vec2 edge = notch - tip;
    vec2 outward = normalize(vec2(-edge.y, edge.x));
    return vec2(dot(q - tip, outward), kNone);
}
vec2 Hand(vec2 p) {
    float palm = RoundBox(p - vec2(0.05, -0.35), vec2(0.45, 0.45), 0.18);
    float finger = Segment(p, vec2(-0.15, -0.1), vec2(-0.15, 0.75), 0.14);
    float thumb = Segment(p, vec2(-0.4, -0.3), vec2(-0.62, 0.0), 0.12);
    return vec2(min(palm, min(finger, thumb)), kNone);
}

vec2 Icon(int icon, vec2 p) {
    if (icon == 1) return Retry(p);
    if (icon == 2) return Coin(p);
    if (icon == 3) return Gift(p);
    if (icon == 4) return Undo(p);
    if (icon == 5) return Rail(p);
    if (icon == 6) return Swap(p);
    if (icon == 7) return Unlock(p);
    if (icon == 8) return Gear(p);
    if (icon == 9) return Lock(p);
    if (icon == 10) return Check(p);
    if (icon == 11) return Close(p);
    if (icon == 12) return Play(p);
    if (icon == 13) return Pause(p);
    if (icon == 14) return Plus(p);
    if (icon == 15) return Star(p);
    if (icon == 16) return Hand(p);
    // A name nobody drew: a plain rounded square, so that the button still shows.
    return vec2(RoundBox(p, vec2(0.8), 0.25), kNone);
}

float FillMask(vec2 uv, vec2 p) {
    int method = int(v_Fill.x + 0.5);
    float amount = v_Fill.y;
    if (method == 1) return step(uv.x, amount);
    if (method == 2) return step(uv.y, amount);
    if (method == 3) {
        if (amount >= 1.0) return 1.0;
        float a = atan(p.x, p.y);  // 0 at twelve o'clock, growing clockwise
        if (a < 0.0) a += kTau;
        float t = a / kTau;
        if (v_Fill.z < 0.5) t = 1.0 - t;
        return step(t, amount);
    }
    return 1.0;
}

vec4 Text() {
    vec2 c = texture(u_Texture, v_Uv).rg;
    float fill = c.r * v_Color.a;
    float outline = c.g * v_Outline.a * (1.0 - fill);
    return vec4(v_Color.rgb * fill + v_Outline.rgb * outline, fill + outline) * v_Shape.w;
}

vec4 Shape() {
    int shape = int(v_Shape.x + 0.5);
    float fw = max(max(fwidth(v_Local.x), fwidth(v_Local.y)), 1e-6);
    vec2 halfSize = v_Size * 0.5;
    vec2 p = v_Local - halfSize;
    float coverage = 1.0;
    float shade = 1.0;
    if (shape == 1) {
        coverage = Cover(RoundBox(p, halfSize, v_Shape.z), fw);
    } else if (shape == 2) {
        coverage = Cover((length(p / max(halfSize, vec2(1e-6))) - 1.0) * min(halfSize.x, halfSize.y), fw);
    } else if (shape == 3) {
        vec2 boxHalf = max((v_IconBox.zw - v_IconBox.xy) * 0.5, vec2(1e-6));
        vec2 q = (v_Local - (v_IconBox.xy + boxHalf)) / boxHalf;
        float qfw = fw / min(boxHalf.x, boxHalf.y);
        vec2 d = Icon(int(v_Shape.y + 0.5), q);
        coverage = Cover(d.x, qfw);
        shade = mix(1.0, 0.7, Cover(d.y, qfw));
    }
    coverage *= FillMask(v_Local / max(v_Size, vec2(1e-6)), p);
    float a = v_Color.a * coverage;
    return vec4(v_Color.rgb * shade * a, a);
}

void main() {
    vec4 color = v_Shape.x > 3.5 ? Text() : Shape();
    if (color.a <= 0.002) discard;
    o_Color = color;
}
)";

}  // namespace ym::shaders
