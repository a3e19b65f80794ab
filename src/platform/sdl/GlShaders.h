#pragma once

namespace ym::shaders {

// GLSL ES 3.00 sources of the renderer's programs. Attribute locations are fixed so that one vertex
// array per mesh serves every program that draws it.
inline constexpr int kPosition = 0;
inline constexpr int kNormal = 1;
inline constexpr int kOutlineNormal = 2;
inline constexpr int kColor = 3;
// Per particle, for instanced quads.
inline constexpr int kParticleCenterSize = 4;
inline constexpr int kParticleColor = 5;
inline constexpr int kParticleSpin = 6;
// Per UI quad, from 4 to 13 (see kUiVertex). Per mesh instance: three rows of its model matrix (7 to
// 9), then its colour.
inline constexpr int kInstanceModel = 7;
inline constexpr int kInstanceColor = 10;

// The most directional lights one draw takes.
inline constexpr int kMaxLights = 4;

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kOutlineVertex;
extern const char* const kFlatFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace ym::shaders
