/*
 * Feeds mouse and touch events to a PointerMapper and checks what the InputState it was built from
 * reports. Events go in first, then a frame is begun, and only then are the press, release, held
 * state and position read. One parameterised suite checks the arithmetic from window points or
 * normalised touches to engine pixels. The others check which finger or mouse owns the pointer,
 * with the last one replaying tables of steps, one frame to each step, on a shared 100 x 200 view.
 */
#include "platform/sdl/PointerMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace ym {
namespace {

// One press and the pixel it must land on. The window and drawable sizes are separate because a
// HiDPI window has more drawable pixels than points.
struct MapCase {
    const char* name;
    int windowWidth, windowHeight, drawableWidth, drawableHeight;
    bool touch;  // normalised touch position instead of a mouse position in window points
    Vec2 event;
    Vec2 expected;  // engine pixels, origin at the bottom left
};

class PointerMapperMapTest : public testing::TestWithParam<MapCase> {};

// Mouse and touch differ by half a point. A mouse press is taken at the centre of its point: x 225
// on a 450 wide window with a 900 wide drawable gives 225.5 * 2 = 451. A touch is scaled as it is:
// 0.25 * 900 = 225. Both flip y, so a touch at 0.75 of 2000 gives 2000 - 1500 = 500.
TEST_P(PointerMapperMapTest, PressLandsOnTheDrawablePixelFromTheBottomLeft) {
    const MapCase& c = GetParam();
    InputState input;
    PointerMapper mapper(input);
    mapper.SetViewSize(c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight);
    if (c.touch) {
        // The finger id is arbitrary here, as no other finger competes for the pointer.
        mapper.FingerDown(1, c.event.x, c.event.y);
    } else {
        mapper.MouseDown(c.event.x, c.event.y);
    }
    // The press becomes visible to the getters below only once a frame begins.
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_FLOAT_EQ(input.pointerPosition().x, c.expected.x);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, c.expected.y);
}

// The corner cases pin both ends of each axis, where a missing flip or half point offset shows at
// once. For the mouse at the bottom right, x is 449 + 0.5 = 449.5 and y is 1000 - 999.5 = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Views, PointerMapperMapTest,
    testing::Values(MapCase{"MouseTopLeft", 450, 1000, 450, 1000, false, {0, 0}, {0.5f, 999.5f}},
                    MapCase{"MouseBottomRight", 450, 1000, 450, 1000, false, {449, 999}, {449.5f, 0.5f}},
                    // HiDPI: two drawable pixels per window point.
                    MapCase{"MouseHiDpiTopLeft", 450, 1000, 900, 2000, false, {0, 0}, {1.0f, 1999.0f}},
                    MapCase{"MouseHiDpiMiddle", 450, 1000, 900, 2000, false, {225, 500}, {451.0f, 999.0f}},
                    MapCase{"TouchTopLeft", 450, 1000, 900, 2000, true, {0, 0}, {0.0f, 2000.0f}},
                    MapCase{"TouchBottomRight", 450, 1000, 900, 2000, true, {1, 1}, {900.0f, 0.0f}},
                    MapCase{"TouchQuarter", 450, 1000, 900, 2000, true, {0.25f, 0.75f}, {225.0f, 500.0f}},
                    // A minimised window reports no size; positions stay finite.
                    MapCase{"MinimisedWindow", 0, 0, 0, 0, false, {0, 0}, {0.5f, 0.5f}}),
    [](const auto& test) { return std::string(test.param.name); });

// Fixture for the ownership tests. Window and drawable are the same size, so one window point is
// one pixel and the expected positions can be worked out by hand.
class PointerMapperTest : public testing::Test {
protected:
    void SetUp() override { mapper.SetViewSize(100, 200, 100, 200); }
    // Latches the queued events as a frame would.
    void Frame() { input.BeginFrame(); }

    // Must stay declared before the mapper: members are initialised in declaration order, and the
    // mapper is constructed from this one.
    InputState input;
    PointerMapper mapper{input};
};

TEST_F(PointerMapperTest, OnlyTheFirstFingerIsThePointer) {
    mapper.FingerDown(7, 0.1f, 0.1f);
    Frame();
    EXPECT_TRUE(input.GetPointerDown());
    // Kept as a value, so that the comparison after the second finger's events is with the
    // position at the press.
    const Vec2 pressed = input.pointerPosition();

    // A second finger neither presses, moves nor releases the pointer.
    mapper.FingerDown(8, 0.9f, 0.9f);
    mapper.FingerMove(8, 0.8f, 0.8f);
    mapper.FingerUp(8, 0.8f, 0.8f);
    Frame();
    // The press of finger 7 was reported in the frame before. A down here could only come from
    // finger 8, while the pointer itself is still held.
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_FALSE(input.GetPointerUp());
    EXPECT_TRUE(input.GetPointer());
    EXPECT_EQ(input.pointerPosition(), pressed);

    // Finger 7 still owns the pointer after finger 8 has come and gone: 0.5 * 100 = 50 and 200 -
    // 0.5 * 200 = 100.
    mapper.FingerMove(7, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(input.pointerPosition(), Vec2(50.0f, 100.0f));

    // The lift carries its own position, which differs in y from the last move. The pointer must
    // end there, at 200 - 0.25 * 200 = 150, and not where the move left it.
    mapper.FingerUp(7, 0.5f, 0.25f);
    Frame();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
    EXPECT_EQ(input.pointerPosition(), Vec2(50.0f, 150.0f));
}

// A finger that was ignored when it came down does not inherit the pointer once the owner lifts.
// Only a new press can take it.
TEST_F(PointerMapperTest, AFingerDownAfterThePrimaryLiftedBecomesThePointer) {
    mapper.FingerDown(7, 0.1f, 0.1f);
    mapper.FingerDown(8, 0.9f, 0.9f);  // held while 7 is primary: ignored for good
    mapper.FingerUp(7, 0.1f, 0.1f);
    Frame();
    // Finger 8 is still on the glass. Had it taken over, the position would be (50, 100) instead
    // of the (10, 180) where finger 7 lifted.
    mapper.FingerMove(8, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(input.pointerPosition(), Vec2(10.0f, 180.0f));

    // Finger 8 has not lifted yet, but it owns nothing, so it does not keep finger 9 from
    // pressing.
    mapper.FingerDown(9, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.pointerPosition(), Vec2(50.0f, 100.0f));
}

// A mouse can hover, so its position counts with no button held: 9.5 + 0.5 = 10 and 200 - (19.5 +
// 0.5) = 180.
TEST_F(PointerMapperTest, MouseMovesThePointerWithoutPressing) {
    mapper.MouseMove(9.5f, 19.5f);
    Frame();
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_EQ(input.pointerPosition(), Vec2(10.0f, 180.0f));
}

// One event (or a release) and what the frame after it sees.
struct PointerStep {
    // Release stands for letting go of whatever holds the pointer, without an event from the
    // device. It takes neither a finger nor a position.
    enum class Op { MouseDown, MouseUp, MouseMove, FingerDown, FingerUp, FingerMove, Release };
    Op op;
    // Read only by the finger operations; mouse and release steps put 0 here as a filler. For
    // fingers, 0 is an ordinary id.
    int64_t finger;
    Vec2 at;  // window points for the mouse, normalised for fingers
    // The first two hold just for the frame after the step, while the third lasts from press to
    // release.
    bool down, up, held;
    Vec2 position;  // engine pixels of a 100 x 200 view
};

struct SourceCase {
    const char* name;
    std::vector<PointerStep> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SourceCase. Failures then print the case's name instead of the raw bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

using Op = PointerStep::Op;

// Takes the parameter through WithParamInterface because PointerMapperTest already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class PointerMapperSourceTest : public PointerMapperTest, public testing::WithParamInterface<SourceCase> {};

// Whoever presses first keeps the pointer until its own up or a Release, and events from the other
// source change nothing meanwhile. For example, finger 1 presses at (20, 160), a mouse down, move
// and up at (50, 100) leave it held at (20, 160), and only the finger's lift at (0.5, 0.5) reports
// an up, at (50, 100).
TEST_P(PointerMapperSourceTest, OneSourceHoldsThePointerAtATime) {
    int index = 0;
    // The steps of a case share one mapper and build on each other, so their order matters. Each
    // case starts with a fresh fixture.
    for (const PointerStep& step : GetParam().steps) {
        switch (step.op) {
            case Op::MouseDown:
                mapper.MouseDown(step.at.x, step.at.y);
                break;
            case Op::MouseUp:
                mapper.MouseUp(step.at.x, step.at.y);
                break;
            case Op::MouseMove:
                mapper.MouseMove(step.at.x, step.at.y);
                break;
            case Op::FingerDown:
                mapper.FingerDown(step.finger, step.at.x, step.at.y);
                break;
            case Op::FingerUp:
                mapper.FingerUp(step.finger, step.at.x, step.at.y);
                break;
            case Op::FingerMove:
                mapper.FingerMove(step.finger, step.at.x, step.at.y);
                break;
            case Op::Release:
                mapper.Release();
                break;
        }
        // One frame per step keeps a press and a release apart, so each flag can be tied to a
        // single event.
        Frame();
        // Adds the zero-based step to failures below it, which would otherwise all point at the
        // same few lines.
        SCOPED_TRACE("step " + std::to_string(index++));
        EXPECT_EQ(input.GetPointerDown(), step.down);
        EXPECT_EQ(input.GetPointerUp(), step.up);
        EXPECT_EQ(input.GetPointer(), step.held);
        EXPECT_EQ(input.pointerPosition(), step.position);
    }
}

// Mouse points (19.5, 39.5) and (49.5, 99.5) land on the pixels (20, 160) and (50, 100), as do the
// touches (0.2, 0.2) and (0.5, 0.5); the touch (0.75, 0.75) lands on (75, 50).
INSTANTIATE_TEST_SUITE_P(
    Sequences, PointerMapperSourceTest,
    testing::Values(SourceCase{"TheMouseIsIgnoredWhileAFingerHolds",
                               {{Op::FingerDown, 1, {0.2f, 0.2f}, true, false, true, {20, 160}},
                                {Op::MouseDown, 0, {49.5f, 99.5f}, false, false, true, {20, 160}},
                                {Op::MouseMove, 0, {49.5f, 99.5f}, false, false, true, {20, 160}},
                                {Op::MouseUp, 0, {49.5f, 99.5f}, false, false, true, {20, 160}},
                                {Op::FingerUp, 1, {0.5f, 0.5f}, false, true, false, {50, 100}}}},
                    SourceCase{"FingersAreIgnoredWhileTheMouseHolds",
                               {{Op::MouseDown, 0, {19.5f, 39.5f}, true, false, true, {20, 160}},
                                {Op::FingerDown, 1, {0.75f, 0.75f}, false, false, true, {20, 160}},
                                {Op::FingerMove, 1, {0.5f, 0.5f}, false, false, true, {20, 160}},
                                {Op::FingerUp, 1, {0.5f, 0.5f}, false, false, true, {20, 160}},
                                {Op::MouseUp, 0, {49.5f, 99.5f}, false, true, false, {50, 100}}}},
                    SourceCase{"AReleasedFingerLetsGoWhereItWasAndItsLateUpIsNobodys",
                               {{Op::FingerDown, 1, {0.2f, 0.2f}, true, false, true, {20, 160}},
                                {Op::FingerMove, 1, {0.5f, 0.5f}, false, false, true, {50, 100}},
                                {Op::Release, 0, {}, false, true, false, {50, 100}},
                                {Op::FingerUp, 1, {0.75f, 0.75f}, false, false, false, {50, 100}},
                                {Op::FingerDown, 2, {0.75f, 0.75f}, true, false, true, {75, 50}}}},
                    // The up that never came: the same finger presses again after the release.
                    SourceCase{"AFingerWhoseUpWasLostPressesAgainAfterTheRelease",
                               {{Op::FingerDown, 0, {0.2f, 0.2f}, true, false, true, {20, 160}},
                                {Op::Release, 0, {}, false, true, false, {20, 160}},
                                {Op::FingerDown, 0, {0.5f, 0.5f}, true, false, true, {50, 100}},
                                {Op::FingerUp, 0, {0.5f, 0.5f}, false, true, false, {50, 100}}}},
                    SourceCase{"AReleasedMouseIsForgottenAndAFingerMayPress",
                               {{Op::MouseDown, 0, {19.5f, 39.5f}, true, false, true, {20, 160}},
                                {Op::Release, 0, {}, false, true, false, {20, 160}},
                                {Op::MouseUp, 0, {49.5f, 99.5f}, false, false, false, {20, 160}},
                                {Op::FingerDown, 1, {0.5f, 0.5f}, true, false, true, {50, 100}}}},
                    SourceCase{"ReleasingWithNothingHeldDoesNothing",
                               {{Op::MouseMove, 0, {19.5f, 39.5f}, false, false, false, {20, 160}},
                                {Op::Release, 0, {}, false, false, false, {20, 160}}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ym
