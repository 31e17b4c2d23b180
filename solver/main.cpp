// SPDX-License-Identifier: MIT
// zomo-solve: the fewest moves that win each course, and how to play them.
#include <iostream>
#include <string>
#include <vector>

#include "solver/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return solver::cli::run(arguments, std::cout, std::cerr);
}
