// SPDX-License-Identifier: MIT
// The five courses: start tables, start pictures, and the box around them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_state.h"
#include "platform/pc98/screen_dump.h"
#include "puzzle/selection.h"
#include "support.h"

using namespace zomotest;
using headless::Result;
using headless::Script;

namespace {

class Course : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(Course, StartTableAndPictureAgree) {
    int course = GetParam();
    Result run = headless::play({std::to_string(course)}, Script().stop());
    ASSERT_EQ(run.end, Result::End::Stopped);
    for (int cell = 1; cell <= 20; ++cell) {
        EXPECT_EQ(cellTable[cell], courseStartTables[course - 1][cell - 1]) << "cell " << cell;
    }
    EXPECT_EQ(cellTableFault(cellTable), "");
    EXPECT_EQ(cellTable[2], PieceDaughterTopLeft);
    EXPECT_EQ(cellTable[18], PieceEmpty);
    EXPECT_EQ(cellTable[19], PieceEmpty);
    EXPECT_EQ(bytesAt(6, 3, 12), "チャレンジ"_sj + std::string(1, '\x82') + static_cast<char>(0x4F + course));

    // Every cell shows the piece the table holds there: its anchor's frame
    // corner in yellow reverse video, its name where the name belongs.
    for (int cell = 1; cell <= 20; ++cell) {
        int anchor = anchorOf(cell);
        ScreenPlace corner = cellPosition(anchor);
        if (cellTable[cell] == PieceEmpty) {
            ScreenPlace p = cellPosition(cell);
            EXPECT_EQ(bytesAt(p.column, p.row, 8), "        ") << "empty cell " << cell;
            continue;
        }
        ASSERT_EQ(cellAt(corner.column, corner.row).code, 0x86AE) << "cell " << cell;
        EXPECT_EQ(colourAt(corner.column, corner.row), 6);
        EXPECT_TRUE(reversedAt(corner.column, corner.row));
        PieceLook look = pieceLook(cellTable[anchor]);
        int nameColumn = corner.column + look.nameColumn;
        int nameRow = corner.row + look.nameRow;
        EXPECT_EQ(bytesAt(nameColumn, nameRow, 4), look.name) << "cell " << cell;
        EXPECT_EQ(colourAt(nameColumn, nameRow), 7);
        EXPECT_FALSE(reversedAt(nameColumn, nameRow));
        // The fill, on an interior row the name does not cross.
        EXPECT_EQ(colourAt(corner.column + 2, corner.row + 2),
                  pc98::colourIndexOf(static_cast<Colour>(look.fillColour)))
            << "cell " << cell;
        EXPECT_TRUE(reversedAt(corner.column + 2, corner.row + 2));
        // Picking any of its cells names it, as the picture labels it.
        EXPECT_STREQ(pieceName(cellTable[cell]), pieceName(cellTable[anchor]));
    }
}

INSTANTIATE_TEST_SUITE_P(AllCourses, Course, testing::Range(1, 6),
                         [](const testing::TestParamInfo<int>& info) { return "Course" + std::to_string(info.param); });

TEST(Courses, DrawingOneOverAnotherLeavesExactlyTheNewOne) {
    // Course 1 is on show, then 3 is chosen in course selection; the box and
    // the title then equal course 3 drawn on an empty box.
    auto boxArea = [] {
        std::vector<pc98::Cell> cells;
        for (int row = 3; row <= 24; ++row) {
            for (int column = 1; column <= 58; ++column) cells.push_back(cellAt(column, row));
        }
        return cells;
    };
    headless::play({}, Script().text("3").stop());
    std::vector<pc98::Cell> over = boxArea();
    std::vector<PieceCode> table(cellTable + 1, cellTable + 21);
    headless::play({"3"}, Script().stop());
    EXPECT_EQ(std::vector<PieceCode>(cellTable + 1, cellTable + 21), table);
    EXPECT_TRUE(over == boxArea());
}

TEST(ScreenLayout, StartUpScreenMatchesItsGoldenDump) {
    headless::play({}, Script().stop());
    std::string dump = pc98::dumpText(machine::console()) + "\n" + pc98::dumpAttributes(machine::console());
    std::string path = std::string(ZOMO_GOLDEN_DIR) + "/start-up.txt";
    std::ifstream in(path);
    if (!in) {
        std::ofstream(path) << dump;
        GTEST_SKIP() << "wrote " << path << "; check it and commit it";
    }
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(dump, golden.str());
}

TEST(ScreenLayout, BannerBoxAndExitStandWhereTheyBelong) {
    headless::play({}, Script().stop());
    // The banner: 72 columns of cyan on row 1.
    EXPECT_EQ(bytesAt(1, 1, 29), "  ゲーム ゾモラキ  (ZOMO.EXE)"_sj);
    for (int c = 1; c <= 72; ++c) EXPECT_EQ(colourAt(c, 1), 5) << "column " << c;
    EXPECT_EQ(cellAt(73, 1).code, ' ');
    EXPECT_EQ(rowBytes(2), "");
    // The box: corners, sides, and the opening of columns 33-48 in row 24.
    EXPECT_EQ(cellAt(23, 3).code, 0x86AE);
    EXPECT_EQ(cellAt(57, 3).code, 0x86B2);
    EXPECT_EQ(cellAt(23, 24).code, 0x86B6);
    EXPECT_EQ(cellAt(57, 24).code, 0x86BA);
    for (int row = 4; row <= 23; ++row) {
        EXPECT_EQ(cellAt(23, row).code, 0x86A4);
        EXPECT_EQ(cellAt(57, row).code, 0x86A4);
    }
    EXPECT_EQ(bytesAt(33, 24, 16), std::string(16, ' '));
    EXPECT_EQ(cellAt(31, 24).code, 0x86A2);
    EXPECT_EQ(cellAt(49, 24).code, 0x86A2);
    EXPECT_FALSE(reversedAt(23, 3));
    EXPECT_EQ(colourAt(23, 3), 7);
}
