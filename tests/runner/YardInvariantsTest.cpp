/*
 * Tests the checks that name a broken rule of the yard or the profile. The fixture starts a
 * two-move level whose state must pass. The failing cases then break one value at a time, expect
 * false with an exact message, and put the value back. CheckAtRest reads the yard, CheckProfile
 * the user's data.
 */
#include <gtest/gtest.h>

#include <string>

#include "profile/User.h"
#include "runner/ScriptTargets.h"
#include "runner/YardInvariants.h"
#include "support/GameFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

class YardInvariantsTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterLevel("Level_1", test::kTwoMoveLevel);
        ASSERT_NO_FATAL_FAILURE(Start());
    }
};

TEST_F(YardInvariantsTest, AFreshYardAndProfileHold) {
    std::string broken;
    EXPECT_TRUE(YardInvariants::CheckAtRest(broken)) << broken;
    EXPECT_TRUE(YardInvariants::CheckProfile(broken)) << broken;
    ASSERT_NO_FATAL_FAILURE(Play("A>B"));
    // CheckAtRest is for a still yard, so the move has to finish first.
    ASSERT_TRUE(runner->WaitIdle());
    EXPECT_TRUE(YardInvariants::CheckAtRest(broken)) << broken;
}

TEST_F(YardInvariantsTest, ARailMarkThatDisagreesWithTheRailcarsIsNamed) {
    // Siding A holds two railcars on its two rails; B holds one on two.
    struct Case {
        const char* siding;
        std::size_t rail;
        Rail::State state;
        const char* broken;
    };
    // Rails below the railcar count must be FILLED and the rest EMPTY. With 1 railcar in B, rail 0
    // is FILLED and rail 1 EMPTY; DEFAULT on an occupied rail is as wrong as EMPTY.
    const Case cases[] = {
        {"B", 1, Rail::State::FILLED, "rail marks: siding B holds 1 railcars but rail 1 is not EMPTY"},
        {"B", 0, Rail::State::EMPTY, "rail marks: siding B holds 1 railcars but rail 0 is not FILLED"},
        {"A", 1, Rail::State::DEFAULT, "rail marks: siding A holds 2 railcars but rail 1 is not FILLED"},
    };
    for (const Case& c : cases) {
        Rail* rail = ScriptTargets::FindBranch(c.siding)->rails()[c.rail].get();
        const Rail::State was = rail->state();
        rail->setState(c.state);
        std::string broken;
        EXPECT_FALSE(YardInvariants::CheckAtRest(broken));
        EXPECT_EQ(broken, c.broken);
        // Restored so that the next case meets a single fault, not this one as well.
        rail->setState(was);
    }
}

TEST_F(YardInvariantsTest, ANegativeCountOrAGiftPastFullIsNamed) {
    struct Case {
        int32_t UserData::*field;
        int32_t value;
        const char* broken;
    };
    const Case cases[] = {
        {&UserData::money, -1, "profile: money is -1"},
        {&UserData::unlock, -3, "profile: unlock is -3"},
        {&UserData::gift_progress, 11, "profile: gift_progress is 11"},
    };
    for (const Case& c : cases) {
        // A copy of the whole record, not a reference, so the assignment at the end undoes the
        // change whichever field it was.
        const UserData was = User::data();
        User::data().*c.field = c.value;
        std::string broken;
        EXPECT_FALSE(YardInvariants::CheckProfile(broken));
        EXPECT_EQ(broken, c.broken);
        User::data() = was;
    }
}

}  // namespace
}  // namespace ym
