#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ym {

// The level tool behind `yardmaster-levels`: validate, solve and measure level files. A library of
// its own beside the executable's main, so that tests run it in-process too.
class SolverCommand {
public:
    static constexpr int kOk = 0;
    static constexpr int kNoSolution = 1;  // solve: unsolvable, or out of bound
    static constexpr int kBad = 2;         // a bad file or bad usage

    // Runs the tool with its arguments (without the program name); returns the exit code.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static const char* Usage();
};

}  // namespace ym
