/*
 * Builds a yard from inline level JSON, plays it through the script runner or queued input, and
 * reads the outcome back from the live scene, the event trace and the recording backends. LoadYard
 * has to come first, because the siding lookups go through the LevelInfo it waits for. The queries
 * at the end don't step the engine, so a test must step or wait before it expects the later
 * effects of a tap.
 */
#include "support/ElementFixture.h"

#include "game/Game.h"
#include "hud/ScreenPoint.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/services/Analytics.h"
#include "platform/services/Vibrator.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "profile/User.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "runner/ScriptRunner.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "yard/LevelCatalog.h"
#include "yard/LevelInfo.h"

namespace ym::test {

void ElementTest::LoadYard(const std::string& json) {
    LevelCatalog::RegisterText(engine->scenes(), kScene, json, "yard.json");
    auto operation = engine->scenes().LoadSceneAsync(kScene, LoadSceneMode::Single);
    // Ten frames at most, so a load that never finishes fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 10 && !operation->isDone(); ++i) Step();
    ASSERT_TRUE(operation->isDone());
    ASSERT_FALSE(operation->failed()) << operation->error();
    const bool ready = StepUntil(
        [&] {
            LevelInfo* info = FindFirst<LevelInfo>();
            if (!info) return false;
            // One branch that is null or still has no rails keeps the whole yard unready; with no
            // sidings at all the loop passes and only the runner's idle state decides.
            for (const auto& [id, branch] : info->sidings)
                if (!branch || branch->rails().empty()) return false;
            return runner->IsIdle();
        },
        5.0);
    // A failed ASSERT returns from this helper only, so the calling test runs on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(ready) << "the yard did not assemble";
}

void ElementTest::Tap(const std::string& siding) {
    std::string error;
    ASSERT_TRUE(runner->RunAction({ScriptAction::Kind::Tap, siding, 0.0}, error)) << error;
}

void ElementTest::TapLocomotive(const std::string& siding) {
    std::string error;
    ASSERT_TRUE(runner->RunAction({ScriptAction::Kind::TapLocomotive, siding, 0.0}, error)) << error;
}

void ElementTest::Booster(const std::string& name) {
    std::string error;
    ASSERT_TRUE(runner->RunAction({ScriptAction::Kind::Booster, name, 0.0}, error)) << error;
}

void ElementTest::TapBranch(const RailBranch* branch) {
    ASSERT_NE(branch, nullptr);
    const BoxCollider* box = branch->GetComponent<BoxCollider>();
    Vec2 point;
    // The null check must stay first, as it guards the dereference in OfCollider's argument.
    ASSERT_TRUE(box && ScreenPoint::OfCollider(*box, point));
    engine->input().QueueTap(point);
    Step();
}

UserData ElementTest::Stored() const {
    // The cast is unchecked: the engine must have been set up with a MemoryKeyValueStore. With no
    // entry under the key, the result is a default UserData.
    const auto& flushed = static_cast<MemoryKeyValueStore&>(engine->store()).flushed();
    UserData data;
    auto it = flushed.find(User::kKey);
    if (it != flushed.end()) UserData::FromJson(it->second, data);
    return data;
}

int ElementTest::ConfettiCount() const {
    int n = 0;
    for (ParticleSystem* p : FindAll<ParticleSystem>(true))
        n += p->sceneObject().name() == "Confetti" ? 1 : 0;
    return n;
}

int ElementTest::Played(const std::string& object, const std::string& detail, const std::string& type) const {
    int n = 0;
    for (const TraceLog::Event& e : engine->trace().events())
        n += e.type == type && e.object == object && e.detail == detail ? 1 : 0;
    return n;
}

bool ElementTest::WaitIdle() {
    return runner->WaitIdle();
}

void ElementTest::Wait(double seconds) {
    runner->Wait(seconds);
}

RailBranch* ElementTest::Siding(const std::string& id) const {
    LevelInfo* info = FindFirst<LevelInfo>();
    return info ? info->FindSiding(id) : nullptr;
}

// An unknown id gives an empty list, just as a siding without railcars does, so emptiness alone
// doesn't prove that the siding exists.
std::vector<Railcar*> ElementTest::Cars(const std::string& id) const {
    std::vector<Railcar*> cars;
    if (RailBranch* branch = Siding(id))
        for (const Ref<Railcar>& r : branch->railcars()) cars.push_back(r.get());
    return cars;
}

// When several railcars share the name, the first one found wins.
Railcar* ElementTest::Car(const std::string& name) const {
    for (Railcar* railcar : FindAll<Railcar>(true))
        if (railcar->sceneObject().name() == name) return railcar;
    return nullptr;
}

Rail* ElementTest::RailOf(const std::string& id, int index) const {
    RailBranch* branch = Siding(id);
    // The index is tested while still signed: with three rails 0 to 2 pass, while -1 and 3 give
    // null.
    if (!branch || index < 0 || index >= static_cast<int>(branch->rails().size())) return nullptr;
    return branch->rails()[static_cast<std::size_t>(index)].get();
}

Locomotive* ElementTest::LocomotiveOf(const std::string& id) const {
    RailBranch* branch = Siding(id);
    return branch ? branch->locomotive() : nullptr;
}

Rail* ElementTest::StandsOn(const Railcar* railcar) const {
    return railcar ? Rail::FindClosestRail(railcar->sceneObject()) : nullptr;
}

std::size_t ElementTest::Pulses() const {
    // Needs the recording vibrator behind the engine's interface, since static_cast checks nothing
    // at run time.
    return static_cast<RecordingVibrator&>(engine->vibrator()).pulses().size();
}

std::vector<std::string> ElementTest::AnalyticsEvents() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : static_cast<RecordingAnalyticsSink&>(engine->analytics()).events())
        names.push_back(e.name);
    return names;
}

int ElementTest::Count(const std::string& event) const {
    int n = 0;
    // Names must match exactly, and repeats count separately: "a", "b", "a" gives 2 for "a".
    for (const std::string& name : AnalyticsEvents()) n += name == event ? 1 : 0;
    return n;
}

}  // namespace ym::test
