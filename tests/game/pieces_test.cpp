// SPDX-License-Identifier: MIT
// Piece drawing, frames and erasers, each run on its own on a blank screen.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "screen/pieces.h"
#include "support.h"

using namespace zomotest;

namespace {

// Colour numbers as colourAt returns them. In these tests yellow is the normal frame and white the
// highlighted one, while the other colours and white also serve as interiors, so a white cell
// alone does not tell frame from filling.
constexpr int Blue = 1, Red = 2, Green = 4, Yellow = 6, White = 7;

// A cell of the area is frame, interior or name; these check each kind.
void expectFrameCell(int column, int row, int colour) {
    EXPECT_TRUE(reversedAt(column, row)) << column << "," << row;
    EXPECT_EQ(colourAt(column, row), colour) << column << "," << row;
    // Only a lower bound: a blank (' ') fails, but which frame glyph stands here is not checked.
    EXPECT_GE(cellAt(column, row).code, 0x86A2) << column << "," << row;
}

// An interior cell is a reversed space, so the piece's colour shows as a solid block.
void expectFill(int column, int row, int colour) {
    EXPECT_TRUE(reversedAt(column, row)) << column << "," << row;
    EXPECT_EQ(colourAt(column, row), colour) << column << "," << row;
    EXPECT_EQ(cellAt(column, row).code, ' ') << column << "," << row;
}

void expectPlainBlank(int column, int row) { EXPECT_EQ(cellAt(column, row), pc98::Cell {}) << column << "," << row; }

// Copies cells row by row, left to right, so two copies of equal size compare cell for cell.
std::vector<pc98::Cell> area(int column, int row, int width, int height) {
    std::vector<pc98::Cell> out;
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c) out.push_back(cellAt(c, r));
    return out;
}

}  // namespace

TEST(Pieces, FatherVerticalAtCellOne) {
    gameState.highlightFlag = 0;
    headless::call([] {
        moveCursor(25, 4);
        drawFatherVertical();
    });
    // Frame glyphs are two columns wide, so a step of 2 visits the left half of each: 25, 27, 29
    // and 31 for a piece 8 columns wide.
    for (int c = 25; c <= 32; c += 2) {
        expectFrameCell(c, 4, Yellow);
        expectFrameCell(c, 11, Yellow);
    }
    for (int row = 5; row <= 10; ++row) {
        expectFrameCell(25, row, Yellow);
        expectFrameCell(31, row, Yellow);
        // Row 7 holds the name across columns 27 to 30, so it is no filling and is checked below.
        if (row == 7) continue;
        for (int c = 27; c <= 30; ++c) expectFill(c, row, Blue);
    }
    EXPECT_EQ(bytesAt(27, 7, 4), "父親"_sj);
    EXPECT_FALSE(reversedAt(27, 7));
    EXPECT_EQ(colourAt(27, 7), White);
    // Nothing outside the area.
    expectPlainBlank(33, 4);
    // The piece covers 8 columns and 8 rows from (25, 4), so column 33 and row 12 are the first
    // ones past it.
    expectPlainBlank(25, 12);
    // The attribute left behind is the plain one.
    EXPECT_EQ(machine::console().textAttribute(), pc98::AttrNormal);
}

TEST(Pieces, NamesSitWhereEachShapePutsThem) {
    gameState.highlightFlag = 0;
    headless::call([] {
        moveCursor(33, 4);
        drawDaughter();
        moveCursor(33, 12);
        drawHeadClerk();
        moveCursor(49, 20);
        drawApprentice();
    });
    // The daughter is 16 columns wide and her name takes 4 bytes, so it starts at 33 + (16 - 4) /
    // 2 = 39; the spaces centre the single kanji.
    EXPECT_EQ(bytesAt(39, 7, 4), " 娘 "_sj);
    expectFill(35, 5, White);
    expectFrameCell(33, 4, Yellow);
    expectFrameCell(47, 11, Yellow);
    EXPECT_EQ(bytesAt(39, 13, 4), "番頭"_sj);
    expectFill(35, 14, Yellow);
    expectFrameCell(47, 15, Yellow);
    EXPECT_EQ(bytesAt(51, 21, 4), "小僧"_sj);
    expectFill(51, 22, Green);
    expectFrameCell(55, 23, Yellow);
}

TEST(Pieces, HighlightFlagTurnsTheFrameWhite) {
    gameState.highlightFlag = 1;
    headless::call([] {
        moveCursor(33, 4);
        drawDaughter();
    });
    // The flag is global and outlives the test, so it goes back to 0; the cells checked below are
    // already drawn.
    gameState.highlightFlag = 0;
    expectFrameCell(33, 4, White);
    expectFrameCell(47, 10, White);
}

TEST(Frames, ChangeOnlyTheOutlineAndComeBackToTheDrawnLook) {
    gameState.highlightFlag = 0;
    headless::call([] {
        moveCursor(25, 4);
        drawMotherVertical();
    });
    std::vector<pc98::Cell> drawn = area(25, 4, 8, 8);
    // Each call starts from a blank screen, so the piece is drawn again before its frame changes.
    // Drawing starts at the cursor, which is therefore set before each step.
    headless::call([] {
        moveCursor(25, 4);
        drawMotherVertical();
        moveCursor(25, 4);
        drawFrameVertical(FrameHighlight);
    });
    expectFrameCell(25, 4, White);
    expectFrameCell(31, 8, White);
    expectFill(27, 5, Red);
    EXPECT_EQ(bytesAt(27, 7, 4), "母親"_sj);
    headless::call([] {
        moveCursor(25, 4);
        drawMotherVertical();
        moveCursor(25, 4);
        drawFrameVertical(FrameHighlight);
        moveCursor(25, 4);
        drawFrameVertical(FrameNormal);
    });
    // Compares the whole 8 by 8 area, so a changed interior or name would fail as well as a wrong
    // outline.
    EXPECT_TRUE(area(25, 4, 8, 8) == drawn);
}

TEST(Frames, PlainMarkerOnAnEmptyCellAndItsEraser) {
    headless::call([] {
        moveCursor(33, 20);
        drawFrameSingle(FramePlain);
    });
    for (int c = 33; c <= 40; c += 2) {
        EXPECT_FALSE(reversedAt(c, 20));
        EXPECT_EQ(colourAt(c, 20), White);
        EXPECT_GE(cellAt(c, 20).code, 0x86A2);
    }
    expectPlainBlank(35, 21);  // the inside stays black
    headless::call([] {
        moveCursor(33, 20);
        drawFrameSingle(FramePlain);
        moveCursor(33, 20);
        eraseSingle();
    });
    for (const pc98::Cell& cell : area(33, 20, 8, 4)) EXPECT_EQ(cell, pc98::Cell {});
}

// Only the single shape has a plain look of its own; the other three treat FramePlain like
// FrameNormal, reversed and yellow.
TEST(Frames, PlainGivenToOtherShapesDrawsTheNormalFrame) {
    headless::call([] {
        moveCursor(25, 4);
        drawFrameVertical(FramePlain);
        moveCursor(33, 4);
        drawFrameHorizontal(FramePlain);
        moveCursor(33, 12);
        drawFrameSquare(FramePlain);
    });
    expectFrameCell(25, 4, Yellow);
    expectFrameCell(33, 4, Yellow);
    expectFrameCell(47, 19, Yellow);
}

TEST(Erasers, LeaveBlackBlanksAfterAnyDrawingAndCoverOldRemains) {
    // A daughter, then an apprentice over part of her, then the 2x2 eraser.
    gameState.highlightFlag = 1;
    headless::call([] {
        moveCursor(33, 4);
        drawDaughter();
        moveCursor(33, 4);
        drawApprentice();
    });
    gameState.highlightFlag = 0;
    // The apprentice's area shows nothing of the daughter.
    EXPECT_EQ(bytesAt(35, 5, 4), "小僧"_sj);
    expectFill(35, 6, Green);
    // The apprentice is 8 columns wide, so column 33 + 6 = 39 holds its top right corner, where
    // the daughter had a mere stretch of her top edge.
    expectFrameCell(39, 4, White);
    // This run draws the daughter alone, and the eraser must clear all 16 by 8 cells of her,
    // attributes included.
    headless::call([] {
        moveCursor(33, 4);
        drawDaughter();
        moveCursor(33, 4);
        eraseSquare();
    });
    for (const pc98::Cell& cell : area(33, 4, 16, 8)) EXPECT_EQ(cell, pc98::Cell {});
}
