/*
 * Checks that the key-value store keeps its values through restarts, interrupted flushes and bad
 * files. Values change in memory, and Flush writes them to a temporary file that is then renamed
 * over the target. A hook called at each stage can return false to stop the flush there, which
 * stands in for a crash, and a second store opened on the same path shows what the next run would
 * find. Content that cannot be understood is moved aside, while a file that cannot be read for
 * lack of permission stays put. Log lines are counted along with the bytes.
 */
#include "platform/storage/FileKeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/text/TextFile.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

namespace fs = std::filesystem;
using Stage = FileKeyValueStore::FlushStage;

// A missing file also gives an empty string, so tests check existence separately where the
// difference matters.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream closes on return, so the bytes are in the file before a store opens it.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Each test works in a folder of its own under the system's temporary folder, removed afterwards.
class FileKeyValueStoreTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("ym-store-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // Clears what a stopped run with the same process id may have left, since a stray file
        // would change what the store reads.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Just the path: the file does not exist until a test or a flush makes it.
        file = dir / "profile.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        EngineTest::TearDown();
    }

    // Returns a count rather than a yes or no, so that a message logged twice fails a test
    // expecting 1.
    int LinesOf(LogSink::Level level, const std::string& containing) const {
        int n = 0;
        for (const auto& line : engine->log().lines())
            if (line.level == level && line.text.find(containing) != std::string::npos) ++n;
        return n;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(FileKeyValueStoreTest, ValuesRoundTripThroughTheFile) {
    const std::string awkward = "quote \" backslash \\ newline \n tab \t accent \xC3\xA9 {\"json\":1}";
    {
        FileKeyValueStore store(file);
        EXPECT_FALSE(store.HasKey("USER"));
        EXPECT_EQ(store.GetString("USER", "none"), "none");
        store.SetString("USER", R"({"level":3,"money":120})");
        store.SetString("awkward", awkward);
        store.SetString("gone", "soon");
        // Set and deleted before the flush, so the key never reaches the file and two of the three
        // members remain.
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Flush());
    }
    // The file is one JSON object of text members.
    const auto json = nlohmann::json::parse(ReadFile(file));
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json.size(), 2u);

    // The first store is out of scope by now, so these values can have come only from the file.
    FileKeyValueStore reread(file);
    EXPECT_EQ(reread.GetString("USER"), R"({"level":3,"money":120})");
    EXPECT_EQ(reread.GetString("awkward"), awkward);
    EXPECT_FALSE(reread.HasKey("gone"));
    EXPECT_FALSE(fs::exists(reread.tempFile())) << "a finished flush leaves no temporary file";
    EXPECT_TRUE(engine->log().lines().empty());
}

TEST_F(FileKeyValueStoreTest, MissingFileIsAnEmptyStoreAndNothingIsLogged) {
    FileKeyValueStore store(file);
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(engine->log().lines().empty());
    EXPECT_FALSE(fs::exists(file)) << "reading creates nothing";
}

TEST_F(FileKeyValueStoreTest, FlushCreatesMissingFolders) {
    const fs::path deep = dir / "a" / "b" / "c" / "store.json";
    FileKeyValueStore store(deep);
    store.SetString("k", "v");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(FileKeyValueStore(deep).GetString("k"), "v");
}

// The seam stops where it says: what is on disk at each stage.
TEST_F(FileKeyValueStoreTest, FlushPassesItsStagesInOrder) {
    FileKeyValueStore store(file);
    store.SetString("USER", std::string(1000, 'y'));
    // The content is {"USER":"..."} in compact form: 11 bytes around 1000 letters make 1011, and
    // the integer half is 505.
    const std::string full = std::to_string(nlohmann::json(store.values()).dump().size());
    const std::string half = std::to_string(std::stoul(full) / 2);
    // At each stage: which file holds the content, and how many bytes.
    std::vector<std::pair<Stage, std::string>> seen;
    store.setFlushHook([&](Stage reached) {
        const fs::path temp = store.tempFile();
        // The rename takes the temporary file away, so its absence is what switches the report to
        // the target at the last stage.
        seen.emplace_back(reached, fs::exists(temp) ? "temp " + std::to_string(fs::file_size(temp))
                                                    : "target " + std::to_string(fs::file_size(file)));
        return true;
    });
    ASSERT_TRUE(store.Flush());
    const std::vector<std::pair<Stage, std::string>> expected = {
        {Stage::TempCreated, "temp 0"},     {Stage::HalfWritten, "temp " + half},
        {Stage::Written, "temp " + full},   {Stage::Synced, "temp " + full},
        {Stage::Renamed, "target " + full},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(FileKeyValueStoreTest, FlushCutShortBeforeTheRenameKeepsTheOldFileWhole) {
    {
        FileKeyValueStore store(file);
        store.SetString("USER", "old");
        ASSERT_TRUE(store.Flush());
    }
    const std::string oldBytes = ReadFile(file);
    for (Stage stage : {Stage::TempCreated, Stage::HalfWritten, Stage::Written, Stage::Synced}) {
        SCOPED_TRACE(static_cast<int>(stage));
        FileKeyValueStore store(file);
        store.SetString("USER", "new");
        store.SetString("more", std::string(10000, 'x'));  // big enough that half a write is visible
        // Returns false at the chosen stage alone, so the flush passes the earlier stages and
        // stops exactly there.
        store.setFlushHook([stage](Stage reached) { return reached != stage; });
        EXPECT_FALSE(store.Flush());

        EXPECT_EQ(ReadFile(file), oldBytes);
        FileKeyValueStore afterCrash(file);
        // Comparing the whole map also shows that the key "more" did not slip in from the
        // interrupted flush.
        EXPECT_EQ(afterCrash.values(), (std::map<std::string, std::string>{{"USER", "old"}}));
        EXPECT_FALSE(fs::exists(dir / "profile.json.unreadable-1"));
    }
    EXPECT_TRUE(engine->log().lines().empty()) << "the old file always read cleanly";

    // A later flush goes through over the temporary file that the "crash" left behind.
    FileKeyValueStore store(file);
    // The hook belonged to the stores in the loop; this one has none and runs to the end.
    store.SetString("USER", "new");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(FileKeyValueStore(file).GetString("USER"), "new");
}

TEST_F(FileKeyValueStoreTest, FlushCutShortAfterTheRenameHasTheNewFileWhole) {
    {
        FileKeyValueStore store(file);
        store.SetString("USER", "old");
        ASSERT_TRUE(store.Flush());
    }
    FileKeyValueStore store(file);
    store.SetString("USER", "new");
    store.setFlushHook([](Stage reached) { return reached != Stage::Renamed; });
    // A false result does not prove that the old content is still there: stopping after the rename
    // reports failure although the new file is in place.
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(FileKeyValueStore(file).values(), (std::map<std::string, std::string>{{"USER", "new"}}));
}

TEST_F(FileKeyValueStoreTest, FirstFlushCutShortLeavesNoFile) {
    FileKeyValueStore store(file);
    store.SetString("USER", "new");
    // By this stage the temporary file is complete, yet it does not count as the store until it is
    // renamed.
    store.setFlushHook([](Stage reached) { return reached != Stage::Synced; });
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(FileKeyValueStore(file).values().empty());
    EXPECT_TRUE(engine->log().lines().empty());
}

TEST_F(FileKeyValueStoreTest, UnreadableFileIsKeptAsideLoggedAndTheStoreStartsEmpty) {
    // Some cases are broken JSON or broken text; others parse well but are not an object whose
    // members are all strings. Both kinds get the same treatment.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"USER\": \"abc\""},
        {"empty file", ""},
        {"an array", "[\"a\", \"b\"]"},
        {"a bare string", "\"USER\""},
        {"a number member", "{\"USER\": 3}"},
        {"a number too large for a double", "{\"USER\": 1e400}"},
        {"an object member", "{\"USER\": {\"level\": 3}}"},
        {"invalid UTF-8", "{\"USER\": \"\xFF\xFE\"}"},
    };
    int kept = 0;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        WriteFile(file, bytes);
        // Starts the log afresh, so the counts of 1 below concern this case alone.
        engine->log().Clear();
        // The file is read, and moved aside if bad, during construction.
        FileKeyValueStore store(file);
        ++kept;
        const fs::path aside = dir / ("profile.json.unreadable-" + std::to_string(kept));

        EXPECT_TRUE(store.values().empty());
        EXPECT_FALSE(fs::exists(file));
        ASSERT_TRUE(fs::exists(aside)) << "each bad file gets the next free name";
        EXPECT_EQ(ReadFile(aside), bytes) << "kept byte for byte";
        EXPECT_EQ(LinesOf(LogSink::Level::Warning, file.string()), 1);
        // The aside path begins with the file's own path, so a line naming it matches the check
        // above too. With both counts at 1, a single warning names both.
        EXPECT_EQ(LinesOf(LogSink::Level::Warning, aside.string()), 1) << "the warning says where it went";
    }
    // Every earlier copy is still there and untouched.
    for (int n = 1; n <= kept; ++n) {
        // Suffixes start at 1 and the array at 0, so unreadable-3 holds the bytes of cases[2].
        EXPECT_EQ(ReadFile(dir / ("profile.json.unreadable-" + std::to_string(n))),
                  cases[static_cast<std::size_t>(n - 1)].second);
    }
    // The store works normally afterwards.
    FileKeyValueStore store(file);
    store.SetString("USER", "fresh");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(FileKeyValueStore(file).GetString("USER"), "fresh");
}

TEST_F(FileKeyValueStoreTest, AFileTooLargeToBeAStoreIsKeptAsideLikeOtherUnreadableContent) {
    // This is well-formed JSON, so size is the one reason to refuse it: the 12 bytes around the
    // text put it 12 over the limit.
    const std::string huge = "{\"USER\": \"" + std::string(TextFile::kMaxBytes, 'x') + "\"}";
    WriteFile(file, huge);
    FileKeyValueStore store(file);
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(fs::file_size(dir / "profile.json.unreadable-1"), huge.size());
    EXPECT_EQ(LinesOf(LogSink::Level::Warning, "too large"), 1);
}

// In a child process that cannot read the file (as another user when the tests run as root, who reads
// every file): the store leaves the file where it is, says so once, writes nothing over it while it
// cannot be read, and takes its values back once it can. The child's exit code is the first check
// that failed, 0 when all held.
int ReadDeniedChild(Engine& engine, const fs::path& file) {
    // The group must change first, since after giving up root the process may no longer change it.
    // Exit code 100 tells the parent to skip the test rather than fail it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 100;
    engine.log().Clear();
    FileKeyValueStore store(file);
    int warnings = 0;
    for (const auto& line : engine.log().lines())
        warnings += line.text.find("cannot be read (Permission denied)") != std::string::npos ? 1 : 0;
    // Both counts are needed: one matching line, and no other line beside it.
    if (warnings != 1 || engine.log().lines().size() != 1) return 1;
    if (!store.values().empty()) return 2;
    store.SetString("USER", "fresh");
    store.SetString("new", "kept too");
    // Two attempts show that the refusal lasts, and that the second flush does not write over the
    // file either.
    if (store.Flush() || store.Flush()) return 3;
    if (engine.log().lines().size() != 1) return 4;  // said once
    // Permitted because this process owns the file, although it cannot read it.
    if (::chmod(file.c_str(), 0600) != 0) return 5;
    if (!store.Flush()) return 6;
    // For a key on both sides the file wins: "stored" replaces the "fresh" set while the file was
    // unreadable. A key known only in memory survives.
    if (store.GetString("USER") != "stored" || store.GetString("new") != "kept too") return 7;
    return 0;
}

TEST_F(FileKeyValueStoreTest, AFileThatCannotBeReadStaysInPlaceAndIsNotWrittenOverUntilItCanBe) {
    WriteFile(file, R"({"USER": "stored"})");
    // The child, perhaps as "nobody", must own the file (to give its permission back) and the folder.
    if (::geteuid() == 0 &&
        (::chown(dir.c_str(), 65534, 65534) != 0 || ::chown(file.c_str(), 65534, 65534) != 0))
        GTEST_SKIP() << "cannot hand the file to another user";
    // Mode 0 shuts out the owner too, but not root, which is why the child changes user first.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    // Giving up root cannot be undone, so a child process does it and the test process keeps its
    // rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running destructors or TearDown, which would delete the folder
    // that the parent still has to check.
    if (child == 0) ::_exit(ReadDeniedChild(*engine, file));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has meaning only after a normal exit; a child killed by a signal fails here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot run as another user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first check that failed in the child";
    EXPECT_FALSE(fs::exists(dir / "profile.json.unreadable-1")) << "not moved aside";
    // The child has set the mode to 0600, so the parent can read the file as the same user or as
    // root.
    const nlohmann::json saved = nlohmann::json::parse(ReadFile(file), nullptr, false);
    EXPECT_EQ(saved.value("USER", ""), "stored");
    EXPECT_EQ(saved.value("new", ""), "kept too");
}

TEST_F(FileKeyValueStoreTest, FailedFlushLogsAnErrorAndLeavesTheTargetAlone) {
    // The folder cannot be made: a plain file stands where it should be.
    WriteFile(dir / "blocker", "keep me");
    FileKeyValueStore underFile(dir / "blocker" / "store.json");
    underFile.SetString("k", "v");
    EXPECT_FALSE(underFile.Flush());
    EXPECT_EQ(LinesOf(LogSink::Level::Error, "blocker"), 1);
    EXPECT_EQ(ReadFile(dir / "blocker"), "keep me");

    // The target is a folder: it is neither moved aside nor replaced, and no temporary file stays.
    const fs::path folder = dir / "folder.json";
    fs::create_directories(folder);
    WriteFile(folder / "inside", "precious");
    engine->log().Clear();
    FileKeyValueStore onFolder(folder);
    // The constructor already warns about the folder, and the flush below adds an error of its
    // own.
    EXPECT_EQ(LinesOf(LogSink::Level::Warning, folder.string()), 1);
    onFolder.SetString("k", "v");
    EXPECT_FALSE(onFolder.Flush());
    EXPECT_EQ(LinesOf(LogSink::Level::Error, folder.string()), 1);
    EXPECT_EQ(ReadFile(folder / "inside"), "precious");
    EXPECT_FALSE(fs::exists(onFolder.tempFile()));
}

TEST_F(FileKeyValueStoreTest, ValueThatIsNotUtf8FailsTheFlushAndKeepsTheOldFile) {
    {
        FileKeyValueStore store(file);
        store.SetString("USER", "old");
        ASSERT_TRUE(store.Flush());
    }
    FileKeyValueStore store(file);
    // A JSON string must be valid UTF-8, and FF never is. The flush fails as a whole instead of
    // storing an altered value.
    store.SetString("USER", "\xFF");
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(LinesOf(LogSink::Level::Error, file.string()), 1);
    EXPECT_EQ(FileKeyValueStore(file).GetString("USER"), "old");
}

}  // namespace
}  // namespace ym
