/*
 * Checks that an engine keeps one value per type, made on first request, shared with no other
 * engine and destroyed with it. Components may read these values in OnDestroy, so the engine has
 * to tear down its objects first; a shared log records that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"

namespace ym {
namespace {

struct Counter {
    int value = 0;
};

struct Other {
    int value = 7;
};

std::vector<std::string> g_Log;

// Reads its engine's counter as it is destroyed with the engine.
class LastWord : public Component {
public:
    void OnDestroy() override {
        g_Log.push_back("destroyed with " + std::to_string(Engine::Current().Local<Counter>().value));
    }
};

struct Noisy {
    ~Noisy() { g_Log.push_back("local gone"); }
};

TEST(EngineLocalTest, EachEngineHasItsOwnValueOfEachTypeMadeOnFirstUse) {
    {
        Engine engine;
        Counter& counter = engine.Local<Counter>();
        EXPECT_EQ(counter.value, 0);
        counter.value = 3;
        EXPECT_EQ(&engine.Local<Counter>(), &counter) << "the same value on every use";
        EXPECT_EQ(engine.Local<Other>().value, 7) << "another type, another value";
        EXPECT_EQ(engine.Local<Counter>().value, 3);
    }
    // The first engine is gone by now, so its 3 would show here only if values outlived their
    // engine.
    Engine next;
    EXPECT_EQ(next.Local<Counter>().value, 0) << "a new engine starts afresh";
}

TEST(EngineLocalTest, ObjectsGoBeforeTheValuesTheyMayStillUse) {
    // The log is global, so a repeated run in one process would otherwise still hold old lines.
    g_Log.clear();
    {
        auto engine = std::make_unique<Engine>();
        engine->Local<Counter>().value = 5;
        // Asking for the value is enough to create it; its destructor then marks when the values
        // go.
        engine->Local<Noisy>();
        SceneObject::Create("Last word")->AddComponent<LastWord>();
        engine->Step(1.0f / 60.0f);
    }
    EXPECT_EQ(g_Log, (std::vector<std::string>{"destroyed with 5", "local gone"}));
}

}  // namespace
}  // namespace ym
