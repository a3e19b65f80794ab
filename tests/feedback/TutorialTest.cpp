// The scripted tutorial gating the taps, and the hand cursor.
#include <gtest/gtest.h>

#include "feedback/HandCursor.h"
#include "feedback/Tutorial.h"
#include "feedback/TutorialArrow.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "support/EngineFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

// Plays a scripted tutorial by tapping sidings and checks which taps get through. The script waits
// for a tap on a step's source, then on its target, then for the railcar to stop before it turns
// to the next source. The pointer's position shows the siding expected next and is parked at this
// point during the drive and after the last step. The selection and the move history show whether
// a tap had any effect. The hand cursor tests at the end need no yard: they build a camera and an
// animated hand and feed pointer input straight to the engine.
constexpr Vec3 kHidden{100.0f, 0.0f, 0.0f};

// Two steps: A to B, then C to D.
constexpr const char* kYard = R"({"sidings": [
    {"id": "A", "rails": 2, "locomotive": false, "railcars": ["blue"]},
    {"id": "B", "rails": 2, "locomotive": false, "railcars": []},
    {"id": "C", "rails": 2, "locomotive": false, "railcars": ["red"]},
    {"id": "D", "rails": 2, "locomotive": false, "railcars": []}],
  "tutorial": [{"from": "A", "to": "B"}, {"from": "C", "to": "D"}]})";

class TutorialTest : public test::ElementTest {
protected:
    // Null in a yard without a script, so Pointer() may be used only where the yard has one.
    Tutorial* TheTutorial() const { return FindFirst<Tutorial>(); }
    Vec3 Pointer() const { return TheTutorial()->sceneObject().position(); }
    Vec3 Over(const std::string& siding) const { return Siding(siding)->sceneObject().position(); }
    // Taps each siding in turn; true when none of the taps changed the selection or moved anything.
    bool Ignored(std::initializer_list<const char*> sidings) {
        for (const char* s : sidings) {
            // A copy, so it still holds the old selection after the tap. The selection reveals a
            // pick-up or a deselection, and the history size reveals a send.
            const auto selection = RailBranch::selectedRailCars();
            const std::size_t history = RailBranch::railCarHistory().size();
            Tap(s);
            if (RailBranch::selectedRailCars() != selection || RailBranch::railCarHistory().size() != history)
                return false;
        }
        return true;
    }
};

TEST_F(TutorialTest, TheScriptAdmitsOnlyItsBranchesInOrderThenLetsEverythingThrough) {
    LoadYard(kYard);
    EXPECT_EQ(Pointer(), Over("A"));
    EXPECT_TRUE(Ignored({"B", "C", "D"}));
    Tap("A");
    ASSERT_EQ(RailBranch::selectedRailCars().size(), 1u);
    EXPECT_EQ(Pointer(), Over("B"));
    // A is the interesting one: its railcar is selected, and without the script a second tap on
    // the siding would put it down, as B shows further on.
    EXPECT_TRUE(Ignored({"A", "C", "D"})) << "not even a deselection on the source";

    Tap("B");
    Railcar* leading = Car("Railcar A0");
    // The railcar belongs to B as soon as it is sent, long before it stops there, so the script
    // must follow its state and not its branch.
    ASSERT_EQ(leading->railBranch(), Siding("B"));
    EXPECT_EQ(Pointer(), kHidden);
    EXPECT_TRUE(Tutorial::IsCarMoving());
    while (leading->state() != Railcar::State::STOP) ASSERT_TRUE(Ignored({"C", "B", "A"}));
    // The stop is what ends the step: the gate opens and the pointer moves to the next source
    // without another tap.
    EXPECT_FALSE(Tutorial::IsCarMoving());
    EXPECT_EQ(Pointer(), Over("C"));
    EXPECT_TRUE(Ignored({"A", "B", "D"}));

    Tap("C");
    ASSERT_EQ(RailBranch::selectedRailCars().size(), 1u);
    EXPECT_EQ(Pointer(), Over("D"));
    Tap("D");
    Railcar* second = Car("Railcar C0");
    while (second->state() != Railcar::State::STOP) ASSERT_TRUE(Ignored({"B"}));
    EXPECT_EQ(Pointer(), kHidden);
    // Null means that no siding is demanded, which is why the taps below are free to go anywhere.
    EXPECT_EQ(Tutorial::TutorialGetMustTapBranch(), nullptr);

    // Past the last step every branch takes taps.
    Tap("B");
    // This picks up the blue railcar that the first step brought here, and the next tap on B puts
    // it down again.
    EXPECT_EQ(RailBranch::selectedRailCars().size(), 1u);
    Tap("B");
    EXPECT_TRUE(RailBranch::selectedRailCars().empty());
    Tap("D");
    EXPECT_EQ(RailBranch::selectedRailCars().size(), 1u);
    // A has been empty since its blue railcar left in the first step, so the red one can go there.
    Tap("A");
    EXPECT_EQ(Cars("A").size(), 1u);
    EXPECT_EQ(Pointer(), kHidden);
}

// The arrow the player sees stands just in front of the open end of the siding to tap, clear of
// its railcars, and goes out of view with the pointer.
TEST_F(TutorialTest, TheArrowStandsInFrontOfTheOpenEndOfTheSidingToTap) {
    LoadYard(kYard);
    const TutorialArrow* arrow = FindFirst<TutorialArrow>();
    ASSERT_NE(arrow, nullptr);
    auto expectInFrontOf = [&](const std::string& id) {
        // The arrow is read after a frame has run, so that it has had the chance to follow the
        // pointer.
        StepFrames(1);
        const Vec3 at = arrow->sceneObject().position();
        // The last rail in the list is the one at the open end.
        const Vec3 openEnd = Siding(id)->rails().back()->sceneObject().position();
        EXPECT_NEAR(at.x, openEnd.x, 1e-3f) << id;
        // In front of the open-end rail's near end, by the arrow's own distance.
        EXPECT_NEAR(at.z, openEnd.z - 1.0f - TutorialArrow::kAhead, 1e-3f) << id;
    };
    expectInFrontOf("A");
    Tap("A");
    expectInFrontOf("B");
    Tap("B");
    StepFrames(1);
    // Tests x alone and as a lower bound: the arrow has to be at least as far out as the parked
    // pointer, at x = 100.
    EXPECT_GE(arrow->sceneObject().position().x, kHidden.x - 1e-3f) << "out of view while the railcar drives";
    Railcar* leading = Car("Railcar A0");
    while (leading->state() != Railcar::State::STOP) Step();
    expectInFrontOf("C");
    Tutorial* tutorial = TheTutorial();
    // The script stands at the source of its second step. One call turns it to the target D and
    // the other takes it past the end, with no railcar moved.
    tutorial->Next();
    tutorial->Next();
    StepFrames(1);
    EXPECT_GE(arrow->sceneObject().position().x, kHidden.x - 1e-3f) << "out of view after the last step";
}

TEST_F(TutorialTest, NextTurnsThePointerToTheTargetFromTheSourceAndToTheNextSourceFromTheTarget) {
    LoadYard(kYard);
    Tutorial* tutorial = TheTutorial();
    struct Half {
        Tutorial::State state;
        int step;
        const char* pointer;
    };
    // The loaded script starts at From, step 0, pointing at A. The step number goes up only on the
    // turn from a target to the next source, so it reads 0, 1, 1 while the pointer visits B, C and
    // D.
    const Half halves[] = {
        {Tutorial::State::To, 0, "B"}, {Tutorial::State::From, 1, "C"}, {Tutorial::State::To, 1, "D"}};
    for (const Half& h : halves) {
        SCOPED_TRACE(h.pointer);
        tutorial->Next();
        EXPECT_EQ(tutorial->state(), h.state);
        EXPECT_EQ(tutorial->currentBranch(), h.step);
        EXPECT_EQ(Pointer(), Over(h.pointer));
        EXPECT_EQ(Tutorial::TutorialGetMustTapBranch(), Siding(h.pointer));
    }
    // The fourth call leaves the last target, and as there is no third step the script is over.
    tutorial->Next();
    EXPECT_EQ(Pointer(), kHidden);
    EXPECT_EQ(Tutorial::TutorialGetMustTapBranch(), nullptr);
}

TEST_F(TutorialTest, WithoutATutorialTheGatesGiveTheNeutralAnswer) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "locomotive": false, "railcars": ["blue"]},
        {"id": "B", "rails": 2, "locomotive": false, "railcars": []}]})");
    ASSERT_EQ(TheTutorial(), nullptr);
    EXPECT_EQ(Tutorial::TutorialGetMustTapBranch(), nullptr);
    EXPECT_FALSE(Tutorial::IsCarMoving());
    // With no tutorial to act on, these two calls must do nothing. The taps after them show that
    // the yard still plays normally.
    Tutorial::TutorialSelectBranch(Siding("A"));
    Tutorial::TutorialStartMove(Car("Railcar A0"));
    Tap("A");
    Tap("B");
    EXPECT_EQ(Cars("B").size(), 1u);
}

class HandCursorTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // PlayedLastFrame reads the clips from the trace, so it has to be on before any input is
        // given.
        engine->trace().setEnabled(true);
        SceneObject* cameraObject = SceneObject::Create("UI Camera");
        cameraObject->setPosition({0.0f, 0.0f, -10.0f});
        camera = cameraObject->AddComponent<Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(8.0f);

        hand = SceneObject::Create("Hand");
        auto* animation = hand->AddComponent<Animation>();
        for (const char* name : {"Press", "Release"}) {
            auto clip = std::make_shared<AnimationClip>(name);
            clip->setLength(0.2f);
            animation->AddClip(clip, name);
        }
        // Keeps the animation from starting a clip by itself, which would show up in the trace
        // beside those the cursor plays.
        animation->setPlayAutomatically(false);
        cursor = hand->AddComponent<HandCursor>();
        // Set after AddComponent has returned, so whatever the cursor does while being added
        // cannot use these two fields.
        cursor->m_HandAnimation = animation;
        cursor->m_UICamera = camera;
    }
    // The clips the hand played in the last frame.
    std::vector<std::string> PlayedLastFrame() const {
        std::vector<std::string> clips;
        // The trace also holds events from earlier frames. Matching the frame count keeps the
        // Press of the "down" row out of the "held" row.
        for (const auto& e : engine->trace().events())
            if (e.type == "clip" && e.object == "Hand" && e.frame == engine->time().frameCount)
                clips.push_back(e.detail);
        return clips;
    }

    Camera* camera = nullptr;
    SceneObject* hand = nullptr;
    HandCursor* cursor = nullptr;
};

TEST_F(HandCursorTest, ItHidesAtCreationAndOnceShownPressWinsAFrameWithBothButtonEdges) {
    EXPECT_FALSE(hand->activeSelf());
    // The cursor has hidden its own object, so the test must show it before it can follow input.
    hand->SetActive(true);
    Step();

    const Vec2 at{200.0f, 900.0f};
    struct Frame {
        const char* name;
        void (*queue)(InputState&, const Vec2&);
        std::vector<std::string> clips;
    };
    // The rows run in order on one cursor, so "up" releases the press that "down" began. The last
    // row puts both edges into a single frame, where Press must be the only clip.
    const Frame frames[] = {
        {"down", [](InputState& in, const Vec2& p) { in.QueuePointerDown(p); }, {"Press"}},
        {"held", [](InputState& in, const Vec2& p) { in.QueuePointerMove(p); }, {}},
        {"up", [](InputState& in, const Vec2& p) { in.QueuePointerUp(p); }, {"Release"}},
        {"down and up", [](InputState& in, const Vec2& p) { in.QueueTap(p); }, {"Press"}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        f.queue(engine->input(), at);
        Step();
        EXPECT_EQ(PlayedLastFrame(), f.clips);
    }
    // Uses the same camera as the cursor, so the test needs no world coordinates of its own. Only
    // x and y are taken from this point; the hand's local z must be exactly 0.
    const Vec3 expected = camera->ScreenToWorldPoint(Vec3(at, 0.0f));
    EXPECT_NEAR(hand->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(hand->position().y, expected.y, 1e-4f);
    EXPECT_EQ(hand->localPosition().z, 0.0f);
}

}  // namespace
}  // namespace ym
