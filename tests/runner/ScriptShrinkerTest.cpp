/*
 * Checks that shrinking a failing script leaves just the actions the failure needs, or stops early
 * when its tries run out. Scripts are built as taps on named targets, a predicate plays the
 * failure, and the result is turned back into names for comparison. The predicates need no game or
 * level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/ScriptShrinker.h"

namespace ym {
namespace {

Script Taps(const std::vector<std::string>& targets) {
    Script script;
    for (const std::string& t : targets) script.push_back({ScriptAction::Kind::Tap, t, 0.0});
    return script;
}

std::vector<std::string> Targets(const Script& script) {
    std::vector<std::string> out;
    for (const ScriptAction& a : script) out.push_back(a.target);
    return out;
}

// Fails when the script holds `needed` in this order, with anything between.
ScriptShrinker::Fails HoldsInOrder(std::vector<std::string> needed, int* tries = nullptr) {
    // The names are captured by value, so the predicate may outlive the argument; the counter
    // behind tries must live as long as the predicate.
    return [needed, tries](const Script& script) {
        if (tries) ++*tries;
        // With 3 and 61 needed, the targets 3, 10, 61 take n from 0 to 1, 1 and 2.
        std::size_t n = 0;
        for (const ScriptAction& a : script)
            if (n < needed.size() && a.target == needed[n]) ++n;
        return n == needed.size();
    };
}

TEST(ScriptShrinkerTest, KeepsExactlyTheActionsTheFailureNeeds) {
    struct Case {
        std::vector<std::string> needed;
    };
    const Case cases[] = {{{"7"}}, {{"3", "61"}}, {{"0", "50", "99"}}, {{"98", "99"}}, {{"12", "13", "14"}}};
    std::vector<std::string> all;
    for (int i = 0; i < 100; ++i) all.push_back(std::to_string(i));
    for (const Case& c : cases) {
        const Script shrunk = ScriptShrinker::Shrink(Taps(all), HoldsInOrder(c.needed));
        EXPECT_EQ(Targets(shrunk), c.needed);
    }
}

TEST(ScriptShrinkerTest, AFailureThatNeedsNoActionShrinksToNone) {
    const Script shrunk = ScriptShrinker::Shrink(Taps({"a", "b", "c"}), [](const Script&) { return true; });
    EXPECT_TRUE(shrunk.empty());
}

TEST(ScriptShrinkerTest, StopsAtItsBudgetWithAScriptThatStillFails) {
    std::vector<std::string> all;
    for (int i = 0; i < 200; ++i) all.push_back(std::to_string(i));
    int tries = 0;
    const auto fails = HoldsInOrder({"5", "77", "150", "199"}, &tries);
    // The third argument caps the predicate calls, so the result only has to be shorter and still
    // fail, not minimal.
    const Script shrunk = ScriptShrinker::Shrink(Taps(all), fails, 10);
    EXPECT_LE(tries, 10);
    EXPECT_LT(shrunk.size(), all.size());
    EXPECT_TRUE(HoldsInOrder({"5", "77", "150", "199"})(shrunk));
}

}  // namespace
}  // namespace ym
