/*
 * Checks that a file is read whole up to a size limit and otherwise refused with a status and a
 * readable reason. Tests write small files into a temporary folder, or point the reader at a
 * device, a missing path or a folder.
 */
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ym {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ym-textfile-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that closes at the end of its statement, so the content is written
    // out before the path is returned.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(TextFileTest, ReadsUpToItsBoundAndRefusesMore) {
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t bound;
        TextFile::Status status;
    };
    // The bound is inclusive: 10 bytes pass a bound of 10 and 11 do not.
    const Case cases[] = {{"empty", 0, 10, TextFile::Status::Read},
                          {"at the bound", 10, 10, TextFile::Status::Read},
                          {"one byte over", 11, 10, TextFile::Status::TooLarge},
                          {"larger than one piece", 200 * 1024, 256 * 1024, TextFile::Status::Read},
                          {"over by pieces", 200 * 1024, 100 * 1024, TextFile::Status::TooLarge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes(c.size, 'x');
        const TextFile read = TextFile::Read(Write("f", bytes), c.bound);
        EXPECT_EQ(read.status, c.status);
        // A refused file gives no text at all, not the part that was within the bound.
        EXPECT_EQ(read.text, c.status == TextFile::Status::Read ? bytes : "");
    }
}

TEST_F(TextFileTest, SaysWhyAFileWasNotRead) {
    // This device never ends, so the default bound has to stop the reading itself; waiting for the
    // end of the file would hang.
    const TextFile endless = TextFile::Read("/dev/zero");
    EXPECT_EQ(endless.status, TextFile::Status::TooLarge);
    EXPECT_EQ(endless.Reason(), "too large (over 1 MiB)");
    EXPECT_EQ(TextFile::Read(Write("g", "12345"), 4).Reason(), "too large (over 4 bytes)");

    const TextFile missing = TextFile::Read(dir / "none");
    EXPECT_EQ(missing.status, TextFile::Status::NotFound);
    EXPECT_EQ(missing.Reason(), "cannot be read (no such file)");

    const TextFile folder = TextFile::Read(dir);
    EXPECT_EQ(folder.status, TextFile::Status::CannotRead);
    EXPECT_EQ(folder.Reason(), "cannot be read (Is a directory)");

    // A successful read has an empty reason.
    EXPECT_EQ(TextFile::Read(Write("h", "ok")).Reason(), "");
}

}  // namespace
}  // namespace ym
