#pragma once

#include <memory>

#include "runner/ScriptRunner.h"
#include "support/EngineFixture.h"
#include "yard/GameSetup.h"

namespace ym::test {

// A fresh engine with the whole game installed as a run installs it (GameSetup::Install), and a
// script runner on it stepping at the tests' frame time, to load levels and play them as a player
// would.
class RunnerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameSetup::Install(*engine);
        runner = std::make_unique<ScriptRunner>(*engine, ScriptRunner::Options{kFrame});
    }
    void TearDown() override {
        runner.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<ScriptRunner> runner;
};

}  // namespace ym::test
