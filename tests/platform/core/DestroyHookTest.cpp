/*
 * Checks that objects which an OnDestroy hook places under its dying parent are destroyed with it
 * and leave nothing behind in the engine. The hook cases run twice, once with the parent destroyed
 * directly and once with its scene unloaded. Leftovers are looked for by component search, running
 * routines and live object count, and two further frames show that no hook is called again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

// Global because the objects that write to it are gone when the test reads it; SetUp clears it
// before each test.
std::vector<std::string> g_Calls;

// Made by a dying object's hook: records its hooks and owns a routine, so that it sits in every list
// the engine keeps (index, update lists, routine owners).
class Offspring : public Component {
public:
    void OnCreate() override {
        Log("create");
        StartRoutine(Forever());
    }
    void OnUpdate() override { Log("update"); }
    void OnDestroy() override { Log("destroy"); }

private:
    Routine Forever() {
        // Does not end by itself, so a running count of 0 proves that the engine dropped it with
        // its owner.
        for (;;) co_await NextFrame();
    }
    void Log(const char* hook) { g_Calls.push_back(sceneObject().name() + ":" + hook); }
};

// Runs the given action on its own object when it is destroyed.
class DyingHook : public Component {
public:
    void OnDestroy() override {
        // The action is assigned after AddComponent, so a hook may exist without one.
        if (action) action(sceneObject());
    }
    std::function<void(SceneObject&)> action;
};

struct HookCase {
    const char* name;
    std::function<void(SceneObject& dying)> action;
};

const HookCase kHookCases[] = {
    {"CreatesAChild",
     [](SceneObject& dying) { SceneObject::Create("offspring", &dying)->AddComponent<Offspring>(); }},
    {"CreatesAGrandchild",
     [](SceneObject& dying) {
         // The test creates kid under the dying object beforehand.
         SceneObject::Create("offspring", dying.FindChild("kid"))->AddComponent<Offspring>();
     }},
    {"MovesALiveObjectUnderItself",
     [](SceneObject& dying) { FindFirst<Offspring>()->sceneObject().SetParent(&dying); }},
    {"MakesAChildWhoseHookMakesAnother",
     [](SceneObject& dying) {
         // Both generations are named offspring, so the last recorded call reads the same
         // whichever of them dies last.
         SceneObject* child = SceneObject::Create("offspring", &dying);
         child->AddComponent<Offspring>();
         child->AddComponent<DyingHook>()->action = [](SceneObject& o) {
             SceneObject::Create("offspring", &o)->AddComponent<Offspring>();
         };
     }},
};

enum class Death { Destroyed, SceneUnloaded };

class DestroyHookTest : public test::EngineTest,
                        public ::testing::WithParamInterface<std::tuple<HookCase, Death>> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Calls.clear();
        // An empty scene to load in Single mode, which unloads the scene that holds the dying
        // object.
        engine->scenes().RegisterScene("Empty", [](Scene&, std::string&) { return true; });
    }
};

TEST_P(DestroyHookTest, WhatTheHookPutsUnderTheDyingObjectDiesWithItAndIsForgotten) {
    const auto& [hook, death] = GetParam();
    const std::size_t liveBefore = Object::LiveCount();
    SceneObject* dying = SceneObject::Create("dying");
    SceneObject::Create("kid", dying);
    dying->AddComponent<DyingHook>()->action = hook.action;
    // The hook of this case looks for an existing Offspring, so the name here has to match the one
    // in the table.
    if (std::string(hook.name) == "MovesALiveObjectUnderItself") {
        // Kept alive, so that a scene unload does not take it before the hook moves it.
        SceneObject* bystander = SceneObject::Create("offspring");
        bystander->AddComponent<Offspring>();
        bystander->SetKeepAlive();
    }
    Step();
    g_Calls.clear();

    if (death == Death::Destroyed) {
        Destroy(dying);
    } else {
        // Only asks for the load; the Step below carries it out.
        engine->scenes().LoadSceneAsync("Empty", LoadSceneMode::Single);
    }
    Step();

    EXPECT_TRUE(FindAll<Offspring>(true).empty());
    EXPECT_EQ(engine->routines().runningCount(), 0u);
    EXPECT_EQ(Object::LiveCount(), liveBefore);
    ASSERT_FALSE(g_Calls.empty());
    EXPECT_EQ(g_Calls.back(), "offspring:destroy");
    // Nothing forgotten is visited again.
    g_Calls.clear();
    StepFrames(2);
    EXPECT_TRUE(g_Calls.empty());
}

// Four hooks times two deaths give eight tests, with names such as CreatesAChild_Destroyed; gtest
// requires them to be unique.
INSTANTIATE_TEST_SUITE_P(Hooks, DestroyHookTest,
                         ::testing::Combine(::testing::ValuesIn(kHookCases),
                                            ::testing::Values(Death::Destroyed, Death::SceneUnloaded)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) == Death::Destroyed ? "_Destroyed"
                                                                              : "_SceneUnloaded");
                         });

}  // namespace
}  // namespace ym
