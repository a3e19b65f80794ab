#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/ElementColor.h"
#include "platform/math/Math.h"
#include "support/EngineFixture.h"

namespace ym {
class Barrier;
class Rail;
class RailBranch;
class RailJoint;
class Railcar;
class RailcarBomb;
class RailcarLock;
class Rails;
class RecordingAudioBackend;
class RecordingVibrator;
class SceneObject;
}  // namespace ym

namespace ym::test {

// An engine with the game installed and the trace on, for tests of the yard. Levels come from inline
// JSON; hand-made track comes from the helpers below.
class YardTest : public EngineTest {
protected:
    void SetUp() override;

    // Registers the JSON as a scene, loads it and steps until its branches have assembled. False, with
    // the load's error, when the level is refused.
    bool LoadLevel(const std::string& json, std::string* error = nullptr);

    // Sidings of the loaded level, by id; their rails and railcars in branch order.
    RailBranch* Siding(const std::string& id) const;
    Rail* RailAt(const std::string& id, int index) const;
    Railcar* CarAt(const std::string& id, int index) const;
    int CarCount(const std::string& id) const;
    // The colours of a siding's railcars, head first.
    std::vector<ElementColor> Colors(const std::string& id) const;

    // A tap on a siding, as the tap rules see it.
    void Tap(const std::string& id);
    // Steps until no railcar or locomotive moves and no routine runs; false at the limit.
    bool StepUntilIdle(double limitSeconds = 30.0);

    // The trace: how many events of `type` on objects named `object` (any when empty) with this
    // detail (any when empty) have been recorded since the last ClearTrace.
    int TraceCount(std::string_view type, std::string_view object = {}, std::string_view detail = {}) const;
    void ClearTrace();
    // Whether the named clip is playing now on the object's Animation.
    static bool Playing(const SceneObject& object, const std::string& clip);

    RecordingAudioBackend& audio() const;
    RecordingVibrator& vibrator() const;
    // The selection, as railcar pointers (open end first).
    static std::vector<Railcar*> Selection();
};

// Hand-made track: rails, joints, path-point groups, railcars and barriers built directly, for faults
// that a generated yard cannot show.
namespace hand {

// A rail from joint 0 at `from` to joint 1 at `to`, with one group P_0_1 of `points` points evenly
// spaced from the first joint to the second; its origin is at the midpoint.
Rail* StraightRail(const std::string& name, const Vec3& from, const Vec3& to, int points = 3);
// A rail with its joints at these positions (index order) and P_i_j groups for every i < j, each a
// straight run of `points` points; its origin at `origin`.
Rail* RailWithJoints(const std::string& name, const Vec3& origin, const std::vector<Vec3>& joints,
                     int points = 3);
// The object that builds the joint graph (it builds it at once).
Rails* MakeRails();
// A railcar at `position` facing +z, its wheels `wheelOffset` ahead and behind along z, with the stop
// clips, a bump sound and a collider that is off while standing.
Railcar* MakeRailcar(const std::string& name, const Vec3& position, ElementColor color = ElementColor::Blue,
                     float wheelOffset = 1.0f);
// A closed barrier between the two joints (it cuts them apart when it starts, in the next frame),
// with the clips "BarrierOpen", "BarrierClose" and "BarrierShake".
Barrier* MakeBarrier(const std::string& name, RailJoint* a, RailJoint* b);
// A closed barrier that collects the joints at `crossPoint` when it starts.
Barrier* MakeBarrierAt(const std::string& name, const Vec3& crossPoint);
// A burning bomb with `turns` turns and a label, at `position` (a railcar created later at the same
// spot takes it).
RailcarBomb* MakeBomb(const std::string& name, const Vec3& position, int turns);
// A lock with an animator (for its shake) put on a railcar that is already built.
RailcarLock* AddLock(Railcar* car);

}  // namespace hand

}  // namespace ym::test
