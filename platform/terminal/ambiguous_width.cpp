// SPDX-License-Identifier: MIT
#include "ambiguous_width.h"

#include <cstring>

namespace term::ambiguous {

// The match is exact, case included: "WIDE" gives Unknown.
Width fromEnvironment(const char* value) {
    if (value == nullptr) return Width::Unknown;
    if (std::strcmp(value, "wide") == 0) return Width::Wide;
    if (std::strcmp(value, "narrow") == 0) return Width::Narrow;
    return Width::Unknown;
}

Width takeAnswer(std::string& bytes, int row) {
    // A sequence that doesn't fit is passed over and the search resumes at the next ESC, so an
    // arrow key typed before the answer doesn't hide it.
    for (std::size_t start = bytes.find('\x1b'); start != std::string::npos; start = bytes.find('\x1b', start + 1)) {
        // ESC [ digits ; digits R, the row being the one asked about
        std::size_t i = start + 1;
        if (i >= bytes.size() || bytes[i] != '[') continue;
        ++i;
        int numbers[2] = {0, 0};
        int count = 0;
        int digits = 0;
        bool good = true;
        for (; i < bytes.size(); ++i) {
            char c = bytes[i];
            if (c >= '0' && c <= '9') {
                // Four digits at most keep the number well within an int.
                if (++digits > 4) {
                    good = false;
                    break;
                }
                numbers[count] = numbers[count] * 10 + (c - '0');
            } else if (c == ';' && count == 0 && digits > 0) {
                count = 1;
                digits = 0;
            } else {
                break;
            }
        }
        if (!good || i >= bytes.size() || bytes[i] != 'R' || count != 1 || digits == 0) continue;
        // A report for another row stays in bytes.
        if (numbers[0] != row) continue;
        int column = numbers[1];
        // The cut runs from ESC through R: "a", ESC [2;3R, "b" leaves "ab" and gives Wide.
        bytes.erase(start, i + 1 - start);
        return column == 3 ? Width::Wide : Width::Narrow;
    }
    return Width::Unknown;
}

}  // namespace term::ambiguous
