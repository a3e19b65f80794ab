// The one haptic manager: its pulse interval, its repeats, and its survival across scene loads.
#include <gtest/gtest.h>

#include <vector>

#include "feedback/HapticManager.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/services/Vibrator.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

// Counts the pulses that the engine's recording vibrator receives while game time is stepped by
// hand. Requests come in two forms: single ones through the static VibrateOne, and repeats that
// the manager serves as frames pass. Both are held to an interval of 0.2 seconds. The later
// fixture loads a yard instead, where the taps themselves ask for the pulses.
class HapticManagerTest : public test::EngineTest {
protected:
    HapticManager* Make() { return SceneObject::Create("Haptics")->AddComponent<HapticManager>(); }
    // The cast is unchecked, so it holds only while the engine's vibrator is a RecordingVibrator.
    std::size_t Pulses() const { return static_cast<RecordingVibrator&>(engine->vibrator()).pulses().size(); }
    // Steps `seconds` and returns the game times at which pulses were given.
    std::vector<double> PulseTimes(double seconds) {
        std::vector<double> times;
        // The small slack stops rounding in the summed frame times from adding one more step at
        // the end.
        const double end = engine->time().time + seconds - 1e-9;
        while (engine->time().time < end) {
            const std::size_t before = Pulses();
            Step();
            // Several pulses within one frame would give a single entry here.
            if (Pulses() > before) times.push_back(engine->time().time);
        }
        return times;
    }
};

TEST_F(HapticManagerTest, TheFirstRequestPulsesAtOnceAndLaterOnesOnlyAfterTheInterval) {
    struct Case {
        double gap;
        std::size_t pulses;
    };
    // The gaps lie on either side of the 0.2 s interval: after 0.1 s the second request is
    // dropped, after 0.25 s it pulses.
    for (const Case c : {Case{0.1, 1}, Case{0.25, 2}}) {
        SCOPED_TRACE(c.gap);
        // Destroys the old engine before the next is built; the assignment alone would construct
        // the new one while the old still lived. A new engine also starts without the previous
        // case's pulses.
        engine.reset();
        engine = std::make_unique<Engine>();
        engine->log().setEcho(false);
        Make();
        HapticManager::VibrateOne();
        EXPECT_EQ(Pulses(), 1u);
        StepSeconds(c.gap, 0.05f);
        HapticManager::VibrateOne();
        EXPECT_EQ(Pulses(), c.pulses);
        EXPECT_EQ(static_cast<RecordingVibrator&>(engine->vibrator()).pulses().back(), 10) << "10 ms each";
    }
}

TEST_F(HapticManagerTest, ALimitedRepeatGivesItsPulsesAtTheIntervalThenStops) {
    HapticManager* manager = Make();
    manager->StartVibrateRepeat(3);
    const double start = engine->time().time;
    // Three pulses need a little over 0.4 s, so the rest of the 2 s would show a fourth.
    const std::vector<double> times = PulseTimes(2.0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0] - start, kFrame, 1e-6) << "the interval has already passed: the next frame";
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.2 - 1e-6);
        // A pulse can only fall on a frame, so a gap may run over the interval by up to one frame.
        EXPECT_LE(times[i] - times[i - 1], 0.2 + kFrame + 1e-6);
    }
    EXPECT_EQ(manager->vibrateType(), HapticManager::VibrateType::Default);
}

TEST_F(HapticManagerTest, AnEndlessRepeatPulsesUntilStoppedAndANegativeCountChangesNothing) {
    HapticManager* manager = Make();
    manager->StartVibrateRepeat(-1);
    EXPECT_EQ(manager->vibrateType(), HapticManager::VibrateType::Default);
    EXPECT_TRUE(PulseTimes(1.0).empty());

    manager->StartVibrateRepeat(0);
    const std::vector<double> times = PulseTimes(2.0);
    // At 0.2 s apart, 2 s has room for ten pulses. Gaps stretched to the next frame can cost one
    // of them.
    EXPECT_GE(times.size(), 9u);
    EXPECT_LE(times.size(), 10u);
    manager->StartVibrateRepeat(-1);
    EXPECT_EQ(manager->vibrateType(), HapticManager::VibrateType::RepeatUnlimit)
        << "-1 does not stop it either";
    manager->StopVibrate();
    EXPECT_TRUE(PulseTimes(1.0).empty());
}

TEST_F(HapticManagerTest, AManagerBroughtByALaterSceneDestroysItselfAndTheFirstStaysInCharge) {
    for (const char* scene : {"First", "Second"})
        engine->scenes().RegisterScene(scene, [](Scene&, std::string&) {
            SceneObject::Create("Haptics")->AddComponent<HapticManager>();
            return true;
        });
    for (const char* scene : {"First", "Second"}) {
        // Loading the second scene in Single mode replaces the first, so a manager kept in the
        // first scene would be lost with it. The survivor is therefore expected in the keep-alive
        // scene.
        auto operation = engine->scenes().LoadSceneAsync(scene, LoadSceneMode::Single);
        StepFrames(2);
        ASSERT_TRUE(operation->isDone());
    }
    const std::vector<HapticManager*> managers = FindAll<HapticManager>();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], HapticManager::instance());
    EXPECT_EQ(managers[0]->sceneObject().scene(), &engine->scenes().keepAliveScene());
}

// Uses a bare engine with no manager in it, so the static call has no instance to work with and
// must simply return.
TEST(HapticManagerWithoutOne, VibrateOneDoesNothing) {
    Engine engine;
    HapticManager::VibrateOne();
    EXPECT_TRUE(static_cast<RecordingVibrator&>(engine.vibrator()).pulses().empty());
}

class HapticTapTest : public test::ElementTest {};

TEST_F(HapticTapTest, ASendWithinTheIntervalAfterTheSelectionGivesOnlyTheSelectionsPulse) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "locomotive": false, "railcars": ["blue"]},
        {"id": "B", "rails": 3, "locomotive": false, "railcars": ["blue"]}]})");
    // Longer than the interval, so no earlier pulse can suppress the one from the first tap.
    Wait(0.5);
    const std::size_t before = Pulses();
    Tap("A");
    Tap("B");
    // The send itself must still happen; only its pulse is dropped.
    EXPECT_EQ(Cars("B").size(), 2u);
    EXPECT_EQ(Pulses(), before + 1);
    ASSERT_TRUE(WaitIdle());
    Tap("B");
    Wait(0.25);
    Tap("A");
    // Counted from the start: one for the first selection, none for the quick send, then one each
    // for the second selection and its send.
    EXPECT_EQ(Pulses(), before + 3) << "a quarter of a second apart: both";
}

}  // namespace
}  // namespace ym
