/*
 * Creates the materials and meshes that level scenes share, all in the constructor, and keeps them
 * for the rest of the run. The first call of Get pays for the whole construction; later calls
 * return the same object, and the getters hand out the stored references without building
 * anything. A change made to one of these shared objects therefore shows wherever it is used.
 */
#include "art/YardArt.h"

#include "art/BarrierModels.h"
#include "art/CarriedModels.h"
#include "art/MarkerModels.h"
#include "art/MeshBuilder.h"
#include "art/ModelKit.h"
#include "art/PassengerModels.h"
#include "art/RollingStockModels.h"
#include "art/SymbolModels.h"
#include "art/TrackModels.h"

namespace ym {

// The local static is built on first use, and the language makes other threads wait until it is
// done. The model builders may read YardArt's constants but must not call Get from within the
// constructor, as re-entering the initialisation is undefined.
YardArt& YardArt::Get() {
    static YardArt art;
    return art;
}

YardArt::YardArt() {
    // Color and Symbol index these arrays by the enum's value, so the colours must run from 0 to
    // kElementColorCount - 1 without gaps.
    for (int i = 0; i < kElementColorCount; ++i) {
        const auto c = static_cast<ElementColor>(i);
        m_Colors[static_cast<std::size_t>(i)] = ModelKit::MakeMaterial("Railcar", ElementColorRgba(c));
    }
    for (int i = 0; i < kElementColorCount; ++i)
        m_Symbols[static_cast<std::size_t>(i)] = SymbolModels::Symbol(static_cast<ElementColor>(i));
    m_Black = ModelKit::MakeMaterial("Hidden", {0.13f, 0.13f, 0.16f, 1.0f});
    m_Trim = ModelKit::MakeMaterial("Trim", {0.22f, 0.23f, 0.27f, 1.0f});
    m_Steel = ModelKit::MakeMaterial("Steel", {0.7f, 0.72f, 0.76f, 1.0f});
    m_Ground = ModelKit::MakeMaterial("Ground", {0.55f, 0.74f, 0.43f, 1.0f});
    m_Area = ModelKit::MakeMaterial("Area", {1.0f, 1.0f, 1.0f, 0.0f}, true, false);
    m_Marker = ModelKit::MakeMaterial("Empty slot", {1.0f, 1.0f, 1.0f, 0.7f}, true, false);
    // Pure white leaves vertex colours unchanged when multiplied; any tint here would shift every
    // painted model, the locomotive included.
    m_Painted = ModelKit::MakeMaterial("Painted", {1.0f, 1.0f, 1.0f, 1.0f});
    m_White = ModelKit::MakeMaterial("White", {0.96f, 0.96f, 0.96f, 1.0f});
    m_Skin = ModelKit::MakeMaterial("Skin", {0.96f, 0.78f, 0.64f, 1.0f});
    m_Hair = ModelKit::MakeMaterial("Hair", {0.36f, 0.24f, 0.16f, 1.0f});
    m_Gold = ModelKit::MakeMaterial("Gold", {1.0f, 0.8f, 0.22f, 1.0f});
    m_Glow = ModelKit::MakeMaterial("Glow", {1.0f, 0.78f, 0.3f, 1.0f}, false, false);
    m_SymbolInk = ModelKit::MakeMaterial("Symbol", {1.0f, 1.0f, 1.0f, 0.95f}, true, false);

    m_RailcarBody = RollingStockModels::RailcarBody();
    m_Locomotive = RollingStockModels::Locomotive();
    m_QuestionMark = RollingStockModels::QuestionMark();
    m_Chains = RollingStockModels::Chains();
    m_AreaQuad = MarkerModels::Frame("Area", {2.36f, 3.92f}, 0.45f, 0.15f, 0.2f, 0.42f, false);
    m_EmptyMarker = MarkerModels::EmptyMarker();
    m_GroundMesh = TrackModels::Ground();
    m_PassengerBody = PassengerModels::PassengerBody();
    m_PassengerHead = PassengerModels::PassengerHead();
    m_PassengerArm = PassengerModels::PassengerArm();
    m_Badge = PassengerModels::Badge();
    m_Coin = PassengerModels::Coin();
    m_Key = CarriedModels::Key();
    m_LockBody = CarriedModels::LockBody();
    m_LockShackle = CarriedModels::LockShackle();
    m_Keyhole = CarriedModels::Keyhole();
    m_BombBody = CarriedModels::BombBody();
    m_BombSpark = CarriedModels::BombSpark();
    m_BombClock = CarriedModels::BombClock();
    m_ClockHand = CarriedModels::ClockHand();
    m_BarrierPost = BarrierModels::BarrierPost();
    m_BarrierArm = BarrierModels::BarrierArm();
    m_ButtonBase = BarrierModels::ButtonBase();
    m_ButtonPlate = BarrierModels::ButtonPlate();
    m_SwitchStand = BarrierModels::SwitchStand();
    m_SwitchLever = BarrierModels::SwitchLever();
    m_Pointer = MarkerModels::Pointer();

    MeshBuilder cube("Cube");
    // One unit along each side and centred on the origin, so a scale applied to it is directly the
    // size of the resulting box.
    cube.Box(Vec3(0.0f), Vec3(1.0f));
    m_Cube = cube.Build();
}

}  // namespace ym
