// yardmaster-soak: the monkey soak, random actions over the levels under the sanitizers.
#include <iostream>
#include <string>
#include <vector>

#include "app/soak/SoakCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ym::SoakCommand::Run(args, std::cout, std::cerr);
}
