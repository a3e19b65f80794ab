#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ym {

// The monkey soak behind `yardmaster-soak`: seeded runs of random actions over the levels, each in a
// child process; a failing run is shrunk to the few actions it needs and written as a case to keep.
class SoakCommand {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;  // a run failed (crash, sanitizer report, broken rule, stuck yard)
    static constexpr int kBad = 2;     // bad usage or an unreadable file

    // Runs the soak with its arguments (without the program name); returns the exit code.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static const char* Usage();
};

}  // namespace ym
