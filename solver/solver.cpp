#include "solver/solver.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace solver {

namespace {

struct Position {
    PieceCode cells[BoardCells + 1];
};

struct Node {
    Position position;
    std::int32_t parent;
    Move move;
};

bool isAnchorCode(PieceCode code) {
    switch (code) {
    case 1: case 3: case 5: case 7: case 9: case 11: case 13: case 15: case 17: case 31: case 41:
        return true;
    default:
        return false;
    }
}

Shape shapeOfAnchor(PieceCode code) {
    switch (code) {
    case 1: case 3: case 5: case 7: return ShapeVertical;
    case 11: case 13: case 15: case 17: case 41: return ShapeHorizontal;
    case 9: return ShapeSingle;
    case 31: return ShapeSquare;
    default: return ShapeEmpty;
    }
}

// Three bits a cell: the shape of the piece anchored there, or 0.  Pieces of
// one shape are alike, so this is all that matters of a position.
std::uint64_t key(const Position& p) {
    std::uint64_t k = 0;
    for (int cell = 1; cell <= BoardCells; ++cell) {
        k = k << 3 | static_cast<std::uint64_t>(shapeOfAnchor(p.cells[cell]));
    }
    return k;
}

bool won(const Position& p) { return p.cells[18] == PieceDaughterBottomLeft; }

}  // namespace

Solution solve(const PieceCode* cells) {
    Solution solution;
    std::vector<Node> nodes;
    std::unordered_set<std::uint64_t> seen;
    Node start {};
    std::memcpy(start.position.cells, cells, sizeof start.position.cells);
    start.parent = -1;
    nodes.push_back(start);
    seen.insert(key(start.position));

    std::int32_t goal = won(start.position) ? 0 : -1;
    for (std::size_t next = 0; next < nodes.size() && goal < 0; ++next) {
        for (int a = 1; a <= BoardCells && goal < 0; ++a) {
            PieceCode code = nodes[next].position.cells[a];
            if (!isAnchorCode(code)) continue;
            Shape shape = shapeOfAnchor(code);
            for (int d = 0; d < DirectionCount; ++d) {
                auto direction = static_cast<Direction>(d);
                if (!slideAllowed(nodes[next].position.cells, a, direction, shape)) continue;
                Node child {nodes[next].position, static_cast<std::int32_t>(next), Move {a, direction}};
                applySlide(child.position.cells, a, direction, shape);
                if (!seen.insert(key(child.position)).second) continue;
                nodes.push_back(child);
                // Only the daughter's slides right, left and down win, as in play.
                if (shape == ShapeSquare && direction != DirectionUp && won(child.position)) {
                    goal = static_cast<std::int32_t>(nodes.size() - 1);
                    break;
                }
            }
        }
    }
    solution.positionsSeen = seen.size();
    if (goal < 0) return solution;
    solution.found = true;
    for (std::int32_t n = goal; nodes[n].parent >= 0; n = nodes[n].parent) {
        solution.moves.push_back(nodes[n].move);
    }
    std::reverse(solution.moves.begin(), solution.moves.end());
    return solution;
}

Solution solveCourse(int course) {
    PieceCode cells[BoardCells + 1] {};
    for (int cell = 1; cell <= BoardCells; ++cell) {
        cells[cell] = courseStartTables[course - 1][cell - 1];
    }
    return solve(cells);
}

}  // namespace solver
