// SPDX-License-Identifier: MIT
// How wide the terminal draws characters of ambiguous East Asian width.
//
// Many Japanese users have their terminal draw box drawing, ▼ and the like
// two columns wide.  At start-up the back end writes one such character at
// the start of row 2 and asks where the cursor went (CSI 6n): column 3 means
// two columns.  The answer (CSI 2 ; column R) comes in among whatever keys
// were typed meanwhile; those are kept for the game.  ZOMO_AMBIGUOUS=wide or
// narrow settles the matter without asking.  Pure: no I/O.
#pragma once

#include <string>

namespace term::ambiguous {

// What is written after entering the alternate screen: the box glyph ─ (of
// ambiguous width) at the start of row 2, the question, and the line
// cleared again.  Row 2, not row 1: the answer for row 1 (CSI 1 ; 3 R) is
// also what xterm sends for F3 with a modifier.
inline constexpr char Probe[] = "\x1b[2;1H\xe2\x94\x80\x1b[6n\x1b[2;1H\x1b[2K";
inline constexpr int ProbeRow = 2;

enum class Width { Unknown, Narrow, Wide };

// The width ZOMO_AMBIGUOUS names ("wide" or "narrow"); Unknown for anything
// else, or no variable.
Width fromEnvironment(const char* value);

// The row the probe's answer names in a terminal of that many rows: row 2,
// or row 1 in a one-row terminal, where the cursor cannot go lower.
inline int answerRow(int rows) { return rows >= ProbeRow ? ProbeRow : 1; }

// Looks through the bytes read since the probe for its answer, naming row.  When it is
// there, it is cut out of bytes (everything else stays, in order) and the
// width it shows comes back; else Unknown, and bytes are left as they are
// (the answer may still be on its way, or half of it read).
Width takeAnswer(std::string& bytes, int row = ProbeRow);

}  // namespace term::ambiguous
