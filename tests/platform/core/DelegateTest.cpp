/*
 * Pins down what a Delegate does when its subscribers change while it is being invoked, and when
 * the owner of a subscribed member function is destroyed. Handlers write to a log, and the tests
 * compare that log with the expected calls in order. The first half needs no engine and runs a
 * table of changes, each made from inside a handler. The second half uses components, whose
 * destruction is carried out by stepping the engine.
 */
#include "platform/core/Delegate.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

using Log = std::vector<std::string>;

// Three free handlers "a", "b", "c" that write their names; the first time "b" runs, it runs the case's
// change to the delegate.
struct Handlers {
    Delegate<> event;
    std::map<std::string, uint32_t> tokens;
    Log log;
    bool changed = false;
    std::function<void(Handlers&)> change;

    // The handler keeps a pointer to this Handlers, so the object must stay where it is after
    // subscribing. The token is stored under the name for the changes to remove by.
    void Subscribe(const std::string& name) {
        tokens[name] = event.Add([this, name] {
            log.push_back(name);
            // Without the flag a change that invokes again would reach b again and recurse without
            // end.
            if (name == "b" && !changed) {
                changed = true;
                change(*this);
            }
        });
    }
    Log Invoke() {
        // Changes that invoke call event.Invoke() directly, since clearing here would lose the
        // calls logged so far.
        log.clear();
        event.Invoke();
        return log;
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(Handlers&)> change;
    Log first;   // the invocation during which the change is made
    Log second;  // the next one
};

// A removed handler that has not been reached yet is skipped at once, while an added one waits for
// a later invocation: removing c gives a, b, but adding d still gives a, b, c.
const ChangeCase kChanges[] = {
    {"AddsOne", [](Handlers& h) { h.Subscribe("d"); }, {"a", "b", "c"}, {"a", "b", "c", "d"}},
    {"RemovesALaterOne", [](Handlers& h) { h.event.Remove(h.tokens["c"]); }, {"a", "b"}, {"a", "b"}},
    {"RemovesItself", [](Handlers& h) { h.event.Remove(h.tokens["b"]); }, {"a", "b", "c"}, {"a", "c"}},
    {"RemovesAnEarlierOne", [](Handlers& h) { h.event.Remove(h.tokens["a"]); }, {"a", "b", "c"}, {"b", "c"}},
    {"AddsOneAndRemovesIt",
     [](Handlers& h) {
         h.Subscribe("d");
         h.event.Remove(h.tokens["d"]);
     },
     {"a", "b", "c"},
     {"a", "b", "c"}},
    {"Clears", [](Handlers& h) { h.event.Clear(); }, {"a", "b"}, {}},
    {"InvokesAgain", [](Handlers& h) { h.event.Invoke(); }, {"a", "b", "a", "b", "c", "c"}, {"a", "b", "c"}},
    {"AddsOneInANestedInvoke",
     [](Handlers& h) {
         // Invoked inside b, this logs a, b, c between the outer a, b and the outer c. So does the
         // call after d is added, without d, because the outer invocation is still running.
         h.event.Invoke();
         h.Subscribe("d");
         h.event.Invoke();
     },
     {"a", "b", "a", "b", "c", "a", "b", "c", "c"},
     {"a", "b", "c", "d"}},
};

class DelegateChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DelegateChangeTest, ChangesMadeWhileInvokingTakeEffectAsTheHeaderSays) {
    Handlers h;
    h.change = GetParam().change;
    for (const char* name : {"a", "b", "c"}) h.Subscribe(name);
    EXPECT_EQ(h.Invoke(), GetParam().first);
    EXPECT_EQ(h.Invoke(), GetParam().second);
    EXPECT_EQ(h.event.size(), GetParam().second.size());
    EXPECT_EQ(h.event.HasSubscribers(), !GetParam().second.empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, DelegateChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& p) { return std::string(p.param.name); });

// Subscribes its member operations, as the game's handlers do.
class Listener : public Component {
public:
    void OnStop(int car) { log->push_back(sceneObject().name() + " stop " + std::to_string(car)); }
    void OnMove(int car) { log->push_back(sceneObject().name() + " move " + std::to_string(car)); }
    // Has to be set before an event reaches the handlers, which use it unchecked; Make() does so.
    Log* log = nullptr;
};

class DelegateOwnerTest : public test::EngineTest {
protected:
    Listener* Make(const std::string& name) {
        auto* l = SceneObject::Create(name)->AddComponent<Listener>();
        l->log = &log;
        return l;
    }
    Log Invoke(int car) {
        log.clear();
        event.Invoke(car);
        return log;
    }
    Delegate<int> event;
    Log log;
};

TEST_F(DelegateOwnerTest, AMemberHandlerLapsesWithItsOwnerAndIsNamedByOwnerAndOperation) {
    Listener* first = Make("first");
    Listener* second = Make("second");
    event.Add<&Listener::OnStop>(first);
    event.Add<&Listener::OnMove>(first);
    event.Add<&Listener::OnStop>(second);
    EXPECT_EQ(Invoke(1), (Log{"first stop 1", "first move 1", "second stop 1"}));

    // One operation of one owner goes; the other operation and the other owner stay.
    event.Remove<&Listener::OnStop>(first);
    EXPECT_FALSE(event.Contains<&Listener::OnStop>(first));
    EXPECT_TRUE(event.Contains<&Listener::OnMove>(first));
    EXPECT_EQ(Invoke(2), (Log{"first move 2", "second stop 2"}));

    // Asked for, a destruction waits for the end of the frame; done, the owner's handlers lapse.
    Destroy(&first->sceneObject());
    EXPECT_EQ(Invoke(3), (Log{"first move 3", "second stop 3"}));
    Step();
    EXPECT_EQ(Invoke(4), (Log{"second stop 4"}));
    EXPECT_EQ(event.size(), 1u);

    // A destroyed owner's slot taken by a new object does not revive the handler.
    Listener* third = Make("third");
    EXPECT_EQ(Invoke(5), (Log{"second stop 5"}));
    event.Add<&Listener::OnMove>(third);
    // This time only the component goes; its object stays, and the handler lapses all the same.
    Destroy(second);
    Step();
    EXPECT_EQ(Invoke(6), (Log{"third move 6"}));
    EXPECT_TRUE(event.HasSubscribers());
}

TEST_F(DelegateOwnerTest,
       AHandlerWhoseOwnerDiesDuringTheInvocationOfAnotherStillHearsItUntilTheEndOfTheFrame) {
    Listener* victim = Make("victim");
    // A plain callable has no owner to lapse with, so it is removed by token. Left in, it would be
    // called again with a victim that is gone.
    const uint32_t killer = event.Add([victim](int) { Destroy(victim); });
    event.Add<&Listener::OnStop>(victim);
    EXPECT_EQ(Invoke(1), (Log{"victim stop 1"}));
    event.Remove(killer);
    Step();
    EXPECT_EQ(Invoke(2), Log{});
    EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
}  // namespace ym
