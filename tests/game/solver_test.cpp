// SPDX-License-Identifier: MIT
// The solver against a plain breadth-first search over whole cell tables:
// the same fewest moves from the courses, from positions part way through
// and from their mirror images, and solutions that are legal and win.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <unordered_set>

#include "puzzle/board.h"
#include "puzzle/slide_rules.h"
#include "solver/solver.h"

namespace {

using Table = std::array<PieceCode, BoardCells + 1>;

Table courseTable(int course) {
    Table t {};
    for (int cell = 1; cell <= BoardCells; ++cell) t[cell] = courseStartTables[course - 1][cell - 1];
    return t;
}

// What the search may not tell apart: the shape anchored on each cell.
std::string shapesOf(const Table& t) {
    std::string s;
    for (int cell = 1; cell <= BoardCells; ++cell) s += static_cast<char>('0' + shapeOf(t[cell]));
    return s;
}

// The fewest slides to the win, or -1: every slide of every piece tried on
// a copy of the table, positions told apart by their shapes alone.
int fewestMovesByBruteForce(const Table& start) {
    if (daughterAboveExit(start.data())) return 0;
    std::deque<std::pair<Table, int>> queue {{start, 0}};
    std::unordered_set<std::string> seen {shapesOf(start)};
    while (!queue.empty()) {
        auto [table, depth] = queue.front();
        queue.pop_front();
        for (int a = 1; a <= BoardCells; ++a) {
            Shape shape = shapeOf(table[a]);
            for (int d = 0; d < DirectionCount; ++d) {
                auto direction = static_cast<Direction>(d);
                if (!slideAllowed(table.data(), a, direction, shape)) continue;
                Table next = table;
                applySlide(next.data(), a, direction, shape);
                if (slideMayWin(direction, shape) && daughterAboveExit(next.data())) return depth + 1;
                if (seen.insert(shapesOf(next)).second) queue.push_back({next, depth + 1});
            }
        }
    }
    return -1;
}

// Plays moves on a table as the game does; false at the first refused one.
bool play(Table& t, const std::vector<solver::Move>& moves) {
    for (const solver::Move& m : moves) {
        Shape shape = shapeOf(t[m.anchor]);
        if (!slideAllowed(t.data(), m.anchor, m.direction, shape)) return false;
        applySlide(t.data(), m.anchor, m.direction, shape);
    }
    return true;
}

// The table seen in a mirror, left for right: every piece's kind stands
// where its mirror image's anchor is.
Table mirrored(const Table& t) {
    Table m {};
    m.fill(PieceEmpty);
    for (int cell = 1; cell <= BoardCells; ++cell) {
        Shape shape = shapeOf(t[cell]);
        if (shape == ShapeEmpty) continue;
        ShapeSize size = shapeSizes[shape];
        int row = (cell - 1) / BoardColumns;
        int column = BoardColumns - 1 - (cell - 1) % BoardColumns - (size.width - 1);
        int anchor = row * BoardColumns + column + 1;
        for (int part = 0; part < size.width * size.height; ++part) {
            m[anchor + (part / size.width) * BoardColumns + part % size.width] = static_cast<PieceCode>(t[cell] + part);
        }
    }
    return m;
}

void expectFewestAndWinning(const Table& start) {
    solver::Solution s = solver::solve(start.data());
    ASSERT_TRUE(s.found);
    EXPECT_EQ(static_cast<int>(s.moves.size()), fewestMovesByBruteForce(start));
    Table t = start;
    ASSERT_TRUE(play(t, s.moves));
    EXPECT_TRUE(daughterAboveExit(t.data()));
}

}  // namespace

TEST(Solver, FindsTheFewestMovesOfTheSmallerCourses) {
    for (int course : {1, 2, 5}) {
        SCOPED_TRACE("course " + std::to_string(course));
        expectFewestAndWinning(courseTable(course));
    }
}

TEST(Solver, PositionsPartWayAndTheirMirrorImagesAreEquallyFar) {
    // Courses a number of slides in, no longer alike left and right: course
    // 2 with its four horizontal pieces, course 5 with the head clerk.
    for (int course : {2, 5}) {
        std::vector<solver::Move> solution = solver::solveCourse(course).moves;
        for (std::size_t slides : {5, 15, 25, 35}) {
            SCOPED_TRACE("course " + std::to_string(course) + " after " + std::to_string(slides) + " slides");
            Table t = courseTable(course);
            ASSERT_TRUE(play(t, {solution.begin(), solution.begin() + static_cast<long>(slides)}));
            Table m = mirrored(t);
            expectFewestAndWinning(t);
            expectFewestAndWinning(m);
        }
    }
}

TEST(Solver, AWonPositionNeedsNoMoveAndOneWithoutTheDaughterHasNoSolution) {
    Table won = courseTable(1);
    solver::Solution s = solver::solveCourse(1);
    ASSERT_TRUE(play(won, s.moves));
    solver::Solution again = solver::solve(won.data());
    EXPECT_TRUE(again.found);
    EXPECT_TRUE(again.moves.empty());

    Table noDaughter = courseTable(1);
    for (int cell : {2, 3, 6, 7}) noDaughter[cell] = PieceApprentice;
    EXPECT_FALSE(solver::solve(noDaughter.data()).found);
}
