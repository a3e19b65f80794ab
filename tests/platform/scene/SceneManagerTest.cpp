#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneManager.h"

namespace ym {
namespace {

class Marker : public Component {};

class SceneManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"One", "Two"}) {
            engine->scenes().RegisterScene(name, [name](Scene&, std::string&) {
                SceneObject::Create(std::string(name) + "-root")->AddComponent<Marker>();
                return true;
            });
        }
        engine->scenes().sceneLoaded.Add([this](Scene& s, LoadSceneMode) { events.push_back("loaded:" + s.name()); });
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
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(callback);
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
    EXPECT_EQ(engine->scenes().activeScene().name(), "One");
}

TEST_F(SceneManagerTest, UnknownSceneFailsAndLeavesTheLoadedScenes) {
    engine->scenes().LoadSceneAsync("One", LoadSceneMode::Single);
    Step();
    auto op = engine->scenes().LoadSceneAsync("Nowhere", LoadSceneMode::Single);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(Roots(), (std::vector<std::string>{"One-root"}));
}

}  // namespace
}  // namespace ym
