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
#include "track/RailJoint.h"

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

class BarrierTest : public test::ElementTest {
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
        ASSERT_EQ(RailBranch::selectedRailCars().size(), n);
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
    EXPECT_TRUE(RailBranch::selectedRailCars().empty());
    EXPECT_TRUE(RailBranch::railCarHistory().empty());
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

    engine->log().Clear();
    EXPECT_TRUE(SendAToB());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Played("Barrier red", "BarrierShake"), 1);
    // The leading railcar touching the gate names itself in the log.
    int named = 0;
    for (const auto& line : engine->log().lines())
        named += line.level == LogSink::Level::Info && line.text == "Railcar A0" ? 1 : 0;
    EXPECT_EQ(named, 1);
}

TEST_F(BarrierTest, OpeningTwiceLinksTheJointsOnceAndClosingCutsBothWays) {
    LoadYard(Yard(R"("buttons": [{"color": "red", "at": "C"}])"));
    Barrier* barrier = TheBarrier();
    ASSERT_EQ(barrier->m_RailJoints.size(), 2u) << "the two joints at its cross point";
    RailJoint* a = barrier->m_RailJoints[0].get();
    RailJoint* b = barrier->m_RailJoints[1].get();
    auto links = [](const RailJoint* from, const RailJoint* to) {
        int n = 0;
        for (std::size_t i = 0; i < from->communicateCount(); ++i)
            n += from->GetCommunicateAt(i) == to ? 1 : 0;
        return n;
    };
    EXPECT_EQ(links(a, b) + links(b, a), 0);
    barrier->CommunicateJoints();
    barrier->CommunicateJoints();
    EXPECT_EQ(links(a, b), 1);
    EXPECT_EQ(links(b, a), 1);
    barrier->Open();
    barrier->Open();
    EXPECT_EQ(Played("Barrier red", "BarrierOpen"), 1) << "opening an open barrier does nothing";
    barrier->Close();
    EXPECT_EQ(links(a, b) + links(b, a), 0);
}

// Each pass is a run of two railcars: were the following railcar to count, every pass would toggle
// the barrier twice and leave it as it was. A switch that starts ON finds the barrier closed anyway:
// its first pass only turns the lever.
TEST_F(BarrierTest, ASwitchTogglesItsBarrierOncePerPassOfALeadingRailcar) {
    struct Pass {
        Barrier::State barrier;
        Switch::State lever;
        float angle;
    };
    struct Case {
        const char* name;
        const char* control;
        Pass passes[3];
        int opens;  // "BarrierOpen" clips: only a real change plays one
    };
    constexpr auto Open = Barrier::State::Open;
    constexpr auto Closed = Barrier::State::Close;
    constexpr auto On = Switch::State::ON;
    constexpr auto Off = Switch::State::OFF;
    const Case cases[] = {
        {"starting OFF",
         R"("switches": [{"barrier": "red", "at": "C"}])",
         {{Open, On, 0.0f}, {Closed, Off, 29.5f}, {Open, On, 0.0f}},
         2},
        {"starting ON",
         R"("switches": [{"barrier": "red", "at": "C", "on": true}])",
         {{Closed, Off, 29.5f}, {Open, On, 0.0f}, {Closed, Off, 29.5f}},
         1},
    };
    const char* routes[3][2] = {{"C", "D"}, {"D", "C"}, {"C", "D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadYard(Yard(c.control));
        engine->trace().Clear();
        Barrier* barrier = TheBarrier();
        Switch* lever = FindFirst<Switch>();
        SceneObject* handle = lever->sceneObject().FindChild("Lever");
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(barrier->state(), Closed) << "every level starts with its barriers closed";
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            const Pass& p = c.passes[i];
            Run(routes[i][0], routes[i][1]);
            EXPECT_EQ(barrier->state(), p.barrier);
            EXPECT_EQ(lever->state(), p.lever);
            EXPECT_NEAR(handle->localEulerAngles().x, p.angle, 1e-3f);
        }
        EXPECT_EQ(Played("Barrier red", "BarrierOpen"), c.opens);
        EXPECT_EQ(SendAToB(), barrier->state() == Open);
    }
}

}  // namespace
}  // namespace ym
