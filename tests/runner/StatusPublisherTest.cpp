#include "runner/StatusPublisher.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "advice/YardIdle.h"
#include "platform/Engine.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Find.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/SceneObject.h"
#include "runner/ScriptTargets.h"
#include "support/GameFixture.h"

namespace ym {
namespace {

class StatusPublisherTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterLevel("Level_1", test::kTwoMoveLevel);
        // Added before a test calls Start(), so the list also covers the start of the level. Text
        // that is not valid JSON throws in parse.
        auto* publisher = SceneObject::Create("Status")->AddComponent<StatusPublisher>();
        publisher->m_Publish = [this](const std::string& json) {
            published.push_back(nlohmann::json::parse(json));
        };
    }

    std::vector<nlohmann::json> published;
};

TEST_F(StatusPublisherTest, TellsTheLevelAndWhereEachSidingShows) {
    Start();
    ASSERT_TRUE(runner->WaitIdle());
    ASSERT_FALSE(published.empty());
    // This refers into published, so no frame may run while it is in use: another status could
    // move the vector's storage.
    const nlohmann::json& status = published.back();
    EXPECT_EQ(status["scene"], "Level_1");
    EXPECT_EQ(status["level"], 1);
    EXPECT_EQ(status["game"], "play");
    EXPECT_EQ(status["idle"], true);
    ASSERT_EQ(status["sidings"].size(), 3u);
    // Each siding where a tap aims: the same point the runner taps, from the top left, in fractions.
    const ScreenState& screen = engine->screen();
    for (const char* id : {"A", "B", "C"}) {
        ScriptAction tap;
        tap.kind = ScriptAction::Kind::Tap;
        tap.target = id;
        Vec2 point;
        std::string error;
        ASSERT_TRUE(ScriptTargets::TapPoint(tap, point, error)) << error;
        const nlohmann::json& at = status["sidings"][id];
        EXPECT_NEAR(at[0].get<double>(), point.x / screen.width, 0.001) << id;
        // Screen points count y up from the bottom while the status counts it down from the top: a
        // point at a quarter of the height is published as 0.75.
        EXPECT_NEAR(at[1].get<double>(), 1.0 - point.y / screen.height, 0.001) << id;
    }
    EXPECT_LT(status["sidings"]["A"][0].get<double>(), status["sidings"]["B"][0].get<double>());
}

TEST_F(StatusPublisherTest, PublishesOnlyWhatChanged) {
    Start();
    ASSERT_TRUE(runner->WaitIdle());
    const std::size_t settled = published.size();
    for (int i = 0; i < 30; ++i) engine->Step(1.0f / 60.0f);
    EXPECT_EQ(published.size(), settled) << "a still yard publishes nothing new";

    // A move: the yard moves, stands still again, and the won level gives way to the next one.
    Play("A>B A>C");
    ASSERT_TRUE(StepUntil([&] { return published.back()["scene"] == "Level_2"; }));
    bool moving = false;
    bool won = false;
    // Starting at settled also compares the first new status with the last one before the move.
    // Only neighbours must differ; an earlier status may come back.
    for (std::size_t i = settled; i < published.size(); ++i) {
        moving = moving || published[i]["idle"] == false;
        won = won || (published[i]["game"] == "win" && published[i]["scene"] == "Level_1");
        EXPECT_NE(published[i], published[i - 1]) << "published twice the same at " << i;
    }
    EXPECT_TRUE(moving);
    EXPECT_TRUE(won);
    EXPECT_EQ(published.back()["level"], 2);
}

// The game, the level's sidings and the camera are found as a scene comes; a frame looks up nothing
// but whether the yard is idle, on a still yard and on a moving one.
TEST_F(StatusPublisherTest, AFrameLooksUpNoMoreThanWhetherTheYardIsIdle) {
    Start();
    ASSERT_TRUE(runner->WaitIdle());
    StatusPublisher* publisher = FindFirst<StatusPublisher>();
    ASSERT_NE(publisher, nullptr);
    const ComponentIndex& index = engine->lifecycle().index();
    uint64_t lookups = 0;
    bool moved = false;
    auto frame = [&] {
        uint64_t before = index.queries();
        const bool idle = YardIdle::IsIdle(*engine);
        moved = moved || !idle;
        const uint64_t asked = index.queries() - before;
        before = index.queries();
        publisher->OnLateUpdate();
        lookups += index.queries() - before - asked;
        Step();
    };
    for (int i = 0; i < 10; ++i) frame();
    Play("A>B");
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(moved);
    EXPECT_EQ(lookups, 0u);
    EXPECT_EQ(published.back()["scene"], "Level_1");
    EXPECT_EQ(published.back()["sidings"].size(), 3u);
}

}  // namespace
}  // namespace ym
