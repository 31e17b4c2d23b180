// SPDX-License-Identifier: MIT
// Picking pieces with the cell keys: the selection, the name, the frames.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;

namespace {

constexpr int Yellow = 6, White = 7;

Result pick(std::initializer_list<int> cells, headless::Options options = {}) {
    Script script;
    for (int cell : cells) script.key(cellKey(0, cell));
    return headless::play({"1"}, script.stop(), options);
}

bool plainOutlineAt(int cell) {
    ScreenPlace p = cellPosition(cell);
    return cellAt(p.column, p.row).code == 0x86AE && !reversedAt(p.column, p.row) && colourAt(p.column, p.row) == White;
}

int frameColourAt(int anchor) {
    ScreenPlace p = cellPosition(anchor);
    EXPECT_TRUE(reversedAt(p.column, p.row));
    return colourAt(p.column, p.row);
}

bool blankCell(int cell) {
    ScreenPlace p = cellPosition(cell);
    for (int r = 0; r < 4; ++r)
        if (bytesAt(p.column, p.row + r, 8) != "        ") return false;
    return true;
}

}  // namespace

TEST(Selection, StartsOnEmptyCell18WithNoFrame) {
    Result run = pick({18});
    EXPECT_EQ(gameState.selection.anchorCell, 18);
    EXPECT_EQ(gameState.selection.shape, ShapeEmpty);
    EXPECT_TRUE(blankCell(18));
    // Without a speech driver the empty cell clicks twice: once as it is
    // named, once as its hidden name is written.
    std::string click = expectedTune({{6000, 10}});
    EXPECT_EQ(tuneLog(run), click + " " + click + " " + click);  // the course's click first
}

TEST(Selection, AnotherEmptyCellGetsThePlainOutline) {
    pick({19});
    EXPECT_EQ(gameState.selection.anchorCell, 19);
    EXPECT_TRUE(plainOutlineAt(19));
    EXPECT_TRUE(blankCell(18));
}

TEST(Selection, AnyCellOfAPiecePicksItsAnchor) {
    struct Case {
        int pressed, anchor, shape, column, row;
    };
    for (Case c : {Case {5, 1, ShapeVertical, 25, 4}, Case {7, 2, ShapeSquare, 33, 4}, Case {3, 2, ShapeSquare, 33, 4},
                   Case {20, 20, ShapeSingle, 49, 20}}) {
        pick({c.pressed});
        EXPECT_EQ(gameState.selection.anchorCell, c.anchor) << "pressed " << c.pressed;
        EXPECT_EQ(gameState.selection.shape, c.shape);
        EXPECT_EQ(gameState.selection.column, c.column);
        EXPECT_EQ(gameState.selection.row, c.row);
        EXPECT_EQ(frameColourAt(c.anchor), White);
    }
}

TEST(Selection, TheHighlightMovesFromPieceToPiece) {
    pick({1, 4});
    EXPECT_EQ(frameColourAt(4), White);
    EXPECT_EQ(frameColourAt(1), Yellow);
    // Then an empty cell: it gets the marker, the piece goes back to yellow.
    pick({1, 19});
    EXPECT_TRUE(plainOutlineAt(19));
    EXPECT_EQ(frameColourAt(1), Yellow);
    // And a piece again: the marker goes.
    pick({19, 20});
    EXPECT_TRUE(blankCell(19));
    EXPECT_EQ(frameColourAt(20), White);
}

TEST(Selection, PickingTheSamePieceAgainNamesItButMovesNoFrame) {
    // The father by his top, then by his bottom cell.
    Result run = pick({1, 5}, headless::Options {.speechPresent = true});
    EXPECT_EQ(frameColourAt(1), White);
    EXPECT_EQ(spokenWords(run), (std::vector<std::string> {"ﾌﾟﾚｲ", "ﾁﾁ", "ﾁﾁ"}));
}

TEST(Selection, NamesGoToTheDriverOrThroughRowTwo) {
    struct Case {
        int cell;
        const char* name;
    };
    const Case cases[] = {{1, "ﾁﾁ"}, {4, "ﾊﾊ"}, {9, "ｹﾞｼﾞｮ"}, {12, "ｹﾞﾅﾝ"}, {17, "ｺｿﾞｰ"}, {6, "ﾑｽﾒ"}, {18, "ｱｷ"}};
    for (const Case& c : cases) {
        Result spoken = pick({c.cell}, headless::Options {.speechPresent = true});
        EXPECT_EQ(spokenWords(spoken).back(), c.name);
        EXPECT_TRUE(machine::console().takeSecretRuns().empty()) << c.name;

        Result hidden = pick({c.cell});
        EXPECT_TRUE(hidden.words.empty());
        std::vector<pc98::SecretRun> runs = machine::console().takeSecretRuns();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(utf8(runs.back().bytes), std::string(" ") + c.name);
        EXPECT_EQ(runs.back().row, 2);
        EXPECT_EQ(rowBytes(2), "");
    }
    // The head clerk, in course 5.
    Result clerk = headless::play({"5"}, Script().key(cellKey(0, 11)).stop(), {.speechPresent = true});
    EXPECT_EQ(spokenWords(clerk).back(), "ﾊﾞﾝﾄｰ");
    EXPECT_EQ(gameState.selection.anchorCell, 10);
}
