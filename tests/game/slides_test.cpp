// SPDX-License-Identifier: MIT
// Sliding the picked piece: the rules of the box, and what a slide shows,
// sounds and says.
#include <gtest/gtest.h>

#include <set>

#include "app/game_state.h"
#include "puzzle/slide_rules.h"
#include "puzzle/slides.h"
#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

// The cells a piece covers, in box coordinates, or none when it would not
// fit in the box there.
std::set<int> coveredCells(int anchor, Shape shape) {
    int width = (shape == ShapeHorizontal || shape == ShapeSquare) ? 2 : 1;
    int height = (shape == ShapeVertical || shape == ShapeSquare) ? 2 : 1;
    int column = (anchor - 1) % 4, row = (anchor - 1) / 4;
    if (anchor < 1 || anchor > 20 || column + width > 4 || row + height > 5) return {};
    std::set<int> cells;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) cells.insert(anchor + 4 * r + c);
    return cells;
}

PieceCode anchorCode(Shape shape) {
    switch (shape) {
    case ShapeVertical: return PieceMaidTop;
    case ShapeHorizontal: return PieceHeadClerkLeft;
    case ShapeSingle: return PieceApprentice;
    default: return PieceDaughterTopLeft;
    }
}

// A board with just this piece, everything else empty or, with crowded,
// apprentices.
void placePiece(PieceCode* cells, int anchor, Shape shape, bool crowded) {
    for (int i = 1; i <= 20; ++i) cells[i] = crowded ? PieceApprentice : PieceEmpty;
    PieceCode code = anchorCode(shape);
    const int offsets[4] = {0, 1, 4, 5};
    int n = 0;
    for (int cell : coveredCells(anchor, shape)) {
        int offset = cell - anchor;
        PieceCode part = code;
        if (shape == ShapeVertical) part = static_cast<PieceCode>(code + (offset == 4));
        if (shape == ShapeHorizontal) part = static_cast<PieceCode>(code + (offset == 1));
        if (shape == ShapeSquare) {
            for (int k = 0; k < 4; ++k)
                if (offsets[k] == offset) part = static_cast<PieceCode>(code + k);
        }
        cells[cell] = part;
        ++n;
    }
}

}  // namespace

// Every anchor, shape and direction, on an open and on a crowded board,
// against the plain geometry of the box: a slide is allowed exactly when
// the moved piece still fits and only moves into empty cells, and then
// every code moves one cell on.
TEST(SlideRules, AgreeWithTheGeometryOfTheBox) {
    const Shape shapes[] = {ShapeVertical, ShapeHorizontal, ShapeSingle, ShapeSquare};
    for (Shape shape : shapes) {
        for (int anchor = 1; anchor <= 20; ++anchor) {
            if (coveredCells(anchor, shape).empty()) continue;
            for (int d = 0; d < DirectionCount; ++d) {
                auto direction = static_cast<Direction>(d);
                int column = (anchor - 1) % 4;
                int moved = anchor + anchorStep[d];
                bool wraps = (d == DirectionRight && column == 3) || (d == DirectionLeft && column == 0);
                std::set<int> target = wraps ? std::set<int> {} : coveredCells(moved, shape);
                for (bool crowded : {false, true}) {
                    PieceCode cells[21];
                    placePiece(cells, anchor, shape, crowded);
                    std::set<int> before = coveredCells(anchor, shape);
                    bool roomy = !target.empty();
                    for (int cell : target)
                        if (!before.contains(cell) && cells[cell] != PieceEmpty) roomy = false;
                    SCOPED_TRACE(testing::Message() << "shape " << shape << " anchor " << anchor << " direction " << d
                                                    << " crowded " << crowded);
                    ASSERT_EQ(slideAllowed(cells, anchor, direction, shape), roomy);
                    if (!roomy) continue;
                    PieceCode expected[21];
                    placePiece(expected, moved, shape, crowded);
                    applySlide(cells, anchor, direction, shape);
                    for (int cell = 1; cell <= 20; ++cell) {
                        PieceCode want = expected[cell];
                        // On a crowded board the cells left behind become empty.
                        if (crowded && before.contains(cell) && !target.contains(cell)) want = PieceEmpty;
                        EXPECT_EQ(cells[cell], want) << "cell " << cell;
                    }
                }
            }
        }
    }
}

TEST(Slides, AnEmptySelectionOnlySpeaksABlank) {
    Script script;
    script.keys({keys::Right, keys::Left, keys::Up, keys::Down}).stop();
    Result run = headless::play({"1"}, script, {.speechPresent = true});
    EXPECT_EQ(gameState.moveCount, 0);
    EXPECT_EQ(spokenWords(run), (std::vector<std::string> {"ﾌﾟﾚｲ", " ", " ", " ", " "}));
    EXPECT_EQ(tuneLog(run), expectedTune({{6000, 10}}));  // the course's click alone
    EXPECT_EQ(rowBytes(25), "");
}

TEST(Slides, AMadeSlideMovesDrawsSoundsSaysAndCounts) {
    // Course 1: the apprentice on cell 17 slides right into cell 18.
    Script script;
    script.key(cellKey(0, 17)).key(keys::Right).stop();
    Result run = headless::play({"1"}, script, {.speechPresent = true});
    EXPECT_EQ(gameState.moveCount, 1);
    EXPECT_EQ(cellTable[17], PieceEmpty);
    EXPECT_EQ(cellTable[18], PieceApprentice);
    EXPECT_EQ(gameState.selection.anchorCell, 18);
    EXPECT_EQ(gameState.selection.column, 33);
    EXPECT_EQ(gameState.selection.row, 20);
    // The cells it left are blank; it stands at its new place with the
    // white frame of the picked piece.
    for (int row = 20; row <= 23; ++row) EXPECT_EQ(bytesAt(25, row, 8), "        ");
    EXPECT_EQ(bytesAt(35, 21, 4), "小僧"_sj);
    EXPECT_EQ(colourAt(33, 20), 7);
    EXPECT_TRUE(reversedAt(33, 20));
    EXPECT_EQ(spokenWords(run).back(), "ｲﾄﾞｰ");
    std::string log = tuneLog(run);
    std::string right = expectedTune({{1200, 30}, {1345, 30}});
    EXPECT_EQ(log.substr(log.size() - right.size()), right);
    EXPECT_EQ(bytesAt(61, 3, 12), "移動回数１"_sj + std::string("  "));
}

TEST(Slides, EachDirectionHasItsTune) {
    struct Case {
        int cell;
        headless::Key key;
        std::pair<unsigned, unsigned> second;
    };
    // Course 1: apprentice 17 right, apprentice 20 left, apprentice 14 down,
    // then from the won space: maid at 9... keep to moves course 1 allows.
    const Case cases[] = {
        {17, keys::Right, {1345, 30}},
        {20, keys::Left, {1070, 30}},
        {14, keys::Down, {800, 30}},
    };
    for (const Case& c : cases) {
        Result run = headless::play({"1"}, Script().key(cellKey(0, c.cell)).key(c.key).stop());
        std::string log = tuneLog(run);
        std::string tune = expectedTune({{1200, 30}, c.second});
        EXPECT_EQ(log.substr(log.size() - tune.size()), tune) << "cell " << c.cell;
        EXPECT_EQ(gameState.moveCount, 1);
    }
    // Up: the apprentice on 14 goes down, then back up.
    Result run = headless::play({"1"}, Script().key(cellKey(0, 14)).keys({keys::Down, keys::Up}).stop());
    std::string log = tuneLog(run);
    std::string up = expectedTune({{1200, 30}, {1600, 30}});
    EXPECT_EQ(log.substr(log.size() - up.size()), up);
    EXPECT_EQ(gameState.moveCount, 2);
    EXPECT_EQ(cellTable[14], PieceApprentice);
}

TEST(Slides, ARefusedSlideAlarmsAndChangesNothing) {
    struct Case {
        int cell;
        headless::Key key;
        int blanks;
    };
    // Edge: apprentice 17 down (box row 5); father 1 up (box row 1); mother 4
    // right (box column 4).  Room: the daughter down onto the apprentices;
    // apprentice 10 left onto the maid.
    const Case cases[] = {
        {17, keys::Down, 2}, {1, keys::Up, 2}, {4, keys::Right, 1}, {2, keys::Down, 2}, {10, keys::Left, 1},
    };
    for (const Case& c : cases) {
        Result before = headless::play({"1"}, Script().key(cellKey(0, c.cell)).stop());
        std::vector<pc98::Cell> screen(machine::console().cells(), machine::console().cells() + 80 * 24);
        std::vector<PieceCode> table(cellTable + 1, cellTable + 21);
        Result run = headless::play({"1"}, Script().key(cellKey(0, c.cell)).key(c.key).stop(), {.speechPresent = true});
        SCOPED_TRACE(testing::Message() << "cell " << c.cell);
        EXPECT_EQ(gameState.moveCount, 0);
        EXPECT_EQ(std::vector<PieceCode>(cellTable + 1, cellTable + 21), table);
        EXPECT_EQ(bytesAt(1, 25, 11), " ＥＲＲＯＲ"_sj);
        EXPECT_EQ(colourAt(3, 25), 2);
        // The board's rows are as they were (row 2 and the message row aside).
        for (int row = 3; row <= 24; ++row)
            for (int column = 1; column <= 58; ++column)
                EXPECT_EQ(cellAt(column, row), screen[(row - 1) * 80 + column - 1]) << column << "," << row;
        std::vector<std::string> words = spokenWords(run);
        int blanks = 0;
        for (auto it = words.rbegin(); it != words.rend() && *it == " "; ++it) ++blanks;
        EXPECT_EQ(blanks, c.blanks);
        std::string log = tuneLog(run);
        std::string alarm = expectedTune({{750, 2}, {1000, 2}}, 40);
        EXPECT_EQ(log.substr(log.size() - alarm.size()), alarm);
    }
}

namespace {

// A board where the daughter is one slide from the exit; apprentices fill
// the rest.
void setUpDaughter(int anchor, int emptyA, int emptyB) {
    for (int i = 1; i <= 20; ++i) cellTable[i] = PieceApprentice;
    cellTable[anchor] = 31;
    cellTable[anchor + 1] = 32;
    cellTable[anchor + 4] = 33;
    cellTable[anchor + 5] = 34;
    cellTable[emptyA] = PieceEmpty;
    cellTable[emptyB] = PieceEmpty;
    ScreenPlace p = cellPosition(anchor);
    gameState = GameState {};
    gameState.selection = Selection {static_cast<std::int16_t>(anchor), static_cast<std::int16_t>(p.column),
                                     static_cast<std::int16_t>(p.row), ShapeSquare};
    gameState.speechState = SpeechAbsent;
}

}  // namespace

TEST(Slides, TheDaughterWinsFromEachSideThatLeadsToTheExit) {
    struct Case {
        int anchor, emptyA, emptyB;
        void (*slide)();
    };
    const Case cases[] = {
        {10, 18, 19, slideDown},
        {13, 15, 19, slideRight},
        {15, 14, 18, slideLeft},
    };
    for (const Case& c : cases) {
        setUpDaughter(c.anchor, c.emptyA, c.emptyB);
        static void (*slide)();
        slide = c.slide;
        Result run = headless::call([] { slide(); }, Script().key(keys::Return));
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor);
        EXPECT_EQ(run.end, Result::End::Returned);
        EXPECT_EQ(gameState.restartFlag, RestartReplay);
        EXPECT_EQ(cellTable[18], PieceDaughterBottomLeft);
        EXPECT_EQ(gameState.moveCount, 1);
    }
}

TEST(Slides, NoOtherPieceEverWins) {
    // The daughter already stands above the exit; an apprentice slides down.
    setUpDaughter(14, 9, 13);
    cellTable[5] = PieceApprentice;
    gameState.selection = Selection {5, 25, 8, ShapeSingle};
    Result run = headless::call([] { slideDown(); });
    EXPECT_EQ(run.end, Result::End::Returned);
    EXPECT_EQ(gameState.restartFlag, RestartNone);
    EXPECT_EQ(cellTable[9], PieceApprentice);
}
