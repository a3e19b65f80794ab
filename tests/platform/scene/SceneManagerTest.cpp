/*
 * Drives scene loads and unloads through the engine's scene manager and checks which objects
 * survive, in what order events fire and which component hooks run. The fixture registers two
 * small scenes, builds one marked root in each, and logs load and unload events by scene name. A
 * test asks for a load, steps frames until it has happened, then compares the names of the marked
 * objects with a list. Hook calls go to one global list, which tests clear again where earlier
 * entries would blur the part being measured.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

// Has no behaviour of its own: it tags the objects whose names Roots() collects.
class Marker : public Component {};

// Global rather than a member of Witness, so a destroy entry can still be read after the component
// that wrote it is gone.
std::vector<std::string> g_Witnessed;

// Records its creation, start and destruction by its object's name.
class Witness : public Component {
public:
    void OnCreate() override { g_Witnessed.push_back(sceneObject().name() + ":create"); }
    void OnStart() override { g_Witnessed.push_back(sceneObject().name() + ":start"); }
    // The name is recorded before the callback runs, so whatever the callback creates is listed
    // after this entry: host:destroy, then from-destroy:create.
    void OnDestroy() override {
        g_Witnessed.push_back(sceneObject().name() + ":destroy");
        if (onDestroy) onDestroy();
    }
    std::function<void()> onDestroy;
};

class SceneManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Witnessed.clear();
        for (const char* name : {"One", "Two"}) {
            // The builder runs long after this loop, so it copies the pointer, which refers to a
            // string literal and stays valid.
            engine->scenes().RegisterScene(name, [name](Scene&, std::string&) {
                SceneObject::Create(std::string(name) + "-root")->AddComponent<Marker>();
                return true;
            });
        }
        engine->scenes().sceneLoaded.Add(
            [this](Scene& s, LoadSceneMode) { events.push_back("loaded:" + s.name()); });
        engine->scenes().sceneUnloaded.Add([this](Scene& s) { events.push_back("unloaded:" + s.name()); });
    }
    std::vector<std::string> Roots() {
        std::vector<std::string> names;
        for (Marker* m : FindAll<Marker>()) names.push_back(m->sceneObject().name());
        return names;
    }
    std::vector<std::string> events;
};

TEST_F(SceneManagerTest, SingleLoadCompletesInALaterFrameAndReplacesAllButKeptObjects) {
    SceneObject* kept = SceneObject::Create("kept");
    kept->AddComponent<Marker>();
    kept->SetKeepAlive();
    SceneObject::Create("doomed")->AddComponent<Marker>();

    auto op = engine->scenes().LoadSceneAsync("One", LoadSceneMode::Single);
    bool callback = false;
    op->OnCompleted([&](AsyncOperation&) {
        callback = true;
        events.push_back("done");
    });
    // Asking for a load does not perform it, which leaves time to attach the callback above before
    // the next frame.
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(callback);
    // The old scene goes before the new one is announced, and the completion callback comes last,
    // when the new scene is already in place.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded:Untitled", "loaded:One", "done"}));
    EXPECT_EQ(Roots(), (std::vector<std::string>{"kept", "One-root"}));
    EXPECT_EQ(engine->scenes().activeScene().name(), "One");
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheLoadedScenes) {
    engine->scenes().LoadSceneAsync("One", LoadSceneMode::Single);
    Step();
    engine->scenes().LoadSceneAsync("Two", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(Roots(), (std::vector<std::string>{"One-root", "Two-root"}));
    // An additive load does not change the active scene: One stays active after Two arrives.
    EXPECT_EQ(engine->scenes().activeScene().name(), "One");
}

TEST_F(SceneManagerTest, UnknownSceneFailsAndLeavesTheLoadedScenes) {
    engine->scenes().LoadSceneAsync("One", LoadSceneMode::Single);
    Step();
    // A successful Single load would remove One, so the unknown name has to be noticed before
    // anything is unloaded.
    auto op = engine->scenes().LoadSceneAsync("Nowhere", LoadSceneMode::Single);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(Roots(), (std::vector<std::string>{"One-root"}));
}

TEST_F(SceneManagerTest, AFailedBuildRunsNoHookOfTheHalfBuiltSceneAndLeavesItEmpty) {
    // Both components are already attached when the builder returns false, so an empty witness
    // list proves that hooks wait for the builder to succeed.
    engine->scenes().RegisterScene("Broken", [](Scene&, std::string& error) {
        SceneObject* root = SceneObject::Create("half");
        root->AddComponent<Witness>();
        SceneObject::Create("built", root)->AddComponent<Witness>();
        error = "no siding";
        return false;
    });
    const std::size_t liveBefore = Object::LiveCount();
    for (LoadSceneMode mode : {LoadSceneMode::Single, LoadSceneMode::Additive}) {
        auto op = engine->scenes().LoadSceneAsync("Broken", mode);
        StepFrames(2);
        EXPECT_TRUE(op->failed());
        EXPECT_EQ(op->error(), "no siding");
        // The streamed message is evaluated only on failure, when the list has an entry, so
        // front() is not called on an empty list.
        EXPECT_TRUE(g_Witnessed.empty()) << g_Witnessed.front();
        EXPECT_TRUE(FindAll<Witness>(true).empty());
        EXPECT_EQ(Object::LiveCount(), liveBefore);
        const std::vector<Scene*> scenes = engine->scenes().loadedScenes();  // keep-alive last
        // With the keep-alive scene in the last place, size - 2 is the scene just before it: index
        // 1 of three.
        const Scene* broken = scenes[scenes.size() - 2];
        EXPECT_EQ(broken->name(), "Broken") << "left loaded";
        EXPECT_EQ(broken->rootCount(), 0u) << "but empty";
    }
}

TEST_F(SceneManagerTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    auto spawn = [](const char* name) { SceneObject::Create(name)->AddComponent<Witness>(); };
    engine->scenes().LoadSceneAsync("One", LoadSceneMode::Single);
    Step();
    auto* host = SceneObject::Create("host")->AddComponent<Witness>();
    // Runs while One is being taken down, so the new object is born into a scene that is already
    // on its way out.
    host->onDestroy = [&] { spawn("from-destroy"); };
    bool once = false;
    // Covers the later moment, when One's objects have been destroyed and the unload is being
    // announced.
    engine->scenes().sceneUnloaded.Add([&](Scene& s) {
        if (s.name() != "One" || once) return;
        once = true;
        spawn("from-unloaded");
    });
    // Drops what host recorded on creation, leaving the entries that the unload itself causes.
    g_Witnessed.clear();

    engine->scenes().LoadSceneAsync("Two", LoadSceneMode::Single);
    StepFrames(2);
    EXPECT_EQ(Roots(), (std::vector<std::string>{"Two-root"}));
    EXPECT_TRUE(FindAll<Witness>(true).empty());
    // Neither spawned object has a start entry, because each is created and destroyed within the
    // unload.
    EXPECT_EQ(g_Witnessed,
              (std::vector<std::string>{"host:destroy", "from-destroy:create", "from-destroy:destroy",
                                        "from-unloaded:create", "from-unloaded:destroy"}));
}

TEST_F(SceneManagerTest, UnloadAllLeavesNoObjectEvenWhenKeptObjectsMakeNewOnesAsTheyDie) {
    const std::size_t liveBefore = Object::LiveCount();
    SceneObject* kept = SceneObject::Create("kept");
    // A new root lands in the active scene, which must exist while the kept objects die.
    kept->AddComponent<Witness>()->onDestroy = [] { SceneObject::Create("late")->AddComponent<Witness>(); };
    kept->SetKeepAlive();
    SceneObject::Create("plain")->AddComponent<Marker>();
    Step();
    g_Witnessed.clear();

    engine->scenes().UnloadAll();
    // One call must also catch late, which did not exist when it began; plain carries no Witness
    // and so leaves no entry.
    EXPECT_EQ(g_Witnessed, (std::vector<std::string>{"kept:destroy", "late:create", "late:destroy"}));
    for (Scene* scene : engine->scenes().loadedScenes()) EXPECT_EQ(scene->rootCount(), 0u) << scene->name();
    EXPECT_EQ(Object::LiveCount(), liveBefore);
    // There is still an active scene after the unload, and it is empty.
    EXPECT_EQ(engine->scenes().activeScene().rootCount(), 0u);
}

}  // namespace
}  // namespace ym
