// SPDX-License-Identifier: MIT
// The renderer for a terminal that draws ambiguous-width characters (box
// drawing, ▼, Greek, Cyrillic, symbols) two columns wide.  libvterm draws
// them one column wide, so the output is replayed here onto a grid of a
// terminal that does, and every cell must show what the console's memory
// holds, in its place.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console_text.h"
#include "platform/pc98/display.h"
#include "platform/pc98/text_console.h"
#include "platform/sjis_literal.h"
#include "renderer.h"

namespace {

using term::ColourMode;
using term::Renderer;

constexpr char32_t RightHalf = 0xFFFFFFFF;

// Columns in a terminal such as xterm -cjk_width: one for ASCII, the yen
// sign and half-width kana, two for everything else the game shows.
int ambiguousWideWidth(char32_t cp) {
    if (cp < 0x80 || cp == 0xA5 || (cp >= 0xFF61 && cp <= 0xFF9F)) return 1;
    return 2;
}

// The few things a terminal does with what the renderer sends: UTF-8 text
// (no wrap at the right edge), cursor moves, erasing; colours are ignored.
// Anything else, text that would run past column 80, or a broken UTF-8
// sequence is a fault.
class WideGrid {
public:
    WideGrid(int rows, int columns) : rows_(rows), columns_(columns), cells_(rows * columns, U' ') {}

    void feed(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                i = escape(bytes, i);
            } else if (b < 0x20 || b == 0x7F) {
                fault("control byte " + std::to_string(b));
                ++i;
            } else {
                std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
                if (length == 0 || i + length > bytes.size()) {
                    fault("broken UTF-8");
                    return;
                }
                char32_t cp = length == 1 ? b : b & (0x7F >> length);
                for (std::size_t k = 1; k < length; ++k) {
                    cp = cp << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
                }
                put(cp);
                i += length;
            }
        }
    }

    char32_t at(int row, int column) const { return cells_[row * columns_ + column]; }
    const std::string& faults() const { return faults_; }

private:
    std::size_t escape(const std::string& bytes, std::size_t i) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            fault("not a CSI sequence");
            return i + 1;
        }
        std::size_t j = i + 2;
        std::vector<int> params {0};
        bool given = false;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
            if (bytes[j] == ';') {
                params.push_back(0);
            } else {
                params.back() = params.back() * 10 + (bytes[j] - '0');
                given = true;
            }
            ++j;
        }
        if (j >= bytes.size()) {
            fault("cut CSI sequence");
            return j;
        }
        auto param = [&](std::size_t k, int fallback) {
            return k < params.size() && params[k] > 0 ? params[k] : fallback;
        };
        switch (bytes[j]) {
        case 'm': break;
        case 'H':
            row_ = param(0, 1) - 1;
            column_ = param(1, 1) - 1;
            break;
        case 'C': column_ = std::min(columns_ - 1, column_ + param(0, 1)); break;
        case 'X':
            for (int k = 0; k < param(0, 1) && column_ + k < columns_; ++k) erase(row_, column_ + k);
            break;
        case 'J':
            if (!given || params[0] != 2) fault("J other than 2J");
            std::fill(cells_.begin(), cells_.end(), U' ');
            break;
        default: fault(std::string("CSI final ") + bytes[j]); break;
        }
        return j + 1;
    }

    // A cell written over: a wide character it was half of goes too.
    void erase(int row, int column) {
        char32_t& cell = cells_[row * columns_ + column];
        if (cell == RightHalf && column > 0) {
            cells_[row * columns_ + column - 1] = U' ';
        } else if (cell != RightHalf && column + 1 < columns_ && cells_[row * columns_ + column + 1] == RightHalf) {
            cells_[row * columns_ + column + 1] = U' ';
        }
        cell = U' ';
    }

    void put(char32_t cp) {
        int width = ambiguousWideWidth(cp);
        if (row_ < 0 || row_ >= rows_ || column_ < 0 || column_ + width > columns_) {
            std::ostringstream where;
            where << "U+" << std::hex << static_cast<unsigned>(cp) << std::dec << " at row " << row_ + 1 << " column "
                  << column_ + 1 << " runs outside the 80 x 25 screen";
            fault(where.str());
            return;
        }
        for (int k = 0; k < width; ++k) erase(row_, column_ + k);
        cells_[row_ * columns_ + column_] = cp;
        if (width == 2) cells_[row_ * columns_ + column_ + 1] = RightHalf;
        column_ += width;
        if (column_ >= columns_) column_ = columns_ - 1;
    }

    void fault(const std::string& what) {
        if (faults_.size() < 400) faults_ += what + "\n";
    }

    int rows_;
    int columns_;
    std::vector<char32_t> cells_;
    int row_ = 0;
    int column_ = 0;
    std::string faults_;
};

// What each cell of the 80 x 25 screen must show, from the console's memory
// alone: its character, a two-cell one over both cells, blanks for secret
// cells and for halves whose partner is missing.
std::string compare(const WideGrid& grid, const pc98::TextConsole& console) {
    std::ostringstream differences;
    int count = 0;
    for (int row = 0; row < pc98::Rows; ++row) {
        for (int column = 0; column < pc98::Columns; ++column) {
            const pc98::Cell& cell = console.cells()[row * pc98::Columns + column];
            bool secret = (cell.attribute & pc98::AttrVisible) == 0;
            char32_t want = U' ';
            if (cell.part == pc98::CellPart::Single) {
                char32_t cp = cell.code < 0x100 ? pc98::unicodeOf(cell.code) : 0;
                want = cell.code < 0x20 || cell.code == 0x7F ? U' ' : cp != 0 ? cp : U'?';
            } else if (cell.part == pc98::CellPart::WideLeft) {
                bool pair = column + 1 < pc98::Columns &&
                            console.cells()[row * pc98::Columns + column + 1].part == pc98::CellPart::WideRight &&
                            console.cells()[row * pc98::Columns + column + 1].code == cell.code;
                char32_t cp = pc98::unicodeOf(cell.code);
                want = !pair ? U' ' : cp != 0 ? cp : U'？';
            } else {
                const pc98::Cell* left = column > 0 ? &console.cells()[row * pc98::Columns + column - 1] : nullptr;
                bool pair = left != nullptr && left->part == pc98::CellPart::WideLeft && left->code == cell.code;
                want = pair ? RightHalf : U' ';
            }
            if (secret) want = U' ';
            if (grid.at(row, column) != want && count++ < 8) {
                differences << "row " << row + 1 << " column " << column + 1 << ": shows U+" << std::hex
                            << static_cast<unsigned>(grid.at(row, column)) << ", wants U+"
                            << static_cast<unsigned>(want) << std::dec << "\n";
            }
        }
    }
    return differences.str();
}

struct WideRig {
    WideRig() : renderer(ColourMode::TrueColour), grid(30, 100) { renderer.setAmbiguousWide(true); }

    std::string draw() {
        std::string out;
        std::vector<pc98::SecretRun> hidden = console.takeSecretRuns();
        renderer.render(console, hidden, 100, 30, out);
        grid.feed(out);
        return out;
    }

    void text(int column, int row, const char* sjis, int gameColour = 7, bool reverse = false) {
        writeTextAt(console, column, row, sjis, gameColour, reverse);
    }

    pc98::TextConsole console;
    Renderer renderer;
    WideGrid grid;
};

// Shift-JIS of the NEC box glyphs, and a frame drawn with them.
const char TopLeft[] = "\x86\xae", TopRight[] = "\x86\xb2", BottomLeft[] = "\x86\xb6", BottomRight[] = "\x86\xba",
           Horizontal[] = "\x86\xa2", Vertical[] = "\x86\xa4";

void frame(WideRig& rig, int column, int row, int inner, int colour) {
    std::string top = TopLeft, middle = Vertical, bottom = BottomLeft;
    for (int k = 0; k < inner; ++k) {
        top += Horizontal;
        middle += "  ";
        bottom += Horizontal;
    }
    top += TopRight;
    middle += Vertical;
    bottom += BottomRight;
    rig.text(column, row, top.c_str(), colour);
    rig.text(column, row + 1, middle.c_str(), colour);
    rig.text(column, row + 2, bottom.c_str(), colour);
}

void drawBoard(WideRig& rig) {
    rig.text(1, 1, "  ゲーム ゾモラキ  (ZOMO.EXE) ＥＳＣ＝終了"_sj, 3);
    rig.text(50, 1, "\\100", 3);  // the yen sign
    frame(rig, 21, 3, 6, 6);
    frame(rig, 75, 20, 1, 5);  // its right side in the last two columns
    rig.text(23, 4, "娘"_sj, 2, true);
    rig.text(27, 4, "Αβ"_sj, 4, true);
    rig.text(40, 10, "▼▼ ①②"_sj, 7);
    rig.text(60, 5, "ｲﾄﾞｰ ﾑｽﾒ"_sj, 1);
}

TEST(AmbiguousWideRenderer, FirstFrameShowsEveryCellInItsPlace) {
    WideRig rig;
    drawBoard(rig);
    std::string out = rig.draw();
    EXPECT_EQ(rig.grid.faults(), "");
    EXPECT_EQ(compare(rig.grid, rig.console), "");
    // each box glyph and mark is one character over both its cells
    EXPECT_NE(out.find("┌──────┐"), std::string::npos) << ::testing::PrintToString(out);
    EXPECT_NE(out.find("▼▼"), std::string::npos);
}

// Blocks slid over frames and marks, text over halves of two-cell
// characters, box glyphs over text: after every frame the terminal shows
// the console, and nothing was written out of place.
TEST(AmbiguousWideRenderer, ChangesFrameAfterFrameKeepEveryCellInPlace) {
    WideRig rig;
    drawBoard(rig);
    rig.draw();
    const char* pieces[] = {TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical,           "▼"_sj,
                            "Α"_sj,  "娘"_sj,  "ｲ"_sj,     "x",         "  ",       "\x81\xa5\x86\xa2", "①"_sj};
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const char* piece = pieces[random() % std::size(pieces)];
        int column = 1 + static_cast<int>(random() % 80);
        int row = 1 + static_cast<int>(random() % 25);
        rig.text(column, row, piece, static_cast<int>(random() % 8), random() % 4 == 0);
        if (random() % 3 == 0) {
            rig.draw();
            ASSERT_EQ(rig.grid.faults(), "") << "round " << round;
            ASSERT_EQ(compare(rig.grid, rig.console), "") << "round " << round;
        }
    }
}

// Hidden words with box glyphs and marks in them are sent before the
// screen: the cursor must be known to be where they left it.
TEST(AmbiguousWideRenderer, HiddenWordsWithWideMarksLeaveTheScreenRight) {
    WideRig rig;
    drawBoard(rig);
    rig.draw();
    std::string words = "\x1b[10;39H\x1b[16m"_sj;
    words += "▼"_sj;
    words += Horizontal;
    words += "ﾑｽﾒ"_sj;
    words += "\r\x1b[m\x1b[K";
    rig.console.writeConsole(words.data(), words.size());
    rig.text(48, 10, "x");
    std::string out = rig.draw();
    EXPECT_NE(out.find("▼─ﾑｽﾒ"), std::string::npos) << ::testing::PrintToString(out);
    EXPECT_EQ(rig.grid.faults(), "");
    EXPECT_EQ(compare(rig.grid, rig.console), "");
}

// The width learnt later than the first frame (or changed): everything is
// drawn again in the new way.
TEST(AmbiguousWideRenderer, SwitchingTheWidthDrawsEverythingAgain) {
    WideRig rig;
    rig.renderer.setAmbiguousWide(false);
    drawBoard(rig);
    std::string narrow;
    rig.renderer.render(rig.console, rig.console.takeSecretRuns(), 100, 30, narrow);
    EXPECT_NE(narrow.find("┌─────────────┐"), std::string::npos);  // halves

    rig.renderer.setAmbiguousWide(true);
    std::string out = rig.draw();
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(rig.grid.faults(), "");
    EXPECT_EQ(compare(rig.grid, rig.console), "");
    EXPECT_EQ(rig.draw(), "");
}

}  // namespace
