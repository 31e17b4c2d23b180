// SPDX-License-Identifier: MIT
#include "invariants.h"

#include <cstring>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "puzzle/slide_rules.h"
#include "support.h"

namespace zomotest {

namespace {

// Compares the text screen with the cell table and returns the first fault in words, an empty
// string meaning none. screenFault walks the board, handing each empty cell to emptyCellFault and
// each anchor to pieceFault; both test an area offset by offset with onFrame, frameGlyph and
// frameCellFault. selectionFault and oneSlideApart look at game data alone, while three small
// predicates recognise a screen by the text on one row. Tables are indexed from 1 to BoardCells,
// and the caller's table is never changed.
std::string at(int cell) { return "cell " + std::to_string(cell); }
std::string place(int column, int row) { return "column " + std::to_string(column) + ", row " + std::to_string(row); }

// screenFault accepts any code from Horizontal, the lowest here, to BottomRight, the highest, so a
// new glyph must keep within those ends.
constexpr std::uint16_t TopLeft = 0x86AE, TopRight = 0x86B2, BottomLeft = 0x86B6, BottomRight = 0x86BA,
                        Horizontal = 0x86A2, Vertical = 0x86A4;

// The box glyph a frame has at this offset of a W x H area.
std::uint16_t frameGlyph(int dx, int dy, int w, int h) {
    // A glyph is two columns wide, so each side takes two offsets. In an 8 x 4 area the left side
    // is dx 0 and 1, the right side dx 6 and 7, and dx 2 to 5 of the top row hold two horizontal
    // glyphs.
    bool top = dy == 0, bottom = dy == h - 1, left = dx < 2, right = dx >= w - 2;
    if (top && left) return TopLeft;
    if (top && right) return TopRight;
    if (bottom && left) return BottomLeft;
    if (bottom && right) return BottomRight;
    if (top || bottom) return Horizontal;
    return Vertical;
}

// Must agree with frameGlyph, which answers Vertical for an inside offset too and so is asked only
// after this test.
bool onFrame(int dx, int dy, int w, int h) { return dy == 0 || dy == h - 1 || dx < 2 || dx >= w - 2; }

// A frame cell: the glyph's left or right half, in the frame's look.
std::string frameCellFault(int column, int row, std::uint16_t glyph, bool leftHalf, bool reversed, int colour) {
    const pc98::Cell& c = cellAt(column, row);
    // Both halves of a wide glyph carry the same code; the part tells them apart, so a glyph
    // shifted by one column is caught.
    if (c.code != glyph || c.part != (leftHalf ? pc98::CellPart::WideLeft : pc98::CellPart::WideRight)) {
        return "no frame glyph at " + place(column, row);
    }
    if (((c.attribute & pc98::AttrReverse) != 0) != reversed) {
        return "frame at " + place(column, row) + (reversed ? " not" : "") + " in reverse video";
    }
    if (pc98::colourIndex(c.attribute) != pc98::colourIndexOf(static_cast<Colour>(colour))) {
        return "frame at " + place(column, row) + " in colour " + std::to_string(pc98::colourIndex(c.attribute));
    }
    return "";
}

bool blankCell(int column, int row) {
    const pc98::Cell& c = cellAt(column, row);
    // The colour is left out, since a space that is not reversed shows none.
    return c.code == 0x20 && (c.attribute & pc98::AttrReverse) == 0;
}

std::string pieceFault(int anchor, const PieceLook& look, int frameColour) {
    ScreenPlace p = cellPosition(anchor);
    int w = CellColumns * pieceWidth(look.shape), h = CellRows * pieceHeight(look.shape);
    for (int dy = 0; dy < h; ++dy) {
        for (int dx = 0; dx < w; ++dx) {
            int column = p.column + dx, row = p.row + dy;
            if (onFrame(dx, dy, w, h)) {
                // Glyphs start at even offsets, so an even dx expects the left half.
                std::string f = frameCellFault(column, row, frameGlyph(dx, dy, w, h), dx % 2 == 0, true, frameColour);
                if (!f.empty()) return "piece on " + at(anchor) + ": " + f;
            } else if (dy == look.nameRow && dx >= look.nameColumn && dx < look.nameColumn + 4) {
                const pc98::Cell& c = cellAt(column, row);
                // Only the look of the name is tested here; its bytes are compared in one go after
                // the loop.
                if ((c.attribute & pc98::AttrReverse) != 0 || pc98::colourIndex(c.attribute) != 7) {
                    return "piece on " + at(anchor) + ": its name at " + place(column, row) + " not white on black";
                }
            } else {
                const pc98::Cell& c = cellAt(column, row);
                // The fill is a space in reverse video, which makes its colour visible.
                if (c.code != 0x20 || (c.attribute & pc98::AttrReverse) == 0 ||
                    pc98::colourIndex(c.attribute) != pc98::colourIndexOf(static_cast<Colour>(look.fillColour))) {
                    return "piece on " + at(anchor) + ": fill wrong at " + place(column, row);
                }
            }
        }
    }
    std::string name = bytesAt(p.column + look.nameColumn, p.row + look.nameRow, 4);
    if (name != look.name) {
        return "piece on " + at(anchor) + " named '" + utf8(name) + "', not '" + utf8(look.name) + "'";
    }
    return "";
}

// An empty cell: all blank, or (the picked one only) the plain white outline.
std::string emptyCellFault(int cell, bool picked) {
    ScreenPlace p = cellPosition(cell);
    bool blank = true;
    for (int dy = 0; dy < 4 && blank; ++dy) {
        for (int dx = 0; dx < 8 && blank; ++dx) blank = blankCell(p.column + dx, p.row + dy);
    }
    // A blank cell passes even when picked, so a missing outline is no fault.
    if (blank) return "";
    if (!picked) return "empty " + at(cell) + " not blank";
    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            int column = p.column + dx, row = p.row + dy;
            if (onFrame(dx, dy, 8, 4)) {
                std::string f = frameCellFault(column, row, frameGlyph(dx, dy, 8, 4), dx % 2 == 0, false, 7);
                if (!f.empty()) return "picked empty " + at(cell) + ": " + f;
            } else if (!blankCell(column, row)) {
                return "picked empty " + at(cell) + ": not blank inside at " + place(column, row);
            }
        }
    }
    return "";
}

}  // namespace

std::string selectionFault(const PieceCode* cells, const Selection& s) {
    // Must come first, because the anchor indexes the table below.
    if (s.anchorCell < 1 || s.anchorCell > BoardCells) return "selection on " + at(s.anchorCell);
    ScreenPlace p = cellPosition(s.anchorCell);
    if (s.column != p.column || s.row != p.row) {
        return "selection on " + at(s.anchorCell) + " placed at " + place(s.column, s.row);
    }
    PieceCode code = cells[s.anchorCell];
    Shape shape = code == PieceEmpty ? ShapeEmpty : pieceLook(code).shape;
    // A code that is not empty but has no shape is a covered part of a piece, whose anchor lies in
    // another cell.
    if (code != PieceEmpty && shape == ShapeEmpty) {
        return "selection on " + at(s.anchorCell) + ", which is no piece's anchor";
    }
    if (s.shape != shape) {
        return "selection on " + at(s.anchorCell) + " has shape " + std::to_string(s.shape) + ", the table " +
               std::to_string(shape);
    }
    return "";
}

bool panicScreenShown() { return rowBytes(1).find("ＦＣＯＰＹ"_sj) != std::string::npos; }

// Searching backwards from position 0 can match only at the start of the row, so this is a prefix
// test.
bool courseSelectionShown() { return rowBytes(25).rfind(" テンキーかＦキーの１から５で"_sj, 0) == 0; }

bool quitQuestionShown() { return rowBytes(25).find("終了してもよろしいですか"_sj) != std::string::npos; }

std::string screenFault(const PieceCode* cells, const Selection& s) {
    // The decoy page covers the board, so every check below would report a false fault.
    if (panicScreenShown()) return "";
    // The box around the board.
    for (int row = 3; row <= 24; ++row) {
        for (int column : {23, 57}) {
            const pc98::Cell& c = cellAt(column, row);
            // Any frame glyph will do here: corners and sides are not told apart.
            if (c.part != pc98::CellPart::WideLeft || c.code < Horizontal || c.code > BottomRight) {
                return "the box is broken at " + place(column, row);
            }
        }
    }
    // Cell 18 holds the daughter's lower left part only when she stands at the exit, on cells 14,
    // 15, 18 and 19.
    bool winShown = cells[18] == PieceDaughterBottomLeft;
    std::string exitRow = bytesAt(33, 24, 16);
    // Eight two-byte marks fill the same 16 columns as the 16 spaces.
    if (exitRow != (winShown ? std::string("▼▼▼▼▼▼▼▼"_sj) : std::string(16, ' '))) {
        return "the exit shows '" + utf8(exitRow) + "'";
    }
    for (int cell = 1; cell <= BoardCells; ++cell) {
        PieceCode code = cells[cell];
        if (code == PieceEmpty) {
            std::string f = emptyCellFault(cell, s.shape == ShapeEmpty && s.anchorCell == cell);
            if (!f.empty()) return f;
            continue;
        }
        PieceLook look = pieceLook(code);
        // A covered part is drawn by its anchor and was or will be checked there.
        if (look.shape == ShapeEmpty) continue;
        // 7 is the white frame of the picked piece, 6 the yellow one; a win drops the highlight
        // even though the selection still names the piece.
        bool highlighted = s.anchorCell == cell && s.shape != ShapeEmpty && !winShown;
        std::string f = pieceFault(cell, look, highlighted ? 7 : 6);
        if (!f.empty()) return f;
    }
    return "";
}

// Tries every allowed slide of every piece on a copy of the table and looks for one that gives the
// second table. Two slides between calls therefore yield false, which the random session reports
// as a fault.
bool oneSlideApart(const PieceCode* before, const PieceCode* after) {
    for (int a = 1; a <= BoardCells; ++a) {
        Shape shape = pieceLook(before[a]).shape;
        if (shape == ShapeEmpty) continue;
        for (int d = 0; d < DirectionCount; ++d) {
            auto direction = static_cast<Direction>(d);
            // applySlide runs only on a slide that was allowed on the untouched table.
            if (!slideAllowed(before, a, direction, shape)) continue;
            PieceCode moved[BoardCells + 1];
            // A fresh copy for each try keeps one slide from adding to the last.
            std::memcpy(moved, before, sizeof moved);
            applySlide(moved, a, direction, shape);
            // Entry 0 is no cell and is skipped. The length counts bytes, so it spans the board
            // only while PieceCode is one byte wide.
            if (std::memcmp(moved + 1, after + 1, BoardCells) == 0) return true;
        }
    }
    return false;
}

}  // namespace zomotest
