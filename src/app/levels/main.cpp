// yardmaster-levels: validates, solves and measures level files.
#include <iostream>
#include <string>
#include <vector>

#include "app/levels/SolverCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ym::SolverCommand::Run(args, std::cout, std::cerr);
}
