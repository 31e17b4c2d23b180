// SPDX-License-Identifier: MIT
// Shift-JIS text as UTF-8.  See shift_jis.h.
#include "platform/pc98/shift_jis.h"

#include "platform/pc98/display.h"

namespace pc98 {

std::string utf8OfShiftJis(std::string_view text, char32_t missing) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        ShiftJisCode c = codeAt(text, at);
        // codeAt reports 1 or 2 bytes, so the loop always moves on, even past a code that gives no
        // output.
        at += static_cast<std::size_t>(c.bytes);
        std::uint32_t unicode = unicodeOf(c.code);
        if (unicode == 0) unicode = missing;
        if (unicode == 0) continue;
        char utf8[8];
        // utf8Encode fills the buffer while the arguments are evaluated, before append reads it.
        out.append(utf8, static_cast<std::size_t>(utf8Encode(unicode, utf8)));
    }
    return out;
}

}  // namespace pc98
