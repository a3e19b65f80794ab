/*
 * Checks how JSON text becomes a list of actions, how that list is written back, and how bad text
 * is refused. A script is an array of one-key objects in which the key picks the kind and the
 * value gives the target, the seconds or a plain true. Refused text yields no script and one
 * message that starts with the source name passed in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/Script.h"

namespace ym {
namespace {

using Kind = ScriptAction::Kind;

TEST(ScriptTest, ReadsEveryActionInOrder) {
    std::string error;
    // The two waits cover a fraction and a whole-number zero, which is also the lower end of the
    // allowed range.
    const auto script = ParseScript(R"([
        {"tap": "A"}, {"tapLocomotive": "B"}, {"wait": 1.5}, {"wait": 0}, {"waitIdle": true}, {"back": true},
        {"retry": true}, {"tapGift": true}, {"claimGift": true}, {"booster": "undo"}, {"booster": "rail"},
        {"booster": "swap"}, {"booster": "unlock"}, {"tapSettings": true}, {"hint": true}
    ])",
                                    "play.json", error);
    ASSERT_TRUE(script) << error;
    const std::vector<Kind> kinds = {Kind::Tap,       Kind::TapLocomotive, Kind::Wait,    Kind::Wait,
                                     Kind::WaitIdle,  Kind::Back,          Kind::Retry,   Kind::TapGift,
                                     Kind::ClaimGift, Kind::Booster,       Kind::Booster, Kind::Booster,
                                     Kind::Booster,   Kind::TapSettings,   Kind::Hint};
    ASSERT_EQ(script->size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ((*script)[i].kind, kinds[i]) << i;
    EXPECT_EQ((*script)[0].target, "A");
    EXPECT_EQ((*script)[1].target, "B");
    EXPECT_DOUBLE_EQ((*script)[2].seconds, 1.5);
    // Index 12 is the last of the four boosters; the booster's name is kept in the same field as a
    // siding id.
    EXPECT_EQ((*script)[12].target, "unlock");
    // An empty array is a valid script with no actions, unlike empty text, which is refused as not
    // being JSON.
    EXPECT_TRUE(ParseScript("[]", "empty.json", error)->empty());
}

TEST(ScriptTest, AWrittenScriptReadsBackAsTheSameActions) {
    // The soak writes the scripts it finds; a replay must do exactly what the run did, waits included.
    const std::string text =
        R"([{"tap":"A"},{"tapLocomotive":"B"},{"wait":1.702},{"wait":0.1},)"
        R"({"waitIdle":true},{"back":true},{"retry":true},{"tapGift":true},)"
        R"({"claimGift":true},{"tapSettings":true},{"booster":"rail"},{"tap":"piece2"},{"hint":true}])";
    std::string error;
    const auto script = ParseScript(text, "play.json", error);
    ASSERT_TRUE(script) << error;
    // The comparison is on text, so spacing and number form count: dump() without arguments writes
    // no spaces, and 1.702 has to come out with the same digits.
    EXPECT_EQ(ScriptToJson(*script).dump(), text);
}

struct BadScript {
    const char* text;
    const char* error;  // the whole message
};

class BadScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, IsRefusedWithOneLineNamingTheSourceTheActionAndTheReason) {
    std::string error;
    EXPECT_FALSE(ParseScript(GetParam().text, "play.json", error));
    EXPECT_EQ(error, GetParam().error);
}

// Action numbers count from 0, so the unknown key in the second object is reported as action 1.
// The number 1e400 overflows a double and fails as JSON, before the range of a wait matters. The
// key with line breaks is shown with its escapes, which keeps the message to one line. Types
// aren't converted: true isn't a number of seconds, and 1 isn't true for a retry.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptTest,
    testing::Values(
        BadScript{"[{\"tap\": \"A\"}", "play.json: not valid JSON"},
        BadScript{"", "play.json: not valid JSON"},
        BadScript{R"([{"wait": 1e400}])", "play.json: not valid JSON"},
        BadScript{R"({"tap": "A"})", "play.json: expected a list of actions"},
        BadScript{R"([{"tap": "A"}, {"jump": true}])", "play.json: action 1: unknown action \"jump\""},
        BadScript{R"([{"ju\nmp\r": true}])", R"(play.json: action 0: unknown action "ju\nmp\r")"},
        BadScript{R"([{}])", "play.json: action 0: expected an object with one key"},
        BadScript{R"([{"tap": "A", "wait": 1}])", "play.json: action 0: expected an object with one key"},
        BadScript{R"(["tap"])", "play.json: action 0: expected an object with one key"},
        BadScript{R"([{"tap": 3}])", "play.json: action 0: tap expects a siding id"},
        BadScript{R"([{"tapLocomotive": null}])", "play.json: action 0: tapLocomotive expects a siding id"},
        BadScript{R"([{"wait": -1}])", "play.json: action 0: wait expects seconds from 0 to 3600"},
        BadScript{R"([{"wait": 3601}])", "play.json: action 0: wait expects seconds from 0 to 3600"},
        BadScript{R"([{"wait": "1"}])", "play.json: action 0: wait expects seconds from 0 to 3600"},
        BadScript{R"([{"wait": true}])", "play.json: action 0: wait expects seconds from 0 to 3600"},
        BadScript{R"([{"waitIdle": false}])", "play.json: action 0: waitIdle expects true"},
        BadScript{R"([{"retry": 1}])", "play.json: action 0: retry expects true"},
        BadScript{R"([{"booster": "bomb"}])",
                  "play.json: action 0: booster expects \"undo\", \"rail\", \"swap\" or \"unlock\""},
        BadScript{R"([{"booster": true}])",
                  "play.json: action 0: booster expects \"undo\", \"rail\", \"swap\" or \"unlock\""}));

}  // namespace
}  // namespace ym
