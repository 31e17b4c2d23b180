// SPDX-License-Identifier: MIT
// zomo-guide, a tool of the build: a program's manual page from its
// template, the guide's parts written in where the template says.
//
//   zomo-guide manual PROGRAM TEMPLATE OUT    PROGRAM: zomo, zomo-window or zomo-solve
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "guide.h"

namespace {

bool programNamed(const char* name, guide::Program& program) {
    for (guide::Program p : {guide::Program::Terminal, guide::Program::Window, guide::Program::Solver}) {
        if (std::strcmp(name, guide::programName(p)) == 0) {
            program = p;
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    guide::Program program {};
    if (argc != 5 || std::strcmp(argv[1], "manual") != 0 || !programNamed(argv[2], program)) {
        std::fputs("usage: zomo-guide manual zomo|zomo-window|zomo-solve TEMPLATE OUT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[3], std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "zomo-guide: cannot read %s\n", argv[3]);
        return 1;
    }
    std::ofstream out(argv[4], std::ios::binary);
    out << guide::manualPage(program, page.str());
    out.close();
    if (!out) {
        std::fprintf(stderr, "zomo-guide: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
