// A locomotive's run as code drives it, with no level around it.
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/idle/AmbientRest.h"
#include "railcar/Locomotive.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

class LocomotiveTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->SetRenderer(&renderer);
    }
    void TearDown() override {
        engine->SetRenderer(nullptr);
        EngineTest::TearDown();
    }
    test::NullRenderer renderer;
};

// The run moves the locomotive by code, whatever clip (if any) plays with it: a run that starts late
// in the quiet delay keeps the ambient loops awake to its end, and the yard rests after it.
TEST_F(LocomotiveTest, ARunKeepsTheAmbientLoopsAwakeToItsEnd) {
    auto* locomotive = SceneObject::Create("Locomotive")->AddComponent<Locomotive>();
    StepSeconds(AmbientRest::kDelay - 0.5);
    ASSERT_EQ(engine->ambientMode(), AmbientMode::Run);
    locomotive->Run();
    int frames = 0;
    for (; frames < 600 && locomotive->state() != Locomotive::State::IDLE; ++frames) {
        Step();
        ASSERT_EQ(engine->ambientMode(), AmbientMode::Run) << "frame " << frames;
    }
    EXPECT_NEAR(frames, 2.0 * 60.0, 2.0) << "a second out, a second back";
    StepSeconds(AmbientRest::kDelay + 0.1);
    EXPECT_TRUE(engine->ambientResting());
}

}  // namespace
}  // namespace ym
