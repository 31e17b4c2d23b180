// SPDX-License-Identifier: MIT
// What the guide's words and its renderers share: which programs a word is
// for, and a word in both languages.
#pragma once

#include <string>

#include "guide.h"

namespace guide::parts {

inline constexpr unsigned Terminal = 1, Window = 2, Page = 4, Solver = 8;
inline constexpr unsigned Games = Terminal | Window | Page;

constexpr unsigned bitOf(Program program) {
    switch (program) {
    case Program::Terminal: return Terminal;
    case Program::Window: return Window;
    case Program::Page: return Page;
    case Program::Solver: return Solver;
    }
    return 0;
}

struct Words {
    const char* english;
    const char* japanese;
    std::string in(Language language) const { return language == Language::Japanese ? japanese : english; }
};

}  // namespace guide::parts
