/*
 * Drives the game from a test and reads back what it did. Play splits a string of moves into Move
 * calls, and Move, like Do, hands script actions to the runner; TapUI queues a raw tap on the
 * engine's input instead. Results come from the engine's store, analytics, log and scenes, so the
 * helpers keep no state of their own. Scenes and a stored profile have to be in place before
 * Start.
 */
#include "support/GameFixture.h"

#include <sstream>

#include "game/Game.h"
#include "hud/ScreenPoint.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Analytics.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "profile/User.h"
#include "yard/LevelCatalog.h"

namespace ym::test {

// The cast is to a reference, so an engine with another kind of store makes this throw
// std::bad_cast rather than return null.
MemoryKeyValueStore& GameTest::store() const {
    return dynamic_cast<MemoryKeyValueStore&>(engine->store());
}

RecordingAnalyticsSink& GameTest::analytics() const {
    return dynamic_cast<RecordingAnalyticsSink&>(engine->analytics());
}

void GameTest::SetStoredProfile(const UserData& data) {
    User::Reset();
    store().SetString(User::kKey, data.ToJson());
}

// Looks only at flushed entries: a value that was set but not yet flushed does not show here.
std::string GameTest::Stored() const {
    const auto& flushed = store().flushed();
    const auto it = flushed.find(User::kKey);
    return it == flushed.end() ? std::string() : it->second;
}

void GameTest::RegisterLevel(const std::string& sceneName, const std::string& json) {
    LevelCatalog::RegisterText(engine->scenes(), sceneName, json, sceneName + ".json");
}

void GameTest::RegisterReusableScenes() {
    for (int n = 3; n <= 49; ++n) RegisterLevel("Level_" + std::to_string(n), kTwoMoveLevel);
}

// A failed ASSERT returns from this helper only. A test that must stop there has to wrap the call
// in ASSERT_NO_FATAL_FAILURE, as Play does for Move.
void GameTest::Start() {
    std::string error;
    ASSERT_TRUE(runner->Start(error)) << error;
}

void GameTest::Move(const std::string& from, const std::string& to) {
    std::string error;
    ScriptAction tap;
    tap.kind = ScriptAction::Kind::Tap;
    tap.target = from;
    ASSERT_TRUE(runner->RunAction(tap, error)) << error;
    tap.target = to;
    ASSERT_TRUE(runner->RunAction(tap, error)) << error;
}

// "A>B A>C" splits at the space into two moves, and "A>B" splits at index 1 into "A" and "B". The
// wait follows the first move only, so a test can watch the last one while it runs.
void GameTest::Play(const std::string& moves) {
    std::istringstream in(moves);
    std::vector<std::string> list;
    for (std::string move; in >> move;) list.push_back(move);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::size_t arrow = list[i].find('>');
        ASSERT_NE(arrow, std::string::npos) << list[i];
        ASSERT_NO_FATAL_FAILURE(Move(list[i].substr(0, arrow), list[i].substr(arrow + 1)));
        if (i + 1 < list.size()) {
            ASSERT_TRUE(runner->WaitIdle()) << "after " << list[i];
        }
    }
}

void GameTest::Do(ScriptAction::Kind kind) {
    std::string error;
    ScriptAction action;
    action.kind = kind;
    ASSERT_TRUE(runner->RunAction(action, error)) << error;
}

void GameTest::TapUI(Component* widget) {
    ASSERT_NE(widget, nullptr);
    const RectTransform* rect = widget->GetComponent<RectTransform>();
    Vec2 point;
    ASSERT_TRUE(rect && ScreenPoint::OfWidget(*rect, point))
        << widget->sceneObject().name() << " is not on a canvas";
    engine->input().QueueTap(point);
    Step();
}

// The condition is tested before the first step and again after each one, ahead of the clock. A
// condition that already holds costs no frame, and one met by the last step still counts.
bool GameTest::StepUntil(const std::function<bool()>& done, double limitSeconds) {
    const double end = engine->time().unscaledTime + limitSeconds;
    while (!done()) {
        if (engine->time().unscaledTime >= end) return false;
        Step();
    }
    return true;
}

std::vector<std::string> GameTest::Events() const {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : analytics().events()) {
        std::string line = e.name;
        const AnalyticsValue* level = e.Find("level");
        const AnalyticsValue* attempt = e.Find("attempt");
        line += ' ';
        line += level && std::holds_alternative<int64_t>(*level) ? std::to_string(std::get<int64_t>(*level))
                                                                 : "?";
        // A value that is absent or not an int64_t prints as "?", so a level 3 event without an
        // attempt ends in "3/?".
        line += '/';
        line += attempt && std::holds_alternative<int64_t>(*attempt)
                    ? std::to_string(std::get<int64_t>(*attempt))
                    : "?";
        out.push_back(line);
    }
    return out;
}

std::string GameTest::ActiveScene() const {
    return engine->scenes().activeScene().name();
}

Game* GameTest::CurrentGame() {
    return FindFirst<Game>();
}

std::vector<std::string> GameTest::LogLines(LogSink::Level level) const {
    std::vector<std::string> out;
    for (const auto& line : engine->log().lines()) {
        // Matches this level exactly; lines of more severe levels are not included.
        if (line.level == level) out.push_back(line.text);
    }
    return out;
}

}  // namespace ym::test
