#pragma once

#include <array>
#include <vector>

#include "common/ElementColor.h"
#include "level/TrackLayout.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ym {

class Railcar;
class SceneObject;

// The shared look of a yard: materials and meshes made in code, once per run, and shared by every
// level scene (renderers that need their own colour take their own material instance).
class YardArt {
public:
    static YardArt& Get();

    MaterialRef Color(ElementColor color) const { return m_Colors[static_cast<std::size_t>(color)]; }
    MaterialRef Black() const { return m_Black; }
    MaterialRef Trim() const { return m_Trim; }
    MaterialRef Steel() const { return m_Steel; }
    MaterialRef Sleeper() const { return m_Sleeper; }
    MaterialRef Ground() const { return m_Ground; }
    MaterialRef Area() const { return m_Area; }
    MaterialRef Marker() const { return m_Marker; }
    MaterialRef LocomotiveBody() const { return m_LocomotiveBody; }
    MaterialRef White() const { return m_White; }
    MaterialRef Skin() const { return m_Skin; }
    MaterialRef Gold() const { return m_Gold; }
    MaterialRef SymbolInk() const { return m_SymbolInk; }

    MeshRef RailcarBody() const { return m_RailcarBody; }
    MeshRef LocomotiveMesh() const { return m_Locomotive; }
    MeshRef QuestionMark() const { return m_QuestionMark; }
    MeshRef Chains() const { return m_Chains; }
    MeshRef AreaQuad() const { return m_AreaQuad; }
    MeshRef EmptyMarker() const { return m_EmptyMarker; }
    MeshRef GroundMesh() const { return m_GroundMesh; }
    MeshRef Cube() const { return m_Cube; }
    MeshRef PassengerBody() const { return m_PassengerBody; }
    MeshRef PassengerHead() const { return m_PassengerHead; }
    MeshRef PassengerArm() const { return m_PassengerArm; }
    MeshRef CoinMesh() const { return m_Coin; }
    MeshRef KeyMesh() const { return m_Key; }

    // The flat symbol of a colour (circle, square, triangles, diamond, plus, star, hexagon, ring),
    // lying on the ground plane, about 0.5 across.
    MeshRef Symbol(ElementColor color) const { return m_Symbols[static_cast<std::size_t>(color)]; }

    // Adds the colour's symbol as a child lying flat at `local` (on a railcar, only while it is shown).
    static void AddSymbol(SceneObject* parent, ElementColor color, const Vec3& local, float scale = 1.0f,
                          Railcar* railcar = nullptr);

    // The model of one rail piece (rails and sleepers along its paths), in the rail's local space.
    static MeshRef TrackMesh(const TrackLayout::Rail& rail);

    // Appends an axis-aligned box with flat normals.
    static void AddBox(Mesh& mesh, const Vec3& centre, const Vec3& size);

private:
    YardArt();

    std::array<MaterialRef, kElementColorCount> m_Colors;
    std::array<MeshRef, kElementColorCount> m_Symbols;
    MaterialRef m_Black, m_Trim, m_Steel, m_Sleeper, m_Ground, m_Area, m_Marker, m_LocomotiveBody, m_White, m_Skin,
        m_Gold, m_SymbolInk;
    MeshRef m_RailcarBody, m_Locomotive, m_QuestionMark, m_Chains, m_AreaQuad, m_EmptyMarker, m_GroundMesh, m_Cube,
        m_PassengerBody, m_PassengerHead, m_PassengerArm, m_Coin, m_Key;
};

}  // namespace ym
