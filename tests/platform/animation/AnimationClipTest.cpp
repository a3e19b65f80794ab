/*
 * Covers animation clips from single tracks up to files on disk: sampling between keys, building
 * clips in code, reading them from JSON, and loading them through the resource cache. Readers
 * return a null clip on failure and put the reason in an error string, which a table of bad files
 * compares word for word. Tests that play a clip attach it to an object, step the engine a few
 * frames and read the animated value back. File tests write into temporary folders that they
 * remove afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "AnimationTestSupport.h"
#include "platform/scene/Resources.h"
#include "platform/ui/CanvasGroup.h"

namespace ym {
namespace {

using test::kDt;
using Interp = Keyframe::Interpolation;

TEST(AnimationTrackTest, SamplesBetweenKeysByTheEarlierKeysInterpolation) {
    AnimationTrack track;
    track.property = AnimationProperty::LocalPosition;
    track.channelCount = 1;
    // Each key's mode governs the stretch from that key to the next one, so the three modes cover
    // 0 to 1, 1 to 2 and 2 to 3. Only the first channel is in use, hence one number per key.
    track.keys = {{0.0f, 0.0f, Interp::Linear},
                  {1.0f, 10.0f, Interp::Constant},
                  {2.0f, 20.0f, Interp::Smooth},
                  {3.0f, 30.0f},
                  {3.0f, 50.0f}};  // two keys at one time: a jump
    struct Sample {
        float t;
        float value;
    };
    // Times before the first key give its value and times after the last key give the last value.
    // The constant key holds 10 right up to 1.999. At 2.25 the smooth stretch is a quarter done: 3
    // * 0.25^2 - 2 * 0.25^3 = 0.15625, and 20 + 10 * 0.15625 = 21.5625. At exactly 3 the later of
    // the two keys wins, giving 50.
    const Sample samples[] = {{-1.0f, 0.0f}, {0.0f, 0.0f},    {0.25f, 2.5f},     {1.0f, 10.0f},
                              {1.5f, 10.0f}, {1.999f, 10.0f}, {2.25f, 21.5625f}, {2.5f, 25.0f},
                              {3.0f, 50.0f}, {9.0f, 50.0f}};
    for (const Sample& s : samples) EXPECT_FLOAT_EQ(track.Sample(s.t).x, s.value) << "t = " << s.t;
}

// With an engine, so that refusals go to its log.
using AnimationClipBuildTest = test::EngineTest;

TEST_F(AnimationClipBuildTest, LengthCoversKeysAndEventsAndEventsAreSorted) {
    AnimationClip clip("Built");
    EXPECT_FLOAT_EQ(clip.length(), 0.0f);
    EXPECT_TRUE(clip.AddTrack("", "localScale", {{0.5f, Vec3(1)}, {0.0f, Vec3(0)}}));  // sorted on the way in
    EXPECT_FLOAT_EQ(clip.tracks()[0].keys.front().time, 0.0f);
    clip.AddEvent(0.8f, "B");
    clip.AddEvent(0.2f, "A");
    // The last key is at 0.5 and the last event at 0.8, so the event decides the length.
    EXPECT_FLOAT_EQ(clip.length(), 0.8f);
    // "A" was added second but is earlier in time, so it must have moved to the front.
    EXPECT_EQ(clip.events()[0].function, "A");
    clip.setLength(2.0f);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    clip.setLength(0.1f);  // never shorter than its content
    // The request for 0.1 ends up at 0.8, the time of the last event, and the earlier 2.0 is not
    // kept either.
    EXPECT_FLOAT_EQ(clip.length(), 0.8f);
}

TEST_F(AnimationClipBuildTest, BadTracksInCodeAreRefused) {
    AnimationClip clip("Bad");
    EXPECT_FALSE(clip.AddTrack("", "position", {{0.0f, 1.0f}}));                       // no such property
    EXPECT_FALSE(clip.AddTrack("", "localPosition", {{0.0f, 1.0f}}));                  // one value for three
    EXPECT_FALSE(clip.AddTrack("", "localPosition.x", {}));                            // no keys
    EXPECT_FALSE(clip.AddTrack("", AnimationProperty::SizeDelta, 2, {{0.0f, 1.0f}}));  // no third channel
    // A refused track leaves nothing behind in the clip, not even a partly filled entry.
    EXPECT_TRUE(clip.tracks().empty());
}

class AnimationClipJsonTest : public test::EngineTest {};

// One clip uses every kind of field, with its events deliberately out of time order, so both the
// parsing and the sorting show in the result.
TEST_F(AnimationClipJsonTest, ReadsEveryPartOfAClip) {
    const auto json = nlohmann::json::parse(R"({
        "name": "FadeShow",
        "length": 0.5,
        "wrapMode": "PingPong",
        "tracks": [
            { "property": "canvasGroup.alpha", "interpolation": "smooth",
              "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 1, "interpolation": "constant" } ] },
            { "path": "Panel/Icon", "property": "localPosition.y", "keys": [ { "time": 0.1, "value": -3 } ] },
            { "property": "material.color", "materialProperty": "_EmissionColor",
              "keys": [ { "time": 0, "value": [1, 0.5, 0, 1] } ] },
            { "property": "active", "keys": [ { "time": 0, "value": false }, { "time": 0.2, "value": 1 } ] }
        ],
        "events": [
            { "time": 0.4, "function": "Say", "string": "hi" },
            { "time": 0.3, "function": "Count", "int": 3 },
            { "time": 0.3, "function": "Scale", "float": 1.5 },
            { "time": 0, "function": "OnUnlockEvent" }
        ]
    })");
    std::string error;
    AnimationClipRef clip = AnimationClip::LoadJson(json, error);
    // Stops the test here on failure, since everything below dereferences the clip. The size
    // checks further down use ASSERT for the same reason, as indexing follows them.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "FadeShow");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->wrapMode(), WrapMode::PingPong);

    ASSERT_EQ(clip->tracks().size(), 4u);
    const AnimationTrack& alpha = clip->tracks()[0];
    EXPECT_EQ(alpha.path, "");
    EXPECT_EQ(alpha.property, AnimationProperty::CanvasGroupAlpha);
    // This key names no interpolation and takes the track's "smooth"; the next key names
    // "constant", which overrides the track for that key alone.
    EXPECT_EQ(alpha.keys[0].interpolation, Interp::Smooth);
    EXPECT_EQ(alpha.keys[1].interpolation, Interp::Constant);
    const AnimationTrack& icon = clip->tracks()[1];
    EXPECT_EQ(icon.path, "Panel/Icon");
    EXPECT_EQ(icon.property, AnimationProperty::LocalPosition);
    // The suffix ".y" becomes first channel 1 with a count of 1. The key's single number still
    // sits in x, because key values are packed from the first slot whatever channel they drive.
    EXPECT_EQ(icon.firstChannel, 1);
    EXPECT_EQ(icon.channelCount, 1);
    EXPECT_FLOAT_EQ(icon.keys[0].value.x, -3.0f);
    const AnimationTrack& glow = clip->tracks()[2];
    EXPECT_EQ(glow.materialProperty, "_EmissionColor");
    // The whole colour is animated, so all four numbers of the array are used; y below is the
    // second of them.
    EXPECT_EQ(glow.channelCount, 4);
    EXPECT_FLOAT_EQ(glow.keys[0].value.y, 0.5f);
    const AnimationTrack& active = clip->tracks()[3];
    // On/off tracks store their keys as numbers: false becomes 0 here, and the second key shows
    // that a plain 1 is accepted just like true.
    EXPECT_FLOAT_EQ(active.keys[0].value.x, 0.0f);
    EXPECT_FLOAT_EQ(active.keys[1].value.x, 1.0f);

    ASSERT_EQ(clip->events().size(), 4u);
    // The file lists times 0.4, 0.3, 0.3 and 0, so the last entry comes first after sorting.
    EXPECT_EQ(clip->events()[0].function, "OnUnlockEvent");
    // An event with none of the string, int and float fields is valid and simply carries no
    // parameter.
    EXPECT_EQ(clip->events()[0].parameterType, AnimationEvent::ParameterType::None);
    EXPECT_EQ(clip->events()[1].intParameter, 3);  // equal times keep the file's order
    EXPECT_FLOAT_EQ(clip->events()[2].floatParameter, 1.5f);
    EXPECT_EQ(clip->events()[3].stringParameter, "hi");
}

TEST_F(AnimationClipJsonTest, ALoadedClipPlaysLikeOneBuiltInCode) {
    const auto json = nlohmann::json::parse(R"({
        "tracks": [ { "property": "localScale", "keys": [ { "time": 0, "value": [0, 0, 0] },
                                                          { "time": 1, "value": [2, 2, 2] } ] } ]
    })");
    std::string error;
    AnimationClipRef clip = AnimationClip::LoadJson(json, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->wrapMode(), WrapMode::Default);
    // The JSON gives no length, so it comes from the last key at 1.
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    SceneObject* o = SceneObject::Create("screen");
    o->AddComponent<Animation>()->setClip(clip, "ScaleShow");
    StepFrames(4, kDt);
    // The scale runs from 0 to 2 over one second, so 0.5 is the value at 0.25 s, which is where
    // four steps leave the clip.
    EXPECT_FLOAT_EQ(o->localScale().y, 0.5f);
}

// One row of the table of bad files. The name serves both as the test's suffix and as the file's
// name, so it must be unique and made of letters, digits or underscores; the error is the complete
// expected message.
struct BadClip {
    const char* name;
    const char* json;
    const char* error;
};

// Shows a case by its name in failure messages.
void PrintTo(const BadClip& c, std::ostream* os) {
    *os << c.name;
}

// Each bad file is written out and read back with LoadFile, the way Resources reads clips.
class BadClipTest : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClipTest, IsRefusedWithTheFieldAndTheReason) {
    const BadClip& c = GetParam();
    // The process id keeps test processes that run side by side out of each other's folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ym_bad_clips_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (std::string(c.name) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFile opens the file.
    std::ofstream(file) << c.json;
    std::string error;
    // This check and the next do not stop the test on failure, so the folder is still removed at
    // the end.
    EXPECT_EQ(AnimationClip::LoadFile(file, error), nullptr);
    EXPECT_EQ(error, c.error);
    std::filesystem::remove_all(dir);
}

// A valid key list to paste between raw strings, which the compiler joins into one. It keeps the
// keys correct in rows that are about another field, so that only the intended fault can be
// reported.
#define KEYS0 R"("keys": [ { "time": 0, "value": 0 } ])"

// Each message starts with the path of the offending field, with array indexes counted from 0: a
// fault in the second track's first key reads tracks[1].keys[0]. Unknown fields are refused rather
// than ignored, so a misspelt "lenght" is noticed. In the two line break rows the JSON escapes
// parse into real control characters, and the expected text shows them escaped again, which keeps
// a message on one line. Numbers appear as written, such as -0.5. The lambda at the end names each
// test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, BadClipTest,
    ::testing::Values(
        BadClip{"NotAnObject", "[]", "expected a JSON object at the top level"},
        BadClip{"UnknownTopField", R"({"lenght": 1})", "lenght: unknown field"},
        BadClip{"NameNotText", R"({"name": 3})", "name: expected a string"},
        BadClip{"LengthNotANumber", R"({"length": "1s"})", "length: expected a number"},
        BadClip{"NegativeLength", R"({"length": -1})", "length: must not be negative (got -1)"},
        BadClip{
            "UnknownWrapMode", R"({"wrapMode": "Forever"})",
            R"(wrapMode: unknown wrap mode "Forever" (expected Default, Once, Loop, PingPong or ClampForever))"},
        BadClip{
            "WrapModeWithALineBreak", R"({"wrapMode": "Lo\nop"})",
            R"(wrapMode: unknown wrap mode "Lo\nop" (expected Default, Once, Loop, PingPong or ClampForever))"},
        BadClip{"FieldWithALineBreak", R"({"len\r\ngth": 1})", R"(len\r\ngth: unknown field)"},
        BadClip{"TracksNotAnArray", R"({"tracks": {}})", "tracks: expected an array"},
        BadClip{"TrackNotAnObject", R"({"tracks": [3]})", "tracks[0]: expected an object"},
        BadClip{"TrackWithoutProperty", R"({"tracks": [{ )" KEYS0 R"( }]})", "tracks[0].property: missing"},
        BadClip{"UnknownProperty", R"({"tracks": [{ "property": "position", )" KEYS0 R"( }]})",
                R"(tracks[0].property: unknown property "position")"},
        BadClip{"UnknownChannel", R"({"tracks": [{ "property": "localPosition.w", )" KEYS0 R"( }]})",
                R"(tracks[0].property: unknown property "localPosition.w")"},
        BadClip{"ChannelOfAScalar", R"({"tracks": [{ "property": "canvasGroup.alpha.x", )" KEYS0 R"( }]})",
                R"(tracks[0].property: unknown property "canvasGroup.alpha.x")"},
        BadClip{"UnknownTrackField", R"({"tracks": [{ "property": "active", "target": "x", )" KEYS0 R"( }]})",
                "tracks[0].target: unknown field"},
        BadClip{"PathNotText", R"({"tracks": [{ "path": 1, "property": "active", )" KEYS0 R"( }]})",
                "tracks[0].path: expected a string"},
        BadClip{"NoKeys", R"({"tracks": [{ "property": "localScale.x" }]})", "tracks[0].keys: missing"},
        BadClip{"EmptyKeys", R"({"tracks": [{ "property": "localScale.x", "keys": [] }]})",
                "tracks[0].keys: a track needs at least one key"},
        BadClip{"KeyWithoutTime", R"({"tracks": [{ "property": "localScale.x", "keys": [{ "value": 1 }] }]})",
                "tracks[0].keys[0].time: missing"},
        BadClip{"KeyWithoutValue", R"({"tracks": [{ "property": "localScale.x", "keys": [{ "time": 1 }] }]})",
                "tracks[0].keys[0].value: missing"},
        BadClip{
            "UnknownKeyField",
            R"({"tracks": [{ "property": "localScale.x", "keys": [{ "time": 0, "value": 1, "ease": 1 }] }]})",
            "tracks[0].keys[0].ease: unknown field"},
        BadClip{"NegativeKeyTime",
                R"({"tracks": [{ "property": "localScale.x", "keys": [{ "time": -2, "value": 1 }] }]})",
                "tracks[0].keys[0].time: must not be negative (got -2)"},
        BadClip{"KeysOutOfOrder",
                R"({"tracks": [{ "property": "localScale.x",
                                 "keys": [{ "time": 1, "value": 1 }, { "time": 0.5, "value": 2 }] }]})",
                "tracks[0].keys[1].time: 0.5 comes before the previous key's 1 (keys must be in time order)"},
        BadClip{"VectorValueTooShort",
                R"({"tracks": [{ "property": "localPosition", "keys": [{ "time": 0, "value": [1, 2] }] }]})",
                "tracks[0].keys[0].value: expected an array of 3 numbers"},
        BadClip{
            "VectorValueNotNumbers",
            R"({"tracks": [{ "property": "image.color", "keys": [{ "time": 0, "value": [1, "red", 0, 1] }] }]})",
            "tracks[0].keys[0].value[1]: expected a number"},
        BadClip{"ScalarValueAsArray",
                R"({"tracks": [{ "property": "localPosition.x", "keys": [{ "time": 0, "value": [1] }] }]})",
                "tracks[0].keys[0].value: expected a number"},
        BadClip{"ActiveNotABoolean",
                R"({"tracks": [{ "property": "active", "keys": [{ "time": 0, "value": 2 }] }]})",
                "tracks[0].keys[0].value: expected true or false"},
        BadClip{
            "UnknownInterpolation",
            R"({"tracks": [{ "property": "localScale.x", "interpolation": "cubic", )" KEYS0 R"( }]})",
            R"(tracks[0].interpolation: unknown interpolation "cubic" (expected linear, constant or smooth))"},
        BadClip{"MaterialPropertyOnAnotherProperty",
                R"({"tracks": [{ "property": "image.color.a", "materialProperty": "_BaseColor", )" KEYS0
                R"( }]})",
                "tracks[0].materialProperty: only material.color tracks have a material property"},
        BadClip{"ErrorInALaterTrack",
                R"({"tracks": [{ "property": "active", "keys": [{ "time": 0, "value": true }] },
                               { "property": "sizeDelta", "keys": [{ "time": 0, "value": 5 }] }]})",
                "tracks[1].keys[0].value: expected an array of 2 numbers"},
        BadClip{"EventsNotAnArray", R"({"events": 1})", "events: expected an array"},
        BadClip{"EventWithoutFunction", R"({"events": [{ "time": 0 }]})", "events[0].function: missing"},
        BadClip{"EventWithEmptyFunction", R"({"events": [{ "time": 0, "function": "" }]})",
                "events[0].function: must not be empty"},
        BadClip{"EventWithoutTime", R"({"events": [{ "function": "OnUnlockEvent" }]})",
                "events[0].time: missing"},
        BadClip{"EventBeforeZero", R"({"events": [{ "time": -0.5, "function": "OnUnlockEvent" }]})",
                "events[0].time: must not be negative (got -0.5)"},
        BadClip{"EventWithTwoParameters",
                R"({"events": [{ "time": 0, "function": "F", "int": 1, "string": "a" }]})",
                "events[0]: an event has at most one of string, int and float"},
        BadClip{"EventIntNotWhole", R"({"events": [{ "time": 0, "function": "F", "int": 1.5 }]})",
                "events[0].int: expected a whole number"},
        BadClip{"UnknownEventField", R"({"events": [{ "time": 0, "function": "F", "args": [] }]})",
                "events[0].args: unknown field"},
        BadClip{"LengthShorterThanContent",
                R"({"length": 0.5, "events": [{ "time": 1, "function": "OnUnlockEvent" }]})",
                "length: 0.5 is shorter than the last key or event at 1"}),
    [](const auto& param) { return std::string(param.param.name); });

#undef KEYS0

// Clip files in a folder of their own, removed after the test.
class AnimationClipFileTest : public test::EngineTest {
protected:
    // The base set-up runs first and tear-down goes the other way round. The folder name joins
    // process id and test name, so tests running in parallel do not share files.
    void SetUp() override {
        EngineTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("ym_clips_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates the test's own folder and the subfolder in one call; a stream does not create
        // missing folders, so the tests write only below "Animations".
        std::filesystem::create_directories(dir / "Animations");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    // Takes a path relative to the test's folder and returns the full one, so that a call can be
    // passed straight to LoadFile. The file is closed before the return.
    std::filesystem::path Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = dir / relative;
        std::ofstream(file) << text;
        return file;
    }

    std::filesystem::path dir;
};

TEST_F(AnimationClipFileTest, AFileClipIsNamedAfterTheFileUnlessItSaysOtherwise) {
    std::string error;
    auto clip = AnimationClip::LoadFile(Write("Animations/ScaleShow.json", R"({"length": 0.25})"), error);
    ASSERT_TRUE(clip) << error;
    // The JSON has no name, so the file name without folder and extension is used.
    EXPECT_EQ(clip->name(), "ScaleShow");
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    // The file is called Other, but the name inside it takes precedence.
    clip = AnimationClip::LoadFile(Write("Animations/Other.json", R"({"name": "Named"})"), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "Named");
}

TEST_F(AnimationClipFileTest, MissingAndMalformedFilesGiveAReason) {
    std::string error;
    EXPECT_EQ(AnimationClip::LoadFile(dir / "Animations/Nothing.json", error), nullptr);
    EXPECT_EQ(error, "cannot be read (no such file)");
    // This device can be read without end, so the size limit has to hold during reading; a loader
    // that first read everything would never return.
    EXPECT_EQ(AnimationClip::LoadFile("/dev/zero", error), nullptr);
    EXPECT_EQ(error, "too large (over 1 MiB)");
    EXPECT_EQ(AnimationClip::LoadFile(Write("Animations/Broken.json", R"({"length": )"), error), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. What follows the prefix is the parser's own wording and is left open.
    EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
    // The text is well formed, but 1e400 is beyond the range of a double, so the parser rejects it
    // and the error has the same prefix as a syntax error.
    EXPECT_EQ(AnimationClip::LoadFile(Write("Animations/Huge.json", R"({"length": 1e400})"), error), nullptr);
    EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
}

TEST_F(AnimationClipFileTest, ResourcesLoadClipsByPathAndLogWhyABadOneFailed) {
    Write(
        "Animations/FadeShow.json",
        R"({"tracks": [{ "property": "canvasGroup.alpha", "keys": [{ "time": 0, "value": 0 }, { "time": 1, "value": 1 }] }]})");
    Write("Animations/Bad.json", R"({"wrapMode": "Sometimes"})");
    // Clip paths are resolved below this folder and are given without the .json extension.
    engine->resources().setRoot(dir);

    AnimationClipRef fade = Resources::Clip("Animations/FadeShow");
    ASSERT_TRUE(fade);
    // Compares the pointers, so a second clip with equal content would fail.
    EXPECT_EQ(Resources::Clip("Animations/FadeShow"), fade);  // read once, then kept
    EXPECT_EQ(Resources::Clip("Animations/Missing"), nullptr);

    // Requested last, after the missing clip, so that the newest log line is the one about this
    // file.
    EXPECT_EQ(Resources::Clip("Animations/Bad"), nullptr);
    const auto& lines = engine->log().lines();
    ASSERT_FALSE(lines.empty());
    // The log has to name the file as well as the field and the reason, since the caller gets only
    // a null clip.
    EXPECT_NE(lines.back().text.find("Bad.json"), std::string::npos) << lines.back().text;
    EXPECT_NE(lines.back().text.find("wrapMode: unknown wrap mode \"Sometimes\""), std::string::npos)
        << lines.back().text;

    SceneObject* screen = SceneObject::Create("Gift");
    // The track drives canvasGroup.alpha, so the object needs this component to receive the value
    // and to be read back below.
    screen->AddComponent<CanvasGroup>();
    screen->AddComponent<Animation>()->setClip(fade, "FadeShow");
    StepFrames(8, kDt);
    // Alpha rises from 0 to 1 over one second and eight steps make half a second, so a clip from a
    // file plays at the same pace as the scale clip above, which took four steps for a quarter.
    EXPECT_FLOAT_EQ(screen->GetComponent<CanvasGroup>()->alpha(), 0.5f);
}

}  // namespace
}  // namespace ym
