/*
 * Pins down when component hooks run and in which order, for objects made directly, built from a
 * template, kept inactive or created during an update. Recorder components append "name:hook"
 * lines to the shared g_Calls, which the fixture clears before each test, and most tests compare
 * that list after stepping frames. Other tests cover lookup by type, deferred destruction and the
 * order of children. The hardest cases are creation hooks that destroy, spawn or activate other
 * objects while a creation pass is still under way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Prefab.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

std::vector<std::string> g_Calls;

// Records every hook it gets, tagged with its object's name.
class Recorder : public Component {
public:
    void OnCreate() override { Log("create"); }
    void OnStart() override { Log("start"); }
    void OnUpdate() override { Log("update"); }
    void OnLateUpdate() override { Log("late"); }
    void OnDestroy() override { Log("destroy"); }

private:
    void Log(const char* hook) { g_Calls.push_back(sceneObject().name() + ":" + hook); }
};

// Counts what it can see of its siblings at creation.
class SiblingCounter : public Component {
public:
    // Called without an argument, FindAll leaves out inactive objects, so this counts the active
    // Recorders only.
    void OnCreate() override { seen = static_cast<int>(FindAll<Recorder>().size()); }
    // Stays -1 until the hook has run, which tells "not created yet" apart from "saw none".
    int seen = -1;
};

class Plain : public Component {};
// Adds nothing of its own; it is there so that a search for Recorder has a subclass to find.
class Derived : public Recorder {};

class LifecycleTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Calls.clear();
    }
};

TEST_F(LifecycleTest, RuntimeObjectIsCreatedAtOnceAndStartsAndUpdatesNextFrame) {
    SceneObject* a = SceneObject::Create("a");
    a->AddComponent<Recorder>();
    // The creation hook has run by the time AddComponent returns, without a frame. Start, update
    // and late update then follow in that order within a single Step.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a:create"}));
    Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a:create", "a:start", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, TemplateComponentsAreCreatedAfterTheWholeTreeExists) {
    auto prefab = MakePrefab("pair", [](SceneObject* parent) {
        SceneObject* root = SceneObject::Create("root", parent);
        // Added before the child exists. Run at once, the hook would count 0 Recorders; the
        // expected 1 shows that it was held back until the builder had returned the whole tree.
        root->AddComponent<SiblingCounter>();
        SceneObject::Create("child", root)->AddComponent<Recorder>();
        return root;
    });
    SceneObject* root = Instantiate(prefab);
    EXPECT_EQ(root->GetComponent<SiblingCounter>()->seen, 1);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsInTheNextFrame) {
    class Spawner : public Component {
    public:
        void OnUpdate() override {
            if (!done) SceneObject::Create("late-born")->AddComponent<Recorder>();
            // Limits the spawning to one object, so that the second frame logs only the hooks of
            // the first one.
            done = true;
        }
        bool done = false;
    };
    SceneObject::Create("spawner")->AddComponent<Spawner>();
    Step();  // spawner starts; its first update spawns
    // Only the creation hook runs in the spawning frame. Even the late update, which comes after
    // the spawner's update in that frame, is not given to the new object.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"late-born:create"}));
    Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"late-born:create", "late-born:start", "late-born:update",
                                                 "late-born:late"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
    auto prefab = MakePrefab("hidden", [](SceneObject* parent) {
        SceneObject* o = SceneObject::Create("hidden", parent);
        o->AddComponent<Recorder>();
        // Comes after the Recorder was added and still prevents its creation hook, because a
        // template's hooks wait for the whole tree and the object is inactive by then.
        o->SetActive(false);
        return o;
    });
    SceneObject* o = Instantiate(prefab);
    // Two full frames, so that a start or update wrongly given to an inactive object would show up
    // in the log.
    StepFrames(2);
    EXPECT_TRUE(g_Calls.empty());
    o->SetActive(true);
    // Activation runs the creation hook before SetActive returns; the remaining hooks wait for the
    // next frame.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"hidden:create"}));
    Step();
    EXPECT_EQ(g_Calls.back(), "hidden:late");
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsReadEmptyAfter) {
    class Killer : public Component {
    public:
        void OnUpdate() override {
            // A Ref reads false once its object is gone, so later frames would skip this without
            // touching a dead object.
            if (victim) {
                Destroy(victim.get());
                // Read right after the request, this shows that Destroy only marks: the object is
                // still there for the rest of the frame.
                stillThereAfterRequest = static_cast<bool>(victim);
            }
        }
        Ref<SceneObject> victim;
        bool stillThereAfterRequest = false;
    };
    SceneObject* victim = SceneObject::Create("victim");
    victim->AddComponent<Recorder>();
    SceneObject* child = SceneObject::Create("child", victim);
    // The child has no component that could report its end, so a Ref is the way to see that it
    // died.
    Ref<SceneObject> childRef(child);
    auto* killer = SceneObject::Create("killer")->AddComponent<Killer>();
    killer->victim = victim;
    Ref<SceneObject> victimRef(victim);

    Step();
    EXPECT_TRUE(killer->stillThereAfterRequest);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef) << "children die with their parent";
    // The victim got its update in the frame it was asked to die (it updated before the killer), then
    // its destruction hook at the end of the frame.
    EXPECT_EQ(g_Calls.back(), "victim:destroy");
}

TEST_F(LifecycleTest, ObjectMarkedForDestructionGetsNoMoreCallbacks) {
    SceneObject* o = SceneObject::Create("doomed");
    o->AddComponent<Recorder>();
    // Lets the object start first. The missing update and late update further down are then due to
    // the mark, not to an object that never got going.
    Step();
    g_Calls.clear();
    Destroy(o);
    Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"doomed:destroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    SceneObject* o = SceneObject::Create("o");
    auto* r = o->AddComponent<Recorder>();
    o->AddComponent<Plain>();
    // Taken before the request, because `r` itself must not be used once the step has removed the
    // component.
    Ref<Recorder> ref(r);
    Destroy(r);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->componentCount(), 1u);
    EXPECT_NE(o->GetComponent<Plain>(), nullptr);
}

TEST_F(LifecycleTest, LookupsAreInCreationOrderAndFindDerivedTypes) {
    SceneObject* a = SceneObject::Create("a");
    a->AddComponent<Recorder>();
    SceneObject* b = SceneObject::Create("b");
    b->AddComponent<Derived>();
    SceneObject* c = SceneObject::Create("c");
    c->AddComponent<Recorder>();
    // Its creation hook has already run, so `c` is a created but inactive object. The plain lookup
    // leaves it out, and passing true brings it back in its place by creation order.
    c->SetActive(false);

    std::vector<std::string> names;
    for (Recorder* r : FindAll<Recorder>()) names.push_back(r->sceneObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

    names.clear();
    for (Recorder* r : FindAll<Recorder>(true)) names.push_back(r->sceneObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));

    EXPECT_EQ(FindFirst<Derived>()->sceneObject().name(), "b");
    EXPECT_EQ(FindFirst<Plain>(), nullptr);
}

TEST_F(LifecycleTest, DestroyedComponentsLeaveTheIndex) {
    SceneObject* a = SceneObject::Create("a");
    a->AddComponent<Recorder>();
    Destroy(a);
    EXPECT_EQ(FindAll<Recorder>().size(), 1u) << "still found until the end of the frame";
    Step();
    EXPECT_TRUE(FindAll<Recorder>().empty());
}

// At creation, destroys the next component of its object.
class DestroysItsNeighbour : public Component {
public:
    // Index 1 is the component added second, so this one has to be added first to its object and
    // be followed by another.
    void OnCreate() override { Destroy(sceneObject().GetComponentAt(1)); }
};

TEST_F(LifecycleTest, AComponentDestroyedByAnEarlierCreationHookIsNeverCreated) {
    struct Case {
        const char* name;
        // Builds "pair" with DestroysItsNeighbour first and a Recorder second, and has them created.
        std::function<void()> create;
    };
    auto build = [](SceneObject* parent) {
        SceneObject* o = SceneObject::Create("pair", parent);
        o->AddComponent<DestroysItsNeighbour>();
        o->AddComponent<Recorder>();
        return o;
    };
    const Case cases[] = {
        {"spawned from a template", [&] { Instantiate(MakePrefab("pair", build)); }},
        {"activated",
         [&] {
             SceneObject* hidden = SceneObject::Create("hidden");
             // Must come before build. Under an active parent each hook would run inside its own
             // AddComponent, and the neighbour would not exist yet when index 1 was asked for.
             hidden->SetActive(false);
             build(hidden);
             hidden->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Calls.clear();
        c.create();
        // Carries out the destruction. An empty log afterwards means that the Recorder got no
        // destruction hook either, as it had never been created.
        Step();
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(g_Calls.empty()) << g_Calls.front();
    }
}

// At creation, spawns a template and switches an object on: both come back into the creation paths
// while those are still working through the outer batch or activation.
class Nester : public Component {
public:
    void OnCreate() override {
        g_Calls.push_back(sceneObject().name() + ":create");
        if (!nest) return;
        Instantiate(MakePrefab("inner", [](SceneObject* parent) {
            SceneObject* o = SceneObject::Create("spawned", parent);
            o->AddComponent<Recorder>();
            SceneObject::Create("spawned-child", o)->AddComponent<Recorder>();
            return o;
        }));
        SceneObject* hidden = SceneObject::Create("hidden");
        // Switched off while its children are added, so that both are created together by the
        // activation below and not one by one.
        hidden->SetActive(false);
        SceneObject::Create("switched-on", hidden)->AddComponent<Recorder>();
        SceneObject::Create("switched-on-too", hidden)->AddComponent<Recorder>();
        hidden->SetActive(true);
    }
    // Static because the hook may run inside AddComponent, before a caller could set a field on
    // the new instance.
    static inline bool nest = false;
};

TEST_F(LifecycleTest, CreationHooksMayEnterTheCreationPathsAgain) {
    auto outer = [](SceneObject* parent) {
        SceneObject* o = SceneObject::Create("first", parent);
        Nester::nest = true;
        o->AddComponent<Nester>();
        SceneObject::Create("second", o)->AddComponent<Recorder>();
        SceneObject::Create("third", o)->AddComponent<Recorder>();
        return o;
    };
    // The hook of "first" runs its nested spawn and activation to their end before it returns.
    // Their four objects therefore come between "first" and "second", and the outer pass then goes
    // on with nothing lost or repeated.
    const std::vector<std::string> expected{
        "first:create",           "spawned:create", "spawned-child:create", "switched-on:create",
        "switched-on-too:create", "second:create",  "third:create"};
    // Through a template's batch, then through an activation.
    Instantiate(MakePrefab("outer", outer));
    EXPECT_EQ(g_Calls, expected);
    g_Calls.clear();
    SceneObject* off = SceneObject::Create("off");
    off->SetActive(false);
    // Every BeginBatch needs its EndBatch. Ending this one creates nothing, as the tree hangs
    // under an inactive object; the hooks wait for SetActive(true).
    engine->lifecycle().BeginBatch();
    outer(off);
    engine->lifecycle().EndBatch();
    EXPECT_TRUE(g_Calls.empty());
    off->SetActive(true);
    EXPECT_EQ(g_Calls, expected);
    // The flag outlives the test, so it is put back for whatever runs later in the same process.
    Nester::nest = false;
}

TEST_F(LifecycleTest, ChildrenByIndexAndNameAndSiblingOrder) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* x = SceneObject::Create("x", root);
    SceneObject* y = SceneObject::Create("y", root);
    SceneObject::Create("deep", y);
    EXPECT_EQ(root->GetChild(0), x);
    // The path is followed level by level, with a slash between names.
    EXPECT_EQ(root->FindChild("y/deep")->parent(), y);
    // An index past the last child gives null instead of failing.
    EXPECT_EQ(root->GetChild(5), nullptr);
    // The order goes from x, y to y, x, which moves x from index 0 to 1.
    x->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(1), x);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace ym
