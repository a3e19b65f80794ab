#pragma once

#include "levelfile/LevelData.h"
#include "levelfile/TrackLayout.h"

namespace ym {

class Barrier;
class Rail;
class Railcar;
class SceneObject;

// Builds the level elements: passengers, barriers, floor buttons, switches, the locks, keys and bombs
// that railcars pick up where they stand, and the firework.
class ElementBuilder {
public:
    static void BuildPassengers(const PassengerData& data, const TrackLayout& layout, int siding, Rail* rail,
                                SceneObject* parent);
    static Barrier* BuildBarrier(const BarrierData& data, const TrackLayout::Spot& spot, SceneObject* parent);
    static void BuildButton(const ButtonData& data, const TrackLayout::Spot& spot, bool sidingEnd,
                            SceneObject* parent);
    static void BuildSwitch(const SwitchData& data, const TrackLayout::Spot& spot, bool sidingEnd,
                            Barrier* barrier, SceneObject* parent);
    // What a railcar carries, placed at its position so that it takes them when it is created.
    static void BuildCarried(const RailcarData& data, const Vec3& position, SceneObject* parent);
    static void BuildFirework(const TrackLayout& layout, SceneObject* parent);
    // Adds the colour's symbol as a child lying flat at `local` (on a railcar, only while it is shown).
    static void AddSymbol(SceneObject* parent, ElementColor color, const Vec3& local, float scale = 1.0f,
                          Railcar* railcar = nullptr);
};

}  // namespace ym
