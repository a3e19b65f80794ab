#pragma once

#include <array>
#include <vector>

#include "common/ElementColor.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ym {

// The shared look of a yard: low-poly materials and meshes made in code, once per run, and shared by
// every level scene (renderers that need their own colour take their own material instance). The
// meshes come from the model families (RollingStockModels, PassengerModels, CarriedModels,
// BarrierModels, MarkerModels, SymbolModels, TrackModels); the track's and the setting's, which
// depend on the level, from TrackModels and SceneryModels directly.
//
// Models stand on the ground plane (y up) and face +z, the way railcars leave their sidings; the
// camera looks at them from -z, tilted down. Most models are painted with vertex colours over the
// white Painted material, so that one draw shows all their parts; railcars keep their colour in
// material slot 0 (the game swaps it for the hidden look) and their dark chassis in slot 1.
class YardArt {
public:
    // Heights the models are made to: the top of the rails, and the railcar's roof.
    static constexpr float kRailTop = 0.18f;
    static constexpr float kRoofTop = 0.99f;
    static constexpr float kGauge = 0.36f;  // half the distance between the two rails
    // Locks, keys and bombs are made this much larger than their railcars would have them.
    static constexpr float kCarriedScale = 1.5f;
    // The key's round bow, in the key model's units: where its symbol goes.
    static constexpr float kKeyBowRadius = 0.13f;
    static constexpr float kKeyBowHeight = 0.24f;

    static YardArt& Get();

    MaterialRef Color(ElementColor color) const { return m_Colors[static_cast<std::size_t>(color)]; }
    MaterialRef Black() const { return m_Black; }
    MaterialRef Trim() const { return m_Trim; }
    MaterialRef Steel() const { return m_Steel; }
    MaterialRef Ground() const { return m_Ground; }
    MaterialRef Area() const { return m_Area; }
    MaterialRef Marker() const { return m_Marker; }
    // White and lit: shows a mesh's vertex colours as they are.
    MaterialRef Painted() const { return m_Painted; }
    MaterialRef LocomotiveBody() const { return m_Painted; }
    MaterialRef White() const { return m_White; }
    MaterialRef Skin() const { return m_Skin; }
    MaterialRef Hair() const { return m_Hair; }
    MaterialRef Gold() const { return m_Gold; }
    // Unlit and warm: sparks and flames.
    MaterialRef Glow() const { return m_Glow; }
    MaterialRef SymbolInk() const { return m_SymbolInk; }

    // A boxcar: the body in slot 0, the chassis, bogies, wheels and buffers in slot 1.
    MeshRef RailcarBody() const { return m_RailcarBody; }
    MeshRef LocomotiveMesh() const { return m_Locomotive; }
    MeshRef QuestionMark() const { return m_QuestionMark; }
    MeshRef Chains() const { return m_Chains; }
    MeshRef AreaQuad() const { return m_AreaQuad; }
    MeshRef EmptyMarker() const { return m_EmptyMarker; }
    MeshRef GroundMesh() const { return m_GroundMesh; }
    MeshRef Cube() const { return m_Cube; }
    // A passenger: shirt and arms in slot 0, legs in slot 1; the head (skin, hair) and the waving
    // arm (hanging down from its shoulder) apart.
    MeshRef PassengerBody() const { return m_PassengerBody; }
    MeshRef PassengerHead() const { return m_PassengerHead; }
    MeshRef PassengerArm() const { return m_PassengerArm; }
    // The round plate a floating symbol sits on.
    MeshRef Badge() const { return m_Badge; }
    MeshRef CoinMesh() const { return m_Coin; }
    // A key (slot 0, its colour) with a white rim behind it (slot 1).
    MeshRef KeyMesh() const { return m_Key; }
    MeshRef LockBody() const { return m_LockBody; }
    MeshRef LockShackle() const { return m_LockShackle; }
    MeshRef Keyhole() const { return m_Keyhole; }
    MeshRef BombBody() const { return m_BombBody; }
    MeshRef BombSpark() const { return m_BombSpark; }
    MeshRef BombClock() const { return m_BombClock; }
    MeshRef ClockHand() const { return m_ClockHand; }
    MeshRef BarrierPost() const { return m_BarrierPost; }
    // The boom, from its pivot along +x: stripes of its colour in slot 0 and white in slot 1.
    MeshRef BarrierArm() const { return m_BarrierArm; }
    MeshRef ButtonBase() const { return m_ButtonBase; }
    MeshRef ButtonPlate() const { return m_ButtonPlate; }
    MeshRef SwitchStand() const { return m_SwitchStand; }
    // The lever, up from its pivot: the knob in slot 0, the rod in slot 1.
    MeshRef SwitchLever() const { return m_SwitchLever; }
    MeshRef Pointer() const { return m_Pointer; }

    // The flat symbol of a colour (circle, square, triangles, diamond, plus, star, hexagon, ring),
    // lying on the ground plane, about 0.5 across.
    MeshRef Symbol(ElementColor color) const { return m_Symbols[static_cast<std::size_t>(color)]; }

private:
    YardArt();

    std::array<MaterialRef, kElementColorCount> m_Colors;
    std::array<MeshRef, kElementColorCount> m_Symbols;
    MaterialRef m_Black, m_Trim, m_Steel, m_Ground, m_Area, m_Marker, m_Painted, m_White, m_Skin, m_Hair,
        m_Gold, m_Glow, m_SymbolInk;
    MeshRef m_RailcarBody, m_Locomotive, m_QuestionMark, m_Chains, m_AreaQuad, m_EmptyMarker, m_GroundMesh,
        m_Cube, m_PassengerBody, m_PassengerHead, m_PassengerArm, m_Badge, m_Coin, m_Key, m_LockBody,
        m_LockShackle, m_Keyhole, m_BombBody, m_BombSpark, m_BombClock, m_ClockHand, m_BarrierPost,
        m_BarrierArm, m_ButtonBase, m_ButtonPlate, m_SwitchStand, m_SwitchLever, m_Pointer;
};

}  // namespace ym
