// SPDX-License-Identifier: MIT
#include "support.h"

#include "platform/pc98/beeper.h"
#include "platform/pc98/display.h"
#include "platform/pc98/screen_dump.h"
#include "platform/pc98/shift_jis.h"
#include "tests/support/headless_keys.h"

#include <cmath>

namespace zomotest {

// The screen helpers below read the machine's one console through this, so they describe the
// screen as it stands at the moment of the call. Columns and rows count from 1.
const pc98::Cell& cellAt(int column, int row) { return machine::console().cell(column, row); }

int colourAt(int column, int row) { return pc98::colourIndex(cellAt(column, row).attribute); }
bool reversedAt(int column, int row) { return (cellAt(column, row).attribute & pc98::AttrReverse) != 0; }
// The attribute has a bit for visible text and none for hidden text, so secret is the bit being
// clear.
bool secretAt(int column, int row) { return (cellAt(column, row).attribute & pc98::AttrVisible) == 0; }

std::string textAt(int column, int row, int width) {
    std::string out;
    // The range is cut off at the last column, so a width that reaches past the right edge gives a
    // shorter text instead of reading beyond the row.
    for (int c = column; c < column + width && c <= pc98::Columns; ++c) {
        const pc98::Cell& cell = cellAt(c, row);
        if ((cell.attribute & pc98::AttrVisible) == 0) {
            out += ' ';
            continue;
        }
        pc98::Glyph g = pc98::glyphOf(cell);
        out += g.utf8;
    }
    return out;
}

std::string bytesAt(int column, int row, int width) {
    std::string out;
    // The result keeps one byte a column, so a byte offset in it is also a column offset. A
    // visible wide character puts both its bytes at its left half and nothing at its right half. A
    // range that begins on a right half therefore starts one byte short, and one that ends on a
    // left half runs one byte over.
    for (int c = column; c < column + width && c <= pc98::Columns; ++c) {
        const pc98::Cell& cell = cellAt(c, row);
        // This test comes before the one for right halves, so a hidden wide character gives two
        // blanks and the text after it keeps its place.
        if ((cell.attribute & pc98::AttrVisible) == 0) {
            out += ' ';
        } else if (cell.part == pc98::CellPart::WideRight) {
            continue;
        } else if (cell.code >= 0x100) {
            // The high byte goes first, as Shift-JIS orders them: code 0x824F becomes the bytes 82
            // 4F.
            out += static_cast<char>(cell.code >> 8);
            out += static_cast<char>(cell.code & 0xFF);
        } else {
            out += static_cast<char>(cell.code);
        }
    }
    return out;
}

std::string rowBytes(int row) {
    // Second bytes in Shift-JIS start at 0x40, so trimming 0x20 from the end can't cut a wide
    // character in half.
    std::string line = bytesAt(1, row, pc98::Columns);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string rowText(int row) {
    // A row that holds only secret text also trims to "", so a test that wants the row truly empty
    // has to ask secretAt as well.
    std::string line = textAt(1, row, pc98::Columns);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string fullWidth(int value) {
    std::string out;
    for (char c : std::to_string(value)) {
        // Skips the minus sign of a negative number, so only digits are written.
        if (c < '0' || c > '9') continue;
        out += '\x82';
        // Full-width 0 to 9 are 82 4F to 82 58 in Shift-JIS; 46 gives 82 53 82 55.
        out += static_cast<char>(0x4F + (c - '0'));
    }
    return out;
}

std::string utf8(const std::string& sjis) { return pc98::utf8OfShiftJis(sjis, U'?'); }

PieceLook pieceLook(PieceCode code) {
    // Only codes that stand on a piece's anchor have a case. The other parts of a piece and the
    // empty cell reach the default, and cellTableFault relies on that to pick out anchors.
    switch (code) {
    case PieceFatherTop: return {ShapeVertical, 1, "父親"_sj, 2, 3};
    case PieceMotherTop: return {ShapeVertical, 4, "母親"_sj, 2, 3};
    case PieceMaidTop: return {ShapeVertical, 5, "下女"_sj, 2, 3};
    case PieceManservantTop: return {ShapeVertical, 3, "下男"_sj, 2, 3};
    case PieceFatherLeft: return {ShapeHorizontal, 1, "父親"_sj, 6, 1};
    case PieceMotherLeft: return {ShapeHorizontal, 4, "母親"_sj, 6, 1};
    case PieceMaidLeft: return {ShapeHorizontal, 5, "下女"_sj, 6, 1};
    case PieceManservantLeft: return {ShapeHorizontal, 3, "下男"_sj, 6, 1};
    case PieceHeadClerkLeft: return {ShapeHorizontal, 6, "番頭"_sj, 6, 1};
    case PieceApprentice: return {ShapeSingle, 2, "小僧"_sj, 2, 1};
    case PieceDaughterTopLeft: return {ShapeSquare, 7, " 娘 "_sj, 6, 3};
    default: return {ShapeEmpty, 0, "", 0, 0};
    }
}

// Shapes not named here, ShapeEmpty among them, count as 1 by 1, so a caller has to rule out the
// empty shape first.
int pieceWidth(Shape shape) { return shape == ShapeHorizontal || shape == ShapeSquare ? 2 : 1; }
int pieceHeight(Shape shape) { return shape == ShapeVertical || shape == ShapeSquare ? 2 : 1; }

namespace {

bool validCode(PieceCode code) {
    // Tells only whether a number is in use as a code; 19 or 35, for example, is not. Whether it
    // stands in the right cell is left to cellTableFault.
    return (code >= 1 && code <= 18) || (code >= 31 && code <= 34) || code == 41 || code == 42;
}

std::string at(int cell) { return "cell " + std::to_string(cell); }

}  // namespace

// Works in two passes: the first starts from each anchor and claims the cells its piece should
// cover, the second looks for cells that nothing claimed. The counts are compared last, so a
// broken piece is reported before a wrong total.
std::string cellTableFault(const PieceCode* cells) {
    // Holds for each cell the anchor that claimed it. Cells count from 1, so 0 can mean unclaimed,
    // and element 0 is not used.
    int coveredBy[BoardCells + 1] {};
    int empties = 0, daughters = 0;
    for (int cell = 1; cell <= BoardCells; ++cell) {
        if (!validCode(cells[cell])) return at(cell) + " holds code " + std::to_string(cells[cell]);
        if (cells[cell] == PieceEmpty) {
            ++empties;
            continue;
        }
        PieceLook look = pieceLook(cells[cell]);
        // A code that anchors nothing is passed over for now; if no anchor claims its cell, the
        // second pass reports it.
        if (look.shape == ShapeEmpty) continue;
        if (look.shape == ShapeSquare) ++daughters;
        int w = pieceWidth(look.shape), h = pieceHeight(look.shape);
        // Must come before the parts are read. A horizontal piece on cell 4 has column 3 and width
        // 2, which is over 4; its right half would otherwise be looked for on cell 5, in the next
        // row. A vertical piece on cell 17 would read cell 21, past the table.
        if ((cell - 1) % 4 + w > 4 || (cell - 1) / 4 + h > 5) {
            return "the piece on " + at(cell) + " reaches out of the box";
        }
        PieceCode code = cells[cell];
        for (int dy = 0; dy < h; ++dy) {
            for (int dx = 0; dx < w; ++dx) {
                // One row down is four cells on, so a square on cell 2 covers 2, 3, 6 and 7.
                int part = cell + 4 * dy + dx;
                // Vertical: top, bottom.  Horizontal: left, right.  Daughter:
                // the four quarters row by row.
                auto expected = static_cast<PieceCode>(code + dy * w + dx);
                // A vertical piece on cell 5, for example, needs its own code plus 1 on cell 9.
                if (cells[part] != expected) {
                    return at(part) + " holds " + std::to_string(cells[part]) + ", not code " +
                           std::to_string(expected) + " of the piece on " + at(cell);
                }
                if (coveredBy[part] != 0) return at(part) + " covered twice";
                coveredBy[part] = cell;
            }
        }
    }
    // Needs the first pass complete. It finds stray parts, such as a bottom half with no top half
    // above it.
    for (int cell = 1; cell <= BoardCells; ++cell) {
        if (cells[cell] != PieceEmpty && coveredBy[cell] == 0) {
            return at(cell) + " holds code " + std::to_string(cells[cell]) + ", which covers it for no piece";
        }
    }
    if (empties != 2) return std::to_string(empties) + " empty cells";
    if (daughters != 1) return std::to_string(daughters) + " daughters";
    return "";
}

// The two functions take cell and layout in opposite order, and both are plain ints, so a mix-up
// would still compile.
headless::Key cellKey(int layout, int cell) { return gametest::headlessCellKey(cell, layout); }

headless::Key directionKey(Direction direction) {
    switch (direction) {
    case DirectionRight: return headless::keys::Right;
    case DirectionLeft: return headless::keys::Left;
    case DirectionUp: return headless::keys::Up;
    default: return headless::keys::Down;
    }
}

void appendMoves(headless::Script& script, const std::vector<solver::Move>& moves, int layout) {
    int pieceAt = 0;  // where the picked piece's anchor stands now
    for (const solver::Move& m : moves) {
        // No cell is numbered 0, so the first move of a call presses a cell key. After 14 slides
        // down, pieceAt is 18, and a next move from 18 needs only its direction key.
        if (m.anchor != pieceAt) {
            script.key(cellKey(layout, m.anchor));
        }
        script.key(directionKey(m.direction));
        pieceAt = m.anchor + anchorStep[m.direction];
    }
}

namespace {

std::string noteText(bool sounding, std::uint16_t counter, unsigned long long durationUs) {
    // Silence is written without its length, so pauses between tunes don't affect a comparison.
    if (!sounding) return "-";
    // The pitch is worked back from the counter, so it can differ a little from the one asked for.
    // Expected tunes take the same route and so differ equally.
    auto hz = static_cast<unsigned>(std::lround(pc98::beeperSoundingHz(counter)));
    // Rounds to the nearest millisecond: 1499 us gives 1 and 1500 us gives 2.
    return std::to_string(hz) + "/" + std::to_string((durationUs + 500) / 1000);
}

}  // namespace

std::string tuneLog(const headless::Result& run, std::size_t from) {
    std::string out;
    std::vector<headless::Note> notes = run.notes();
    for (std::size_t i = from; i < notes.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += noteText(notes[i].sounding, notes[i].counter, notes[i].durationUs);
    }
    return out;
}

std::string expectedTune(std::initializer_list<std::pair<unsigned, unsigned>> steps, int repeats) {
    std::string out;
    for (int r = 0; r < repeats; ++r) {
        for (const auto& [hz, ms] : steps) {
            if (!out.empty()) out += ' ';
            out += noteText(true, pc98::beeperCounter(hz), ms * 1000ull);
        }
    }
    // The closing 2000 Hz note and the silence come once, after all repeats. With no steps the
    // result is just that ending, which lets a caller build the notes itself.
    return out + (out.empty() ? "" : " ") + noteText(true, pc98::beeperCounter(2000), 0) + " -";
}

std::vector<std::string> spokenWords(const headless::Result& run) {
    std::vector<std::string> out;
    for (const std::string& w : run.words) out.push_back(utf8(w));
    return out;
}

std::vector<std::string> tunesHeard(const headless::Result& run) {
    std::vector<std::string> tunes;
    std::string log = tuneLog(run);
    std::size_t begin = 0;
    while (begin < log.size()) {
        // The numbers are unsigned, so a '-' in the log can only be a silence and marks the end of
        // a tune.
        std::size_t end = log.find('-', begin);
        if (end == std::string::npos) {
            tunes.push_back(log.substr(begin));  // a tune still sounding
            break;
        }
        tunes.push_back(log.substr(begin, end + 1 - begin));
        // Steps over the '-' and the blank behind it. After the last tune this lies past the end
        // of the log, which ends the loop.
        begin = end + 2;
    }
    return tunes;
}

std::vector<std::string> takeHiddenTexts() {
    std::vector<std::string> out;
    for (const pc98::SecretRun& r : machine::console().takeSecretRuns()) {
        std::string place;
        // Hidden words belong at column 1 of row 2. A run found elsewhere gets its place in front,
        // as in "(5,3) ", so a comparison with the bare words fails and shows where it was.
        if (r.column != 1 || r.row != 2) {
            place = "(" + std::to_string(r.column) + "," + std::to_string(r.row) + ") ";
        }
        out.push_back(place + utf8(r.bytes));
    }
    return out;
}

headless::Options withSpeechDriver() {
    headless::Options options;
    options.speechPresent = true;
    return options;
}

}  // namespace zomotest
