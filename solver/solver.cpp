#include "solver/solver.h"

#include <algorithm>
#include <bit>

namespace solver {

namespace {

Shape shapeOfAnchor(PieceCode code) {
    switch (code) {
    case 1: case 3: case 5: case 7: return ShapeVertical;
    case 11: case 13: case 15: case 17: case 41: return ShapeHorizontal;
    case 9: return ShapeSingle;
    case 31: return ShapeSquare;
    default: return ShapeEmpty;
    }
}

// A position as three bits a cell: the shape of the piece anchored there, or
// 0.  Pieces of one shape are alike, so this is all that matters of it; the
// daughter's anchor makes the key of every position non-zero.
using Key = std::uint64_t;

// Where a cell's three bits stand in a key.
constexpr int shiftOf(int cell) { return 3 * (BoardCells - cell); }

Key keyOf(const PieceCode* cells) {
    Key key = 0;
    for (int cell = 1; cell <= BoardCells; ++cell) {
        key = key << 3 | static_cast<Key>(shapeOfAnchor(cells[cell]));
    }
    return key;
}

// The cells a piece of each shape covers, as offsets from its anchor.
std::uint32_t coverOf(Shape shape, int anchor) {
    auto bit = [](int cell) { return std::uint32_t {1} << cell; };
    switch (shape) {
    case ShapeVertical: return bit(anchor) | bit(anchor + 4);
    case ShapeHorizontal: return bit(anchor) | bit(anchor + 1);
    case ShapeSingle: return bit(anchor);
    case ShapeSquare: return bit(anchor) | bit(anchor + 1) | bit(anchor + 4) | bit(anchor + 5);
    default: return 0;
    }
}

// The game's slide rules for every anchor, shape and direction, read once
// into the form a search asks them in: can the piece go that way at all, and
// which cells must be empty for it.
struct SlideStep {
    // Bit n for cell n; a slide that would leave the box needs bit 0, which
    // stands for no cell and is always taken.
    std::uint32_t needsEmpty;
};
constexpr std::uint32_t OutsideBox = 1;

struct SlideSteps {
    SlideStep step[BoardCells + 1][5][DirectionCount] {};
    SlideSteps() {
        for (int a = 1; a <= BoardCells; ++a) {
            for (int shape = ShapeVertical; shape <= ShapeSquare; ++shape) {
                for (int d = 0; d < DirectionCount; ++d) {
                    SlideStep& s = step[a][shape][d];
                    if (leavesBox(a, static_cast<Direction>(d), static_cast<Shape>(shape))) {
                        s.needsEmpty = OutsideBox;
                        continue;
                    }
                    const SlideRule& rule = slideRules[d][shape];
                    for (int i = 0; i < rule.roomCount; ++i) s.needsEmpty |= std::uint32_t {1} << (a + rule.room[i]);
                }
            }
        }
    }
};

// The positions seen so far: an open-addressing set of keys, kept at most
// half full.
class KeySet {
public:
    KeySet() : slots_(1u << 16, 0) {}

    // False when the key was there already.
    bool insert(Key key) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        if (!place(slots_, key)) return false;
        ++count_;
        return true;
    }
    std::size_t size() const { return count_; }

private:
    static bool place(std::vector<Key>& slots, Key key) {
        std::size_t mask = slots.size() - 1;
        for (std::size_t i = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask;; i = (i + 1) & mask) {
            if (slots[i] == key) return false;
            if (slots[i] == 0) {
                slots[i] = key;
                return true;
            }
        }
    }
    void grow() {
        std::vector<Key> bigger(slots_.size() * 2, 0);
        for (Key key : slots_)
            if (key != 0) place(bigger, key);
        slots_.swap(bigger);
    }

    std::vector<Key> slots_;
    std::size_t count_ = 0;
};

struct Node {
    Key key;
    std::int32_t parent;
    std::int8_t anchor;
    Direction direction;
};

}  // namespace

Solution solve(const PieceCode* cells) {
    Solution solution;
    std::vector<Node> nodes;
    nodes.reserve(1u << 16);
    KeySet seen;
    Key start = keyOf(cells);
    nodes.push_back(Node {start, -1, 0, DirectionRight});
    seen.insert(start);

    std::int32_t goal = cells[18] == PieceDaughterBottomLeft ? 0 : -1;
    static const SlideSteps steps;
    for (std::size_t next = 0; next < nodes.size() && goal < 0; ++next) {
        Key key = nodes[next].key;
        // Which cells are covered, and where the pieces' anchors are.
        Shape shapes[BoardCells + 1];
        std::uint32_t covered = OutsideBox;
        std::uint32_t anchors = 0;
        for (int cell = 1; cell <= BoardCells; ++cell) {
            shapes[cell] = static_cast<Shape>(key >> shiftOf(cell) & 7);
            if (shapes[cell] == ShapeEmpty) continue;
            anchors |= std::uint32_t {1} << cell;
            covered |= coverOf(shapes[cell], cell);
        }
        for (; anchors != 0 && goal < 0; anchors &= anchors - 1) {
            int a = std::countr_zero(anchors);
            Shape shape = shapes[a];
            for (int d = 0; d < DirectionCount; ++d) {
                const SlideStep& step = steps.step[a][shape][d];
                if ((covered & step.needsEmpty) != 0) continue;
                auto direction = static_cast<Direction>(d);
                // The slide moves the piece's anchor, and so its shape's bits.
                int to = a + anchorStep[d];
                Key moved = key & ~(Key {7} << shiftOf(a));
                moved |= static_cast<Key>(shape) << shiftOf(to);
                if (!seen.insert(moved)) continue;
                nodes.push_back(Node {moved, static_cast<std::int32_t>(next), static_cast<std::int8_t>(a), direction});
                // Only the daughter's slides right, left and down win, as in
                // play: her anchor on cell 14, above the exit.
                if (shape == ShapeSquare && direction != DirectionUp && to == 14) {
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
        solution.moves.push_back(Move {nodes[n].anchor, nodes[n].direction});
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
