// SPDX-License-Identifier: MIT
// The console writer fed anything: text and escape sequences through both
// ways of writing, cursor moves, colours, saves and restores.  Whatever comes
// in, the cursor stays on the screen, every wide character keeps both its
// halves, every cell has a look, and a saved screen comes back cell for cell.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pc98/display.h"
#include "platform/pc98/text_console.h"

namespace {

// Aborting makes libFuzzer report the input as a crash. Since this never returns, code after a
// check may rely on what was checked.
[[noreturn]] void fault(const char* what, int column, int row) {
    std::fprintf(stderr, "console fault: %s at column %d, row %d\n", what, column, row);
    std::abort();
}

void checkCursor(const pc98::TextConsole& console) {
    if (console.column() < 1 || console.column() > pc98::Columns || console.row() < 1 || console.row() > pc98::Rows) {
        fault("cursor off the screen", console.column(), console.row());
    }
}

// Walks the whole screen and tests each wide pair from both halves, so an orphan of either kind is
// found.
void checkScreen(const pc98::TextConsole& console) {
    checkCursor(console);
    for (int row = 1; row <= pc98::Rows; ++row) {
        for (int column = 1; column <= pc98::Columns; ++column) {
            const pc98::Cell& c = console.cell(column, row);
            if (c.part == pc98::CellPart::WideLeft) {
                // Has to come before the read of column + 1, which would otherwise lie past the
                // row's end.
                if (column == pc98::Columns) fault("left half in the last column", column, row);
                const pc98::Cell& right = console.cell(column + 1, row);
                if (right.part != pc98::CellPart::WideRight || right.code != c.code) {
                    fault("left half without its right half", column, row);
                }
            } else if (c.part == pc98::CellPart::WideRight) {
                // Column 1 has no left neighbour, so c stands in for it and the column test below
                // reports the fault.
                const pc98::Cell& left = column > 1 ? console.cell(column - 1, row) : c;
                if (column == 1 || left.part != pc98::CellPart::WideLeft || left.code != c.code) {
                    fault("right half without its left half", column, row);
                }
            } else if (c.part != pc98::CellPart::Single) {
                fault("cell of no kind", column, row);
            }
            pc98::Glyph g = pc98::glyphOf(c);
            // The zero must lie inside the array itself, or reading the glyph as a C string would
            // run past it.
            if (std::memchr(g.utf8, 0, sizeof g.utf8) == nullptr) fault("glyph text unterminated", column, row);
            // A wide character takes two display columns between its halves
            // (a box glyph one each), a one-cell character one, so the
            // picture on a terminal lines up with the model.
            if (c.part == pc98::CellPart::WideRight) {
                // Reached only once the left half is proved to be there, so column - 1 is valid.
                // Widths 2 + 0 and 1 + 1 pass, 1 + 0 does not.
                if (pc98::glyphOf(console.cell(column - 1, row)).width + g.width != 2) {
                    fault("wide character's halves not two columns", column, row);
                }
            } else if (c.part == pc98::CellPart::Single && g.width != 1) {
                fault("one-cell character not one column", column, row);
            }
        }
    }
}

}  // namespace

// Each pass spends input bytes on choosing one operation and its arguments, until none remain. The
// cursor is checked after every operation, the whole screen only before a save and at the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    pc98::TextConsole console;
    std::vector<std::uint8_t> saved;
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
        case 1:
        case 2: {
            // The string may hold zero bytes or stop in the middle of an escape sequence, so its
            // length is passed along.
            std::string bytes = in.ConsumeRandomLengthString(64);
            console.writeConsole(bytes.data(), bytes.size());
            break;
        }
        case 3:
        case 4: {
            std::string bytes = in.ConsumeRandomLengthString(64);
            console.writeText(bytes.data(), bytes.size());
            break;
        }
        case 5: {
            // Values from -2 to 0 lie before the first column and row, so the console itself must
            // keep the cursor in range.
            int column = in.ConsumeIntegralInRange<int>(-2, 83);
            int row = in.ConsumeIntegralInRange<int>(-2, 28);
            console.moveCursor(column, row);
            break;
        }
        case 6: console.setTextColour(static_cast<Colour>(in.ConsumeIntegralInRange<int>(-1, 9))); break;
        // A random 16-bit value would be 512 once in 65,536 draws; the coin toss brings it up
        // about half the time.
        case 7: console.setTextAttribute(in.ConsumeBool() ? 512 : in.ConsumeIntegral<std::int16_t>()); break;
        case 8:
            // Nothing is saved at first, so the first visit has to save. Later a coin toss chooses
            // between a new save and a restore, and restore is only given bytes that save has
            // filled.
            if (saved.empty() || in.ConsumeBool()) {
                saved.assign(pc98::Columns * pc98::Rows * sizeof(pc98::Cell), 0);
                // A broken screen is reported here by its own defect, before it can be copied.
                checkScreen(console);
                console.save(saved.data());
                // Restoring into a second console tests the round trip without disturbing the one
                // being fed.
                pc98::TextConsole copy;
                copy.restore(saved.data());
                for (int row = 1; row <= pc98::Rows; ++row) {
                    for (int column = 1; column <= pc98::Columns; ++column) {
                        if (!(copy.cell(column, row) == console.cell(column, row))) {
                            fault("saved screen came back otherwise", column, row);
                        }
                    }
                }
            } else {
                console.restore(saved.data());
            }
            break;
        default: {
            std::size_t total = 0;
            for (const pc98::SecretRun& run : console.takeSecretRuns()) {
                if (run.column < 1 || run.column > pc98::Columns || run.row < 1 || run.row > pc98::Rows) {
                    fault("secret run off the screen", run.column, run.row);
                }
                total += run.bytes.size();
            }
            // Secret bytes can only come from strings cut from the input, so a single take holding
            // more than size, say 41 from 40, means some were repeated or made up.
            if (total > size) fault("more secret bytes than were written", 0, 0);
            break;
        }
        }
        checkCursor(console);
    }
    // Covers operations since the last save, and an empty input, where the loop never runs and the
    // new console is checked as it stands.
    checkScreen(console);
    return 0;
}
