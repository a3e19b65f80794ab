#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ym::test {

// A path, under the name given, in a temporary folder that no other test process writes: ctest
// runs the tests of one binary as parallel processes, and other checkouts may run theirs at the
// same time.
inline std::filesystem::path TempPath(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("ym-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder / name;
}

}  // namespace ym::test
