/*
 * Checks when an Animation calls the operations named by a clip's events, in what order and with
 * which parameter. Make puts an EventLog and an Animation on one object; a test adds events to a
 * clip, plays it or lets a driver set its time, steps frames of kDt and compares what the log
 * collected with the expected sequence. Handlers that the log does not provide must be registered
 * by name before the event is due. Several tests let a handler change the Animation or its object
 * in the middle of firing, to settle what happens to the events still waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AnimationTestSupport.h"
#include "platform/animation/AnimationState.h"
#include "platform/services/Log.h"

namespace ym {
namespace {

using test::EventLog;
using test::kDt;
using test::RampClip;
using Names = std::vector<std::string>;

// Make fills in both pointers, so a test that uses `object` or `events` has to call it first.
class AnimationEventTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Makes the log's operations, such as "Mark" and "TakeInt", known by name; without it the
        // events would find no receiver.
        test::RegisterEventLog();
    }

    // An object with an EventLog and an Animation holding `clip` under "Clip".
    Animation* Make(std::shared_ptr<const AnimationClip> clip) {
        object = SceneObject::Create("animated");
        events = object->AddComponent<EventLog>();
        Animation* a = object->AddComponent<Animation>();
        a->setPlayAutomatically(false);
        // The state's name is "Clip" whatever the clip itself is called: Play and GetState take
        // "Clip", while warnings show the clip's own name.
        a->AddClip(std::move(clip), "Clip");
        return a;
    }

    // Matches by substring, so one log line can be counted by several different queries.
    int Warnings(const std::string& containing) const {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogSink::Line& l) {
            return l.level == LogSink::Level::Warning && l.text.find(containing) != std::string::npos;
        }));
    }

    SceneObject* object = nullptr;
    EventLog* events = nullptr;
};

// The 24 frames reach 1.5 s, half a second past the end, so an event that fired again after the
// clip stopped would show up in the list.
TEST_F(AnimationEventTest, EachEventFiresOnceInTheFrameThatCrossesIt) {
    auto clip = RampClip(WrapMode::Once);
    clip->AddEvent(0.0f, "Mark", std::string("start"));
    clip->AddEvent(0.25f, "Mark", std::string("quarter"));
    clip->AddEvent(0.3f, "Mark", std::string("between frames"));
    clip->AddEvent(1.0f, "Mark", std::string("end"));
    Animation* a = Make(clip);
    a->Play("Clip");
    StepFrames(24, kDt);

    // An assertion that stops the test, because the lines below index four entries.
    ASSERT_EQ(events->names(), (Names{"start", "quarter", "between frames", "end"}));
    // Frame 1 covers [0, 1/16], frame 4 reaches 0.25 exactly, frame 5 covers (0.25, 0.3125].
    EXPECT_EQ(events->entries[0].frame, 1);
    EXPECT_EQ(events->entries[1].frame, 4);
    EXPECT_EQ(events->entries[2].frame, 5);
    // 16 x 1/16 = 1 s: an event exactly at the end still fires, in the frame that stops the clip.
    EXPECT_EQ(events->entries[3].frame, 16);
    // The clip's values are applied before its events fire: the end event sees the end pose.
    EXPECT_FLOAT_EQ(events->entries[3].x, 1.0f);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationEventTest, ALongFrameFiresEveryEventItCrossesInTimeOrder) {
    auto clip = RampClip(WrapMode::Once);
    // Added out of order on purpose.
    clip->AddEvent(0.5f, "Mark", std::string("c"));
    clip->AddEvent(0.1f, "Mark", std::string("a"));
    clip->AddEvent(0.2f, "Mark", std::string("b"));
    clip->AddEvent(0.9f, "Mark", std::string("d"));
    Animation* a = Make(clip);
    a->GetState("Clip")->setSpeed(10.0f);  // 0.625 s of clip per frame
    a->Play("Clip");
    // Covers 0 to 0.625, which passes 0.1, 0.2 and 0.5 but not 0.9.
    Step(kDt);
    EXPECT_EQ(events->names(), (Names{"a", "b", "c"}));
    // Would reach 1.25; the clip ends at 1, and 0.9 on the way there must not be lost.
    Step(kDt);
    EXPECT_EQ(events->names(), (Names{"a", "b", "c", "d"}));
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationEventTest, EventsFireAcrossALoopWrapInOrder) {
    auto clip = RampClip(WrapMode::Loop);
    clip->AddEvent(0.1f, "Mark", std::string("early"));
    clip->AddEvent(0.95f, "Mark", std::string("late"));
    Animation* a = Make(clip);
    a->GetState("Clip")->setSpeed(5.0f);  // 0.3125 per frame: frame 4 runs from 0.9375 to 1.25
    a->Play("Clip");
    // Ends at 0.9375, just short of "late" at 0.95.
    StepFrames(3, kDt);
    EXPECT_EQ(events->names(), (Names{"early"}));
    Step(kDt);
    // Frame 4 passes 0.95 and then 1.1, which is 0.1 of the second cycle. Sorting the crossed
    // events by clip time alone would wrongly put "early" before "late".
    EXPECT_EQ(events->names(), (Names{"early", "late", "early"}));
    StepFrames(4, kDt);  // up to 2.5: one more "late" (1.95) and "early" (2.1)
    EXPECT_EQ(events->names(), (Names{"early", "late", "early", "late", "early"}));
}

TEST_F(AnimationEventTest, EventsAtTheStartAndEndOfALoopFireOncePerCycle) {
    auto clip = RampClip(WrapMode::Loop);
    clip->AddEvent(0.0f, "Mark", std::string("begin"));
    clip->AddEvent(1.0f, "Mark", std::string("finish"));
    Animation* a = Make(clip);
    a->Play("Clip");
    StepFrames(32, kDt);  // exactly two cycles
    // At 1.0 the old cycle's "finish" comes before the new cycle's "begin". Time 2.0 ends the
    // second cycle and already opens the third, hence the fifth entry.
    EXPECT_EQ(events->names(), (Names{"begin", "finish", "begin", "finish", "begin"}));
}

TEST_F(AnimationEventTest, PingPongMeetsEventsBothWaysAndTheTurningPointsOnce) {
    auto clip = RampClip(WrapMode::PingPong);
    clip->AddEvent(0.0f, "Mark", std::string("zero"));
    clip->AddEvent(0.25f, "Mark", std::string("quarter"));
    clip->AddEvent(1.0f, "Mark", std::string("one"));
    Animation* a = Make(clip);
    a->Play("Clip");
    StepFrames(36, kDt);  // up to 2.25
    // The events fall at 0, 0.25, 1, 1.75 (0.25 on the way back), 2 and 2.25. The turning points
    // at 1 and 2 belong to both directions but count once.
    EXPECT_EQ(events->names(), (Names{"zero", "quarter", "one", "quarter", "zero", "quarter"}));
}

// All four events share time 0, so the expected list also fixes that equal times fire in the order
// of adding.
TEST_F(AnimationEventTest, ParametersReachTheOperation) {
    auto clip = std::make_shared<AnimationClip>("Params");
    clip->AddEvent(0.0f, "TakeInt", 7);
    clip->AddEvent(0.0f, "TakeFloat", 2.5f);
    clip->AddEvent(0.0f, "OnUnlockEvent");
    clip->AddEvent(0.0f, "Mark");  // no parameter: the operation gets an empty text
    Animation* a = Make(clip);
    a->Play("Clip");
    Step(kDt);
    EXPECT_EQ(events->names(), (Names{"int 7", "float 2.500000", "unlock", ""}));
}

// Receivers by dynamic type: a base class, a class derived from it, and an unrelated one.
class Lock : public Component {
public:
    // Virtual, so that a call through the registered Lock pointer to member runs GoldLock's
    // override.
    virtual void OnUnlockEvent() { calls.push_back("lock"); }
    // One list for all receivers, to show their order relative to each other. It outlives a test,
    // so a test has to clear it before use.
    static std::vector<std::string> calls;
};
std::vector<std::string> Lock::calls;
class GoldLock : public Lock {
public:
    void OnUnlockEvent() override { calls.push_back("gold"); }
};
// Has an operation of the same name but no relation to Lock; its entry would appear if the name
// alone were enough.
class Bystander : public Component {
public:
    void OnUnlockEvent() { Lock::calls.push_back("bystander"); }
};

TEST_F(AnimationEventTest, EveryComponentOfARegisteredTypeGetsTheCallInComponentOrder) {
    // Adds Lock as a receiver beside EventLog, which answers to the same name: both get the call
    // below. GoldLock needs no registration of its own because it is a Lock.
    AnimationEvents::Register<Lock>("OnUnlockEvent", &Lock::OnUnlockEvent);
    Lock::calls.clear();
    auto clip = std::make_shared<AnimationClip>("Unlock");
    clip->AddEvent(0.0f, "OnUnlockEvent");
    SceneObject* o = SceneObject::Create("lock");
    o->AddComponent<GoldLock>();
    o->AddComponent<Bystander>();  // not registered: C++ cannot find its operation by name
    o->AddComponent<Lock>();
    auto* log = o->AddComponent<EventLog>();
    Animation* a = o->AddComponent<Animation>();
    a->AddClip(clip, "Unlock");
    a->Play("Unlock");
    Step(kDt);
    // Component order: GoldLock was added before Lock.
    EXPECT_EQ(Lock::calls, (Names{"gold", "lock"}));
    EXPECT_EQ(log->names(), (Names{"unlock"}));
}

TEST_F(AnimationEventTest, AnEventWithoutReceiverWarnsOncePerClipAndName) {
    auto clip = RampClip(WrapMode::Loop, 0.5f, "Blink");
    clip->AddEvent(0.25f, "NobodyHasThis");
    clip->AddEvent(0.3f, "NobodyHasThis");
    Animation* a = Make(clip);
    a->Play("Clip");
    // 32 frames are 2 s, four cycles of 0.5 s with two events each: eight calls without a
    // receiver, yet one warning, since clip and event name are the same each time.
    StepFrames(32, kDt);  // four cycles
    EXPECT_EQ(Warnings("NobodyHasThis"), 1);
    // The same log line as above, seen by the clip's own name rather than "Clip".
    EXPECT_EQ(Warnings("Blink"), 1);
}

TEST_F(AnimationEventTest, TheWarningOfAnEventWithoutReceiverIsOneLine) {
    // A clip file's name and event names may hold any text, line breaks too.
    auto clip = RampClip(WrapMode::Once, 0.5f, "Two\nLines");
    clip->AddEvent(0.25f, "Nobody\rHas\nThis");
    Animation* a = Make(clip);
    a->Play("Clip");
    // 0.75 s, past both the event at 0.25 and the clip's end at 0.5.
    StepFrames(12, kDt);
    ASSERT_EQ(Warnings("found no receiver"), 1);
    // In the raw string, \r and \n are a backslash and a letter, so the log must hold the breaks
    // in escaped form.
    EXPECT_EQ(Warnings(R"(animation event "Nobody\rHas\nThis" of clip "Two\nLines")"), 1);
}

// Plays another clip of its Animation from inside an event.
class Switcher : public Component {
public:
    // Runs while the current clip's events are being fired, so Play is entered from within the
    // Animation's own update.
    void Switch(const std::string& to) { GetComponent<Animation>()->Play(to); }
};

TEST_F(AnimationEventTest, AHandlerThatPlaysAnotherClipEndsTheRestOfThisClipsEvents) {
    AnimationEvents::Register<Switcher>("Switch", &Switcher::Switch);
    auto first = std::make_shared<AnimationClip>("First");
    first->AddEvent(0.0f, "Switch", std::string("Second"));
    first->AddEvent(0.0f, "Mark", std::string("never"));
    auto second = RampClip(WrapMode::Once, 1.0f, "Second");
    second->AddEvent(0.0f, "Mark", std::string("second starts"));
    Animation* a = Make(first);
    // Has to sit on the animated object, since Switch looks for the Animation there.
    object->AddComponent<Switcher>();
    a->AddClip(second, "Second");
    a->Play("Clip");
    Step(kDt);
    // Second is already playing but its event at 0 has not fired: a clip started by a handler
    // begins with the next frame.
    EXPECT_TRUE(events->names().empty());
    EXPECT_TRUE(a->IsPlaying("Second"));
    Step(kDt);
    EXPECT_EQ(events->names(), (Names{"second starts"}));
}

// Removes a clip, or switches its object off, from inside an event.
class Meddler : public Component {
public:
    void RemoveClip(const std::string& name) { GetComponent<Animation>()->RemoveClip(name); }
    // Switches off the whole object, the Animation included, while its events are being fired.
    void SwitchOff() { sceneObject().SetActive(false); }
};

TEST_F(AnimationEventTest, AHandlerThatRemovesThePlayingClipEndsTheFrameSafely) {
    AnimationEvents::Register<Meddler>("RemoveClip", &Meddler::RemoveClip);
    // Only the Animation holds the clip, so removing the state frees it while its events are fired.
    Animation* a = nullptr;
    {
        auto clip = std::make_shared<AnimationClip>("Doomed");
        clip->AddEvent(0.0f, "RemoveClip", std::string("Clip"));
        clip->AddEvent(0.0f, "Mark", std::string("after removal"));
        // Moving hands over the last local reference; a copy kept here would hold the clip alive
        // and the test would miss the case it is about.
        a = Make(std::move(clip));
    }
    object->AddComponent<Meddler>();
    a->Play("Clip");
    Step(kDt);
    EXPECT_FALSE(a->HasClip("Clip"));
    EXPECT_TRUE(events->names().empty());
    // Further frames have to run with the state gone.
    StepFrames(2, kDt);
}

TEST_F(AnimationEventTest, AHandlerThatSwitchesTheObjectOffEndsItsEvents) {
    AnimationEvents::Register<Meddler>("SwitchOff", &Meddler::SwitchOff);
    auto clip = RampClip(WrapMode::Once);
    clip->AddEvent(0.5f, "SwitchOff");
    clip->AddEvent(0.5f, "Mark", std::string("too late"));
    Animation* a = Make(clip);
    object->AddComponent<Meddler>();
    a->Play("Clip");
    // 8 x 1/16 = 0.5 s, where both events lie. SwitchOff was added first, so "Mark" is the one
    // that is dropped.
    StepFrames(8, kDt);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(events->names().empty());
    StepFrames(4, kDt);  // not advanced while off
    // Four more advanced frames would give 0.75. The time is also not rewound, as Stop would do.
    EXPECT_FLOAT_EQ(a->GetState("Clip")->time(), 0.5f);
}

TEST_F(AnimationEventTest, RestartingFiresTheEventsAgainButNotTwiceInOnePass) {
    auto clip = RampClip(WrapMode::Once);
    clip->AddEvent(0.0f, "Mark", std::string("start"));
    clip->AddEvent(0.5f, "Mark", std::string("half"));
    Animation* a = Make(clip);
    a->Play("Clip");
    // 0.625 s, just past "half", so the clip is still running when Play is called again.
    StepFrames(10, kDt);
    a->Play("Clip");
    StepFrames(10, kDt);
    EXPECT_EQ(events->names(), (Names{"start", "half", "start", "half"}));
}

// Drives a state from outside by normalised time, wrapping to 0 itself as real-time playback does.
class OutsideDriver : public Component {
public:
    // Each update moves one step of 0.125 on and hands the state its new time. The samples are 0,
    // 0.125 up to 0.875; the ninth update reaches 1, where a looping state goes back to 0 and any
    // other is switched off and let go, so 1 itself is never sampled.
    void OnUpdate() override {
        if (!state) return;
        normalized += 0.125f;
        if (normalized >= 1.0f) {
            if (state->wrapMode() != WrapMode::Loop) {
                state->setEnabled(false);
                state = nullptr;
                return;
            }
            normalized = 0.0f;
        }
        state->setWeight(1.0f);
        state->setNormalizedTime(normalized);
        state->setEnabled(true);
    }
    // Null leaves the driver idle.
    AnimationState* state = nullptr;
    // One step below 0, so that the first update samples 0 exactly.
    float normalized = -0.125f;
};

TEST_F(AnimationEventTest, AStateDrivenFromOutsideFiresTheEventsCrossedBetweenFrames) {
    auto clip = RampClip(WrapMode::Once);
    clip->AddEvent(0.0f, "Mark", std::string("start"));
    clip->AddEvent(0.3f, "Mark", std::string("show"));
    // Lies exactly on the last sample before the driver lets go, so it must fire there or not at
    // all.
    clip->AddEvent(0.875f, "Mark", std::string("last"));
    Animation* a = Make(clip);
    auto* driver = object->AddComponent<OutsideDriver>();
    driver->state = a->GetState("Clip");
    // Updates 1 to 8 sample, the ninth disables the state, and the last three find no state.
    StepFrames(12, kDt);
    EXPECT_EQ(events->names(), (Names{"start", "show", "last"}));
    EXPECT_EQ(events->entries[1].frame, 4);  // normalised 0.375 is the first sample past 0.3
    EXPECT_FLOAT_EQ(events->entries[1].x, 0.375f);
}

TEST_F(AnimationEventTest, AStateDrivenFromOutsideInLoopModeFiresAcrossItsOwnWrap) {
    auto clip = RampClip(WrapMode::Loop);
    // Added before "start" though later in time; the firing order must not depend on that.
    clip->AddEvent(0.95f, "Mark", std::string("late"));
    clip->AddEvent(0.0f, "Mark", std::string("start"));
    Animation* a = Make(clip);
    auto* driver = object->AddComponent<OutsideDriver>();
    driver->state = a->GetState("Clip");
    // Samples 0, 0.125 ... 0.875, then 0 again: the wrap from 0.875 to 0 passes 0.95 and 1 (= 0).
    StepFrames(9, kDt);
    // The time falling from 0.875 to 0 has to be read as one wrap forwards, not as a jump back, or
    // "late" would be missed.
    EXPECT_EQ(events->names(), (Names{"start", "late", "start"}));
}

}  // namespace
}  // namespace ym
