// SPDX-License-Identifier: MIT
// Small helpers the test programs share: a number as the game writes it in
// full-width digits (UTF-8, as a terminal shows it), a word quoted for sh,
// and a command's standard output.
#pragma once

#include <cstdio>
#include <string>

namespace gametest {

// 46 -> "４６".
inline std::string fullWidth(int value) {
    static const char* const digits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string text;
    for (char c : std::to_string(value)) text += digits[c - '0'];
    return text;
}

inline std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs a command; its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        pclose(pipe);
    }
    return text;
}

}  // namespace gametest
