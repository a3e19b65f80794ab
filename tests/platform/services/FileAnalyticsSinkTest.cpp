/*
 * Checks that analytics events reach a file as one JSON object per line, with the event name first
 * and the fields in the order given. File tests work in a folder of their own and compare raw
 * bytes, covering escaping, appending, invalid text and a path that cannot be opened. The last
 * test uses the in-memory sink instead and looks fields up by name.
 */
#include "platform/services/FileAnalyticsSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "support/EngineFixture.h"

namespace ym {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

AnalyticsEvent LevelStart(int64_t level, int64_t attempt) {
    return {"level_start",
            {{"level", level}, {"attempt", attempt}, {"mission_type", "Level"}, {"mission_name", "Level"}}};
}

class FileAnalyticsSinkTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("ym-analytics-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The error_code overload reports a failed removal without throwing, so the base TearDown
        // still runs.
        std::error_code ec;
        fs::remove_all(dir, ec);
        EngineTest::TearDown();
    }

    fs::path dir;
};

TEST_F(FileAnalyticsSinkTest, WritesOneCompactJsonObjectPerLineAsEachEventIsSent) {
    const fs::path file = dir / "analytics.jsonl";
    FileAnalyticsSink sink(file);
    sink.Send(LevelStart(3, 1));
    // Already on disk, with the sink still open.
    EXPECT_EQ(ReadFile(file),
              "{\"event\":\"level_start\",\"level\":3,\"attempt\":1,\"mission_type\":\"Level\","
              "\"mission_name\":\"Level\"}\n");
    // The largest int64_t must come out digit for digit; a trip through a double would turn the
    // final 807 into 808.
    sink.Send(
        {"odd", {{"text", "say \"hi\"\nbye"}, {"big", std::numeric_limits<int64_t>::max()}, {"neg", -7}}});
    sink.Send({"bare", {}});
    EXPECT_EQ(ReadFile(file),
              "{\"event\":\"level_start\",\"level\":3,\"attempt\":1,\"mission_type\":\"Level\","
              "\"mission_name\":\"Level\"}\n"
              "{\"event\":\"odd\",\"text\":\"say \\\"hi\\\"\\nbye\",\"big\":9223372036854775807,\"neg\":-7}\n"
              "{\"event\":\"bare\"}\n");
}

TEST_F(FileAnalyticsSinkTest, AppendsToTheEventsOfEarlierRunsInANewFolder) {
    const fs::path file = dir / "data" / "user" / "analytics.jsonl";
    // Each sink is a temporary that is gone at the end of its statement, so the second one reopens
    // the file and must append.
    FileAnalyticsSink(file).Send(LevelStart(1, 1));
    FileAnalyticsSink(file).Send(LevelStart(1, 2));
    EXPECT_EQ(
        ReadFile(file),
        "{\"event\":\"level_start\",\"level\":1,\"attempt\":1,\"mission_type\":\"Level\",\"mission_name\":"
        "\"Level\"}\n"
        "{\"event\":\"level_start\",\"level\":1,\"attempt\":2,\"mission_type\":\"Level\",\"mission_name\":"
        "\"Level\"}\n");
}

TEST_F(FileAnalyticsSinkTest, TextThatIsNotUtf8StillGivesAValidLine) {
    const fs::path file = dir / "analytics.jsonl";
    // The byte FF never occurs in UTF-8, so it is replaced by U+FFFD, written as EF BF BD.
    FileAnalyticsSink(file).Send({"e", {{"name", "bad \xFF byte"}}});
    EXPECT_EQ(ReadFile(file), "{\"event\":\"e\",\"name\":\"bad \xEF\xBF\xBD byte\"}\n");
}

TEST_F(FileAnalyticsSinkTest, FileThatCannotBeOpenedIsLoggedOnceAndEventsAreDropped) {
    // A plain file where the path needs a folder makes opening fail even for root, which a
    // permission change would not.
    std::ofstream(dir / "blocker") << "x";
    FileAnalyticsSink sink(dir / "blocker" / "analytics.jsonl");
    sink.Send(LevelStart(1, 1));
    sink.Send(LevelStart(1, 2));
    EXPECT_FALSE(sink.isOpen());
    int errors = 0;
    for (const auto& line : engine->log().lines()) errors += line.level == LogSink::Level::Error;
    EXPECT_EQ(errors, 1);
}

TEST(RecordingAnalyticsSinkTest, KeepsEventsWithTypedFields) {
    RecordingAnalyticsSink sink;
    sink.Send(LevelStart(4, 2));
    ASSERT_EQ(sink.events().size(), 1u);
    const AnalyticsEvent& e = sink.events()[0];
    EXPECT_EQ(e.name, "level_start");
    ASSERT_NE(e.Find("level"), nullptr);
    EXPECT_EQ(*e.Find("level"), AnalyticsValue(int64_t{4}));
    EXPECT_EQ(*e.Find("mission_name"), AnalyticsValue(std::string("Level")));
    // An absent field gives null, hence the check above before the first dereference.
    EXPECT_EQ(e.Find("score"), nullptr);
}

}  // namespace
}  // namespace ym
