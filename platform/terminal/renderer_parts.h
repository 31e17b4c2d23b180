// SPDX-License-Identifier: MIT
// What the renderer's files share: renderer.cpp (the cells, the cursor and
// the hidden words), colours.cpp (the pen) and size_message.cpp (the
// request for a larger terminal).
#pragma once

#include <cstdio>
#include <string>

namespace term::rendering {

// A number in decimal, as escape sequences carry it.
inline void appendNumber(int n, std::string& out) {
    char buffer[12];
    int len = std::snprintf(buffer, sizeof buffer, "%d", n);
    out.append(buffer, static_cast<std::size_t>(len));
}

}  // namespace term::rendering
