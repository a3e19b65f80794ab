// Barriers cutting the track, floor buttons opening them and lever switches toggling them.
#include <gtest/gtest.h>

#include "elements/Barrier.h"
#include "elements/ButtonBarrier.h"
#include "elements/Switch.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

// Four sidings along the lead; the red barrier stands on the lead between A and B, so A and B
// cannot reach each other while it is closed. C and D lie beyond it, and a railcar leaving or
// entering C rolls over whatever stands at C's open end.
std::string Yard(const std::string& control) {
    return R"({"sidings": [
        {"id": "A", "rails": 2, "locomotive": false, "railcars": ["blue"]},
        {"id": "B", "rails": 2, "locomotive": false, "railcars": []},
        {"id": "C", "rails": 3, "locomotive": false, "railcars": ["green", "green"]},
        {"id": "D", "rails": 3, "locomotive": false, "railcars": []}],
      "barriers": [{"color": "red", "at": "A/B"}],)" +
           control + "}";
}

class BarrierTest : public test::YardTest {
protected:
    Barrier* TheBarrier() const { return FindFirst<Barrier>(); }

    // Sends A's railcar to B; true when it started.
    bool SendAToB() {
        Tap("A");
        Tap("B");
        return Cars("B").size() == 1;
    }
    // Moves every railcar of `from` to `to` as one run and waits until the yard is still.
    void Run(const std::string& from, const std::string& to) {
        const std::size_t n = Cars(from).size();
        Tap(from);
        ASSERT_EQ(RailBranch::selectedRailCars.size(), n);
        Tap(to);
        ASSERT_EQ(Cars(to).size(), n);
        ASSERT_TRUE(WaitIdle());
    }
};

TEST_F(BarrierTest, AClosedBarrierRefusesTheSendAndShakesAndItsButtonOpensItForGood) {
    LoadYard(Yard(R"("buttons": [{"color": "red", "at": "C"}])"));
    Barrier* barrier = TheBarrier();
    ButtonBarrier* button = FindFirst<ButtonBarrier>();
    ASSERT_EQ(button->barrier(), barrier) << "the button finds the barrier of its colour";
    ASSERT_EQ(barrier->state(), Barrier::State::Close);

    EXPECT_FALSE(SendAToB());
    EXPECT_EQ(Played("Barrier red", "BarrierShake"), 1);
    EXPECT_EQ(Played("Area", "AreaRed"), 1);
    EXPECT_TRUE(RailBranch::selectedRailCars.empty());
    EXPECT_TRUE(RailBranch::railCarHistory.empty());
    EXPECT_EQ(Cars("A").size(), 1u);

    // A run of two over the button: its leading railcar presses it.
    Run("C", "D");
    EXPECT_EQ(button->state(), ButtonBarrier::State::PRESSED);
    EXPECT_EQ(barrier->state(), Barrier::State::Open);
    EXPECT_EQ(Played("Button red", "Press"), 1);
    EXPECT_EQ(Played("Barrier red", "BarrierOpen"), 1);

    // Later runs over the pressed button change nothing.
    Run("D", "C");
    Run("C", "D");
    EXPECT_EQ(barrier->state(), Barrier::State::Open);
    EXPECT_EQ(Played("Button red", "Press"), 1);
    EXPECT_EQ(Played("Barrier red", "BarrierClose"), 0);

    EXPECT_TRUE(SendAToB());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Played("Barrier red", "BarrierShake"), 1);
}

// Each pass is a run of two railcars: were the following railcar to count, every pass would toggle
// the barrier twice and leave it as it was.
TEST_F(BarrierTest, ASwitchTogglesItsBarrierOncePerPassOfALeadingRailcar) {
    LoadYard(Yard(R"("switches": [{"barrier": "red", "at": "C"}])"));
    Barrier* barrier = TheBarrier();
    Switch* lever = FindFirst<Switch>();
    SceneObject* handle = lever->sceneObject().FindChild("Lever");
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(lever->state(), Switch::State::OFF);

    struct Pass {
        const char* from;
        const char* to;
        Barrier::State barrier;
        Switch::State lever;
        float angle;
    };
    const Pass passes[] = {
        {"C", "D", Barrier::State::Open, Switch::State::ON, 0.0f},
        {"D", "C", Barrier::State::Close, Switch::State::OFF, 29.5f},
        {"C", "D", Barrier::State::Open, Switch::State::ON, 0.0f},
    };
    int pass = 0;
    for (const Pass& p : passes) {
        SCOPED_TRACE(++pass);
        Run(p.from, p.to);
        EXPECT_EQ(barrier->state(), p.barrier);
        EXPECT_EQ(lever->state(), p.lever);
        EXPECT_NEAR(handle->localEulerAngles().x, p.angle, 1e-3f);
        if (pass == 2) {
            EXPECT_FALSE(SendAToB()) << "closed again";
        }
    }
    EXPECT_TRUE(SendAToB());
}

}  // namespace
}  // namespace ym
