#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace ym {
namespace {

// What one frame latched, written compactly: "D" press, "U" release, "B" back key, "T" touched,
// then the pointer's x; e.g. "DU T x2".
std::string Latched(const InputState& in) {
    std::string s;
    if (in.GetPointerDown()) s += 'D';
    if (in.GetPointerUp()) s += 'U';
    if (in.GetBackKeyDown()) s += 'B';
    s += in.touched() ? " T" : " -";
    s += " x" + std::to_string(static_cast<int>(in.pointerPosition().x));
    return s;
}

struct QueuedCase {
    const char* name;
    // Events queued before the first frame: 'd'/'u'/'m' at x = the digit after them, 'b' back.
    const char* queued;
    // What each following frame latches.
    std::vector<std::string> frames;
};

void PrintTo(const QueuedCase& c, std::ostream* os) {
    *os << c.name;
}

void Queue(InputState& in, const std::string& events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const char kind = events[i];
        if (kind == 'b') {
            in.QueueBackKey();
            continue;
        }
        const Vec2 at(static_cast<float>(events[++i] - '0'), 0.0f);
        if (kind == 'd') in.QueuePointerDown(at);
        if (kind == 'u') in.QueuePointerUp(at);
        if (kind == 'm') in.QueuePointerMove(at);
    }
}

class QueuedInputTest : public ::testing::TestWithParam<QueuedCase> {};

TEST_P(QueuedInputTest, EachFrameTakesAtMostOnePress) {
    InputState in;
    Queue(in, GetParam().queued);
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < GetParam().frames.size(); ++i) {
        in.BeginFrame();
        frames.push_back(Latched(in));
    }
    EXPECT_EQ(frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, QueuedInputTest,
    ::testing::Values(
        QueuedCase{"OneTap", "d1u1", {"DU T x1", " - x1"}},
        // Two taps in one slow frame: the second is picked a frame later, at its own place.
        QueuedCase{"TwoTaps", "d1u1d2u2", {"DU T x1", "DU T x2", " - x2"}},
        QueuedCase{"ThreeTaps", "d1u1d2u2d3u3", {"DU T x1", "DU T x2", "DU T x3", " - x3"}},
        // Moves after the press keep the press's place; moves after a waiting press wait with it.
        QueuedCase{"MovesAroundASecondPress", "m4d1m5u1m6d2m7u2", {"DU T x1", "DU T x2", " - x2"}},
        // The back key queued behind a second press waits with it, in order.
        QueuedCase{"BackKeyAfterASecondPress", "bd1u1d2u2b", {"DUB T x1", "DUB T x2", " - x2"}},
        // A press still held keeps the frames touched.
        QueuedCase{"Held", "m3d1", {"D T x1", " T x1"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InputStateTest, AReleaseAndANewPressShareAFrame) {
    InputState in;
    in.QueuePointerDown(Vec2(1.0f, 0.0f));
    in.BeginFrame();
    in.QueuePointerUp(Vec2(1.0f, 0.0f));
    in.QueuePointerDown(Vec2(2.0f, 0.0f));
    in.BeginFrame();
    EXPECT_EQ(Latched(in), "DU T x2") << "the frame's one press, after the last one's release";
    EXPECT_TRUE(in.GetPointer());
}

}  // namespace
}  // namespace ym
