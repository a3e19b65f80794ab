// Level files: what a good one gives, the exact one-line error of each kind of bad one, and the
// track checks on layouts broken by hand.
#include <gtest/gtest.h>

#include <string>

#include "levelfile/LevelParser.h"
#include "levelfile/TrackLayout.h"
#include "levelfile/TrackValidator.h"
#include "platform/core/Find.h"
#include "railcar/Railcar.h"
#include "solver/SolverRules.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "yard/LevelCatalog.h"

namespace ym {
namespace {

// The text leaves out optional keys on purpose, so the checks also pin the defaults: siding A has
// no "locomotive" key and still gets one, a railcar given as a bare colour is not hidden, and B1
// without "railcars" holds none. A railcar may be a colour name or an object, and the two forms
// may be mixed in one list.
TEST(LevelParserTest, AGoodLevelReadsSidingsRailcarsAndTutorial) {
    std::string error;
    const auto level = LevelParser::ParseText(R"({"name": "Demo", "sidings": [
        {"id": "A", "rails": 3, "railcars": ["red", {"color": "blue", "hidden": true}]},
        {"id": "B1", "rails": 1, "locomotive": false}],
        "tutorial": [{"from": "A", "to": "B1"}]})",
                                              "demo.json", error);
    // The parser hands back an optional, so the test must stop here on failure: the checks below
    // dereference it. Streaming the error shows the parser's own reason.
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->name, "Demo");
    // Sizes are asserted before the elements are indexed, because a short list would otherwise be
    // read past its end.
    ASSERT_EQ(level->sidings.size(), 2u);
    EXPECT_EQ(level->sidings[0].rails, 3);
    EXPECT_TRUE(level->sidings[0].locomotive);
    ASSERT_EQ(level->sidings[0].railcars.size(), 2u);
    EXPECT_EQ(level->sidings[0].railcars[0].color, ElementColor::Red);
    EXPECT_FALSE(level->sidings[0].railcars[0].hidden);
    EXPECT_EQ(level->sidings[0].railcars[1].color, ElementColor::Blue);
    EXPECT_TRUE(level->sidings[0].railcars[1].hidden);
    EXPECT_FALSE(level->sidings[1].locomotive);
    EXPECT_TRUE(level->sidings[1].railcars.empty());
    ASSERT_EQ(level->tutorial.size(), 1u);
    EXPECT_EQ(level->tutorial[0].to, "B1");
    // FindSiding gives the position in the sidings list, counted from 0, so B1 as the second
    // siding is 1. An id that is not in the level gives -1, which callers must test before
    // indexing.
    EXPECT_EQ(level->FindSiding("B1"), 1);
    EXPECT_EQ(level->FindSiding("C"), -1);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores. The error is compared whole, file name included.
struct BadLevel {
    const char* name;
    const char* text;
    const char* error;
};

class BadLevelTest : public ::testing::TestWithParam<BadLevel> {};

// Runs once per row of kBadLevels. A refusal must leave the optional empty and put the complete
// message in error. The search for a line break is separate from the comparison, so a row whose
// expected text itself held a line break would fail too.
TEST_P(BadLevelTest, IsRefusedWithItsOwnOneLineError) {
    std::string error;
    EXPECT_FALSE(LevelParser::ParseText(GetParam().text, "bad.json", error).has_value());
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Places in the errors are paths with indices from 0: "purpel" is the second railcar of the second
// siding, hence sidings[1].railcars[1]. The wording inside the "not valid JSON" brackets comes
// from the JSON library and may change with it. 1e400 fails there, beyond a double, while
// 18446744073709551615 (2^64 - 1) parses and must reach the range check without wrapping to -1. In
// the raw strings \n is two characters, which JSON decodes to a real line break and the error must
// write out again as two.
const BadLevel kBadLevels[] = {
    {"NotJson", R"({"sidings": [)",
     "bad.json: not valid JSON (parse error at line 1, column 14: syntax error while parsing value - "
     "unexpected end of "
     "input; expected '[', '{', or a literal)"},
    {"NumberTooLargeForADouble", R"({"sidings": [{"id": "A", "rails": 1e400}]})",
     "bad.json: not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e400')"},
    {"NotAnObject", R"([1, 2])", "bad.json: expected an object at the top"},
    {"UnknownTopKey", R"({"sidings": [{"id": "A", "rails": 1}], "colour": 1})",
     "bad.json: colour: unknown key"},
    {"MissingSidings", R"({"name": "x"})", "bad.json: sidings: missing"},
    {"SidingsNotAList", R"({"sidings": {}})", "bad.json: sidings: expected a list"},
    {"NoSidings", R"({"sidings": []})", "bad.json: sidings: expected 1 to 7 sidings, found 0"},
    {"TooManySidings",
     R"({"sidings": [{"id": "A", "rails": 1}, {"id": "B", "rails": 1}, {"id": "C", "rails": 1}, {"id": "D", "rails": 1},
                     {"id": "E", "rails": 1}, {"id": "F", "rails": 1}, {"id": "G", "rails": 1}, {"id": "H", "rails": 1}]})",
     "bad.json: sidings: expected 1 to 7 sidings, found 8"},
    {"NameNotText", R"({"name": 3, "sidings": [{"id": "A", "rails": 1}]})", "bad.json: name: expected text"},
    {"SidingNotAnObject", R"({"sidings": ["A"]})", "bad.json: sidings[0]: expected an object"},
    {"UnknownSidingKey", R"({"sidings": [{"id": "A", "rails": 1, "cars": []}]})",
     "bad.json: sidings[0].cars: unknown key"},
    {"MissingId", R"({"sidings": [{"rails": 1}]})", "bad.json: sidings[0].id: missing"},
    {"BadId", R"({"sidings": [{"id": "A-1", "rails": 1}]})",
     "bad.json: sidings[0].id: must be 1 to 8 letters or digits"},
    {"DuplicateId", R"({"sidings": [{"id": "A", "rails": 1}, {"id": "A", "rails": 2}]})",
     "bad.json: sidings[1].id: duplicate siding id \"A\""},
    {"MissingRails", R"({"sidings": [{"id": "A"}]})", "bad.json: sidings[0].rails: missing"},
    {"NoRails", R"({"sidings": [{"id": "A", "rails": 0}]})",
     "bad.json: sidings[0].rails: out of range (1 to 8): 0"},
    {"TooManyRails", R"({"sidings": [{"id": "A", "rails": 9}]})",
     "bad.json: sidings[0].rails: out of range (1 to 8): 9"},
    {"RailsBeyondTheSignedRange", R"({"sidings": [{"id": "A", "rails": 18446744073709551615}]})",
     "bad.json: sidings[0].rails: out of range (1 to 8): 18446744073709551615"},
    {"NegativeRails", R"({"sidings": [{"id": "A", "rails": -3}]})",
     "bad.json: sidings[0].rails: out of range (1 to 8): -3"},
    {"FractionalRails", R"({"sidings": [{"id": "A", "rails": 2.5}]})",
     "bad.json: sidings[0].rails: expected a whole number"},
    {"LocomotiveNotABool", R"({"sidings": [{"id": "A", "rails": 1, "locomotive": "yes"}]})",
     "bad.json: sidings[0].locomotive: expected true or false"},
    {"RailcarsNotAList", R"({"sidings": [{"id": "A", "rails": 1, "railcars": "red"}]})",
     "bad.json: sidings[0].railcars: expected a list"},
    {"MoreRailcarsThanRails", R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["red", "red", "blue"]}]})",
     "bad.json: sidings[0].railcars: more railcars (3) than rails (2)"},
    {"BadColour",
     R"({"sidings": [{"id": "A", "rails": 2}, {"id": "B", "rails": 3, "railcars": ["red", "purpel"]}]})",
     "bad.json: sidings[1].railcars[1]: unknown colour \"purpel\""},
    {"ColourNotText", R"({"sidings": [{"id": "A", "rails": 2, "railcars": [7]}]})",
     "bad.json: sidings[0].railcars[0]: expected a colour name or an object"},
    {"BadColourInObject", R"({"sidings": [{"id": "A", "rails": 2, "railcars": [{"color": "Red"}]}]})",
     "bad.json: sidings[0].railcars[0].color: unknown colour \"Red\""},
    {"RailcarWithoutColour", R"({"sidings": [{"id": "A", "rails": 2, "railcars": [{"hidden": true}]}]})",
     "bad.json: sidings[0].railcars[0].color: missing"},
    {"UnknownRailcarKey",
     R"({"sidings": [{"id": "A", "rails": 2, "railcars": [{"color": "red", "wheels": 4}]}]})",
     "bad.json: sidings[0].railcars[0].wheels: unknown key"},
    {"HiddenNotABool",
     R"({"sidings": [{"id": "A", "rails": 2, "railcars": [{"color": "red", "hidden": 1}]}]})",
     "bad.json: sidings[0].railcars[0].hidden: expected true or false"},
    {"TutorialNotAList", R"({"sidings": [{"id": "A", "rails": 1}], "tutorial": {}})",
     "bad.json: tutorial: expected a list"},
    {"TutorialUnknownSiding",
     R"({"sidings": [{"id": "A", "rails": 1}, {"id": "B", "rails": 1}], "tutorial": [{"from": "A", "to": "C"}]})",
     "bad.json: tutorial[0].to: no siding \"C\""},
    {"TutorialMissingFrom", R"({"sidings": [{"id": "A", "rails": 1}], "tutorial": [{"to": "A"}]})",
     "bad.json: tutorial[0].from: missing"},
    {"TutorialSameSiding",
     R"({"sidings": [{"id": "A", "rails": 1}, {"id": "B", "rails": 1}], "tutorial": [{"from": "B", "to": "B"}]})",
     "bad.json: tutorial[0]: from and to are the same siding"},
    // Echoed input is escaped, so that the error stays one line.
    {"UnknownKeyWithALineBreak", R"({"sidings": [{"id": "A", "rails": 1, "ca\nrs\r": []}]})",
     R"(bad.json: sidings[0].ca\nrs\r: unknown key)"},
    {"ColourWithControlCharacters",
     R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["re\nd\"\\\u001b"]}]})",
     R"(bad.json: sidings[0].railcars[0]: unknown colour "re\nd\"\\\u001b")"},
    {"PlaceWithALineBreak",
     R"({"sidings": [{"id": "A", "rails": 1}], "barriers": [{"color": "red", "at": "A\nB"}]})",
     R"(bad.json: barriers[0].at: no such place on the track: "A\nB" (a siding id, or two neighbouring pieces of the lead such as "A/B"))"},
    {"TutorialUnknownKey",
     R"({"sidings": [{"id": "A", "rails": 1}, {"id": "B", "rails": 1}], "tutorial": [{"from": "A", "to": "B", "hand": 1}]})",
     "bad.json: tutorial[0].hand: unknown key"},
};

// Without this the parameterised test would have no cases to run. A new row in the table becomes a
// test of its own with no further change.
INSTANTIATE_TEST_SUITE_P(Files, BadLevelTest, ::testing::ValuesIn(kBadLevels),
                         [](const ::testing::TestParamInfo<BadLevel>& p) {
                             // Names the case after its row, giving
                             // Files/BadLevelTest.IsRefusedWithItsOwnOneLineError/NotJson for the
                             // first, so that one row can be picked with a test filter.
                             return std::string(p.param.name);
                         });

// Both errors name the file by its last path component and not by the folder, so the expected
// texts hold wherever the file lies.
TEST(LevelParserTest, AFileThatCannotBeReadSaysSo) {
    std::string error;
    EXPECT_FALSE(LevelParser::ParseFile("/nonexistent/Level_99.json", error));
    EXPECT_EQ(error, "Level_99.json: cannot be read (no such file)");
    // A file without end, read in bounded pieces.
    EXPECT_FALSE(LevelParser::ParseFile("/dev/zero", error));
    // /dev/zero delivers zero bytes for as long as it is read, so the limit has to be applied
    // during the reading; waiting for the end of the file would hang the test. The same string is
    // passed to both calls, and the exact match shows that the second error replaces the first
    // instead of being added to it.
    EXPECT_EQ(error, "zero: too large (over 1 MiB)");
}

// Guards the levels that ship in the resource folder: a new .json file placed directly in it is
// covered without touching this test. Subfolders are not entered.
TEST(LevelParserTest, EverySampleLevelReadsAndItsTrackIsSound) {
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(YM_RESOURCE_DIR) / "levels")) {
        // The folder also holds its README.
        if (entry.path().extension() != ".json") continue;
        std::string error;
        const auto level = LevelParser::ParseFile(entry.path(), error);
        // A level that cannot be read ends the test, as there is nothing to build a track from. An
        // unsound track is only noted, so one run reports the bad tracks of the remaining files
        // too.
        ASSERT_TRUE(level) << error;
        EXPECT_TRUE(TrackValidator::Check(TrackLayout::Build(*level), error))
            << entry.path() << ": " << error;
        ++count;
    }
    // Keeps the test from passing on an empty or wrong folder, where the loop would check nothing.
    EXPECT_GE(count, 3);
}

// Covers the ParseFile overload that also fills in the track it built while parsing, which spares
// the caller a second Build. That is sound only while the layout equals one built from the
// finished level.
TEST(LevelParserTest, TheTrackHandedOutIsTheOneTheLevelBuilds) {
    // The elements are read after the track is built from the sidings: a layout that came to depend
    // on anything else would be stale here, and a level start would build the wrong scene.
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(YM_RESOURCE_DIR) / "levels")) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        // Declared inside the loop so that one file's layout cannot carry over into the comparison
        // for the next.
        TrackLayout track;
        const auto level = LevelParser::ParseFile(entry.path(), error, track);
        ASSERT_TRUE(level) << error;
        EXPECT_TRUE(track == TrackLayout::Build(*level)) << entry.path();
        ++count;
    }
    EXPECT_GE(count, 3);
}

// --- The track checks ---

TrackLayout Layout(const char* sidings) {
    // Takes just the JSON list of sidings and wraps it into a whole level, so a test can start
    // from a sound generated layout and then break one thing in it. The result is a copy the test
    // may change freely.
    std::string error;
    const auto level =
        LevelParser::ParseText(std::string(R"({"sidings": )") + sidings + "}", "t.json", error);
    // An ASSERT cannot be used in a function that returns a value, and the level is dereferenced
    // next whatever the outcome. Callers must therefore pass sidings that parse.
    EXPECT_TRUE(level) << error;
    return TrackLayout::Build(*level);
}

// Builds a straight two-joint rail to add to a layout by hand. Its one path group runs from joint
// 0 to joint 1 with the two ends as points, the fewest that count as a path, so the rail brings no
// fault of its own in that respect. The second vector of its joints stays along z even when a and
// b lie along x.
TrackLayout::Rail PlainRail(const std::string& name, const Vec3& a, const Vec3& b) {
    TrackLayout::Rail rail;
    rail.name = name;
    rail.kind = TrackLayout::Rail::Kind::Stub;
    // The midpoint of the ends: a rail from (50, 0, 0) to (50, 0, 2) sits at (50, 0, 1).
    rail.position = (a + b) * 0.5f;
    rail.joints = {{a, {0, 0, -1}}, {b, {0, 0, 1}}};
    rail.paths.push_back({0, 1, {a, b}});
    return rail;
}

// Goes through the allowed numbers of sidings with 8 rails in each, the longest the parser
// accepts. For n = 2 the text is [{"id": "S0", "rails": 8}, {"id": "S1", "rails": 8}].
TEST(TrackValidatorTest, GeneratedYardsOfEveryWidthAreSound) {
    for (int n = 1; n <= LevelParser::kMaxSidings; ++n) {
        std::string sidings = "[";
        for (int i = 0; i < n; ++i)
            sidings += std::string(i ? ", " : "") + R"({"id": "S)" + std::to_string(i) + R"(", "rails": 8})";
        sidings += "]";
        std::string error;
        EXPECT_TRUE(TrackValidator::Check(Layout(sidings.c_str()), error)) << n << " sidings: " << error;
    }
}

// An empty level gives a layout with no rails, so there is no element for a check to index. The
// wording of the error is left open here; it must merely not be empty. The solver's own Build has
// to refuse such a level as well.
TEST(TrackValidatorTest, AYardWithoutSidingsHasNoTrackAndIsRefused) {
    // The file reader refuses it first; built through the API it must be refused, not overrun.
    const TrackLayout layout = TrackLayout::Build(LevelData{});
    EXPECT_TRUE(layout.rails.empty());
    std::string error;
    EXPECT_FALSE(TrackValidator::Check(layout, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SolverRules::Build(LevelData{}, error));
}

TEST(TrackValidatorTest, ThreeJointsOnOneSpotAreRefused) {
    TrackLayout layout = Layout(R"([{"id": "A", "rails": 2}])");
    // A third rail end on the spot where the open-end rail meets its fork.
    const Vec3 spot =
        layout.rails[static_cast<std::size_t>(layout.sidings[0].rails.back())].joints[0].position;
    // The open-end rail and the fork already make two joints on the spot, the normal meeting of
    // two rails. This adds the third, while its other end stays free 5 units away so that no loop
    // arises.
    layout.rails.push_back(PlainRail("Extra", spot, spot + Vec3(5, 0, 0)));
    std::string error;
    EXPECT_FALSE(TrackValidator::Check(layout, error));
    EXPECT_EQ(error,
              "track: 3 joints on one spot at (0.00, 0.00, 0.00) (a fork must be one rail with more than two "
              "joints)");
}

TEST(TrackValidatorTest, ALoopIsRefused) {
    TrackLayout layout = Layout(R"([{"id": "A", "rails": 2}])");
    // A rail from the siding's head end round to the stub's free end closes a loop.
    const auto& head = layout.rails[static_cast<std::size_t>(layout.sidings[0].rails.front())];
    const auto& stub = layout.rails[static_cast<std::size_t>(layout.stubRail)];
    // PlainRail reads both joints and returns a rail of its own before push_back runs, so head and
    // stub are still valid here. They must not be used afterwards, since the vector may have moved
    // its elements.
    layout.rails.push_back(PlainRail("Loop", head.joints[1].position, stub.joints[1].position));
    std::string error;
    EXPECT_FALSE(TrackValidator::Check(layout, error));
    // rfind with position 0 matches at the start alone, so this tests for a prefix. The
    // coordinates after it are left open.
    EXPECT_EQ(error.rfind("track: the rails form a loop through ", 0), 0u) << error;
}

// Two joints on a spot are within the limit, so the joint count cannot catch this pair; the loop
// check must, even though the pair is not connected to the yard. The reported point is the second
// joint of both rails.
TEST(TrackValidatorTest, TwoRailsMeetingAtBothEndsAreALoop) {
    TrackLayout layout = Layout(R"([{"id": "A", "rails": 1}])");
    // Away from the yard: two pieces whose ends meet at both ends.
    layout.rails.push_back(PlainRail("One", {50, 0, 0}, {50, 0, 2}));
    layout.rails.push_back(PlainRail("Two", {50, 0, 0}, {50, 0, 2}));
    std::string error;
    EXPECT_FALSE(TrackValidator::Check(layout, error));
    EXPECT_EQ(error, "track: the rails form a loop through (50.00, 0.00, 2.00)");
}

TEST(TrackValidatorTest, AMissingPathGroupIsRefused) {
    TrackLayout layout = Layout(R"([{"id": "A", "rails": 2}])");
    // The fork of the only siding: joints up, left, right and down; drop the group from up to left.
    auto& fork = layout.rails[2];
    // These three checks pin what the test assumes about the generated order: with two rails in
    // the siding, the fork comes third and its first group joins joints 0 and 1. If the generator
    // changes its order, the test stops here instead of removing the wrong group.
    ASSERT_EQ(fork.kind, TrackLayout::Rail::Kind::Fork);
    ASSERT_EQ(fork.paths[0].from, 0);
    ASSERT_EQ(fork.paths[0].to, 1);
    fork.paths.erase(fork.paths.begin());
    std::string error;
    EXPECT_FALSE(TrackValidator::Check(layout, error));
    EXPECT_EQ(error, "track: rail \"Fork A\" has no path points between joints 0 and 1");
}

TEST(TrackValidatorTest, AGroupWithASinglePointCountsAsMissingAndAReverseGroupServes) {
    TrackLayout layout = Layout(R"([{"id": "A", "rails": 1}])");
    auto& rail = layout.rails[0];
    // Turns the group into one from joint 1 to joint 0. The check must accept it, as a group
    // serves its pair of joints in either direction.
    std::swap(rail.paths[0].from, rail.paths[0].to);
    std::string error;
    EXPECT_TRUE(TrackValidator::Check(layout, error)) << error;
    // One point gives no line to travel along. The error still names the joints as 0 and 1,
    // although the group is now stored the other way round.
    rail.paths[0].points.resize(1);
    EXPECT_FALSE(TrackValidator::Check(layout, error));
    EXPECT_EQ(error, "track: rail \"Rail A0\" has no path points between joints 0 and 1");
}

TEST(TrackValidatorTest, TheCentreStubMustBeTheLowestRailOnTheCentreLine) {
    TrackLayout layout = Layout(R"([{"id": "A", "rails": 2}])");
    const auto& stub = layout.rails[static_cast<std::size_t>(layout.stubRail)];
    const Vec3 below = stub.joints[1].position;
    // Lower means a smaller z here. The rail keeps the stub's x and starts 2 units beyond its free
    // end, so it shares no joint with the track and its place on the centre line is what gets it
    // refused.
    layout.rails.push_back(PlainRail("Below", below - Vec3(0, 0, 2), below - Vec3(0, 0, 4)));
    std::string error;
    EXPECT_FALSE(TrackValidator::Check(layout, error));
    EXPECT_EQ(error, "track: rail \"Below\" lies below the centre stub on the centre line");
}

TEST(TrackValidatorTest, ARailWithOneJointIsRefused) {
    TrackLayout layout = Layout(R"([{"id": "A", "rails": 2}])");
    // The rail's path groups are left as they were, so they may name the joint just removed. The
    // joint count has to be the fault reported.
    layout.rails[0].joints.pop_back();
    std::string error;
    EXPECT_FALSE(TrackValidator::Check(layout, error));
    EXPECT_EQ(error, "track: rail \"Rail A0\" has fewer than two joints");
}

TEST(TrackValidatorTest, NoStubIsRefused) {
    TrackLayout layout = Layout(R"([{"id": "A", "rails": 2}])");
    // -1 stands for no stub. The rail itself stays in the list, so the check goes by this index,
    // which must be tested before it is used to look up a rail.
    layout.stubRail = -1;
    std::string error;
    EXPECT_FALSE(TrackValidator::Check(layout, error));
    EXPECT_EQ(error, "track: no rail on the centre line for the extra-rail booster");
}

// --- Loading a bad level into the game ---

class LevelLoadTest : public test::YardTest {};

// Takes the parser's refusal through a real scene load: LoadLevel returns false and passes the
// error on unchanged, under the name inline.json that levels given as text carry. Finding no
// railcars and no rails shows that the refusal comes before anything is built.
TEST_F(LevelLoadTest, ABadLevelFailsItsSceneLoadWithTheSameErrorAndBuildsNothing) {
    std::string error;
    EXPECT_FALSE(
        LoadLevel(R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["red", "red", "red"]}]})", &error));
    EXPECT_EQ(error, "inline.json: sidings[0].railcars: more railcars (3) than rails (2)");
    EXPECT_TRUE(FindAll<Railcar>().empty());
    EXPECT_TRUE(FindAll<Rail>().empty());
    // The engine goes on.
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["red"]}]})", &error)) << error;
    // Exactly one: the three railcars of the refused level must not turn up in the next scene.
    EXPECT_EQ(FindAll<Railcar>().size(), 1u);
}

}  // namespace
}  // namespace ym
