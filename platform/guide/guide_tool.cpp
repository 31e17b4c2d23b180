// SPDX-License-Identifier: MIT
// zomo-guide, a tool of the build: a program's manual page from its
// template, the guide's parts written in where the template says.
//
//   zomo-guide manual PROGRAM TEMPLATE OUT    PROGRAM: zomo, zomo-window or zomo-solve
//   zomo-guide json PROGRAM LANGUAGE LAYOUT   the guide as JSON on standard output (guide::json):
//                                             PROGRAM also "page", LANGUAGE en or ja, LAYOUT
//                                             0, 1 or 2, the layout whose map is marked in use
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

int usage() {
    std::fputs(
        "usage: zomo-guide manual zomo|zomo-window|zomo-solve TEMPLATE OUT\n"
        "       zomo-guide json zomo|zomo-window|zomo-solve|page en|ja 0|1|2\n",
        stderr);
    return 2;
}

// The guide as JSON, for a web page's build.
int json(const char* name, const char* language, const char* layout) {
    guide::Program program {};
    if (std::strcmp(name, "page") == 0) {
        program = guide::Program::Page;
    } else if (!programNamed(name, program)) {
        return usage();
    }
    const bool japanese = std::strcmp(language, "ja") == 0;
    if ((!japanese && std::strcmp(language, "en") != 0) || std::strlen(layout) != 1 || layout[0] < '0' ||
        layout[0] >= '0' + guide::Layouts) {
        return usage();
    }
    const std::string text =
        guide::json(program, japanese ? guide::Language::Japanese : guide::Language::English, layout[0] - '0') + "\n";
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fputs("zomo-guide: cannot write the guide\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "json") == 0) return json(argv[2], argv[3], argv[4]);
    guide::Program program {};
    if (argc != 5 || std::strcmp(argv[1], "manual") != 0 || !programNamed(argv[2], program)) return usage();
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
