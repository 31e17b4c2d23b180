// SPDX-License-Identifier: MIT
#include "solver/solver.h"

#include <algorithm>
#include <array>
#include <bit>

namespace solver {

namespace {

// Bit n - 1 of a cell mask stands for cell n.
using CellMask = std::uint32_t;
constexpr CellMask AllCells = (CellMask {1} << BoardCells) - 1;
constexpr CellMask bitOf(int cell) { return CellMask {1} << (cell - 1); }

// A position as the anchors of each shape: pieces of one shape are alike, so
// this is all that matters of it.  The key packs it into 64 bits: the
// anchors of the vertical, horizontal and single pieces, 20 bits each, and
// the daughter's anchor cell less one in the top four bits (she stands on
// cells 1 to 15, never in box column 4).
using Key = std::uint64_t;
constexpr Key NoKey = ~Key {0};  // no position: the daughter on cell 16
static_assert((BoardRows - 2) * BoardColumns + BoardColumns - 2 < 16, "the daughter's anchor fits in four bits");

struct Position {
    CellMask anchors[5];  // by Shape; ShapeEmpty's stays 0
};

// The part of a key that holds the anchors of one shape.
constexpr int fieldShift[5] = {0, 0, 20, 40, 60};
constexpr Key fieldOf(int shape, CellMask anchors) {
    return shape == ShapeSquare ? Key(std::countr_zero(anchors)) << fieldShift[shape]
                                : Key {anchors} << fieldShift[shape];
}

Key keyOf(const Position& p) {
    Key key = 0;
    for (int shape = ShapeVertical; shape <= ShapeSquare; ++shape) key |= fieldOf(shape, p.anchors[shape]);
    return key;
}

// The position seen in a mirror, left for right.  A box column c becomes
// 5 - c; a piece two cells wide has its anchor in column 4 - c.  The win,
// the daughter on cells 14, 15, 18 and 19, is its own mirror image, and a
// slide one way is the mirror's slide the other way, so a position and its
// mirror image are equally far from the win and the search counts them as
// one.
constexpr CellMask mirrorColumns(CellMask mask) {
    constexpr CellMask odd = 0x55555;   // columns 1 and 3 of every row
    constexpr CellMask left = 0x33333;  // columns 1 and 2 of every row
    mask = (mask & odd) << 1 | (mask >> 1 & odd);
    return (mask & left) << 2 | (mask >> 2 & left);
}

constexpr CellMask mirrorAnchors(int shape, CellMask anchors) {
    return mirrorColumns(anchors) >> (shapeSizes[shape].width - 1);
}

Position mirrorOf(const Position& p) {
    Position m {};
    for (int shape = ShapeVertical; shape <= ShapeSquare; ++shape) {
        m.anchors[shape] = mirrorAnchors(shape, p.anchors[shape]);
    }
    return m;
}

Position positionOf(Key key) {
    Position p {};
    for (int shape = ShapeVertical; shape < ShapeSquare; ++shape) {
        p.anchors[shape] = static_cast<CellMask>(key >> fieldShift[shape]) & AllCells;
    }
    p.anchors[ShapeSquare] = CellMask {1} << (key >> fieldShift[ShapeSquare]);
    return p;
}

// Shifts a mask so that bit a - 1 tells about cell a + offset.
constexpr CellMask towards(CellMask mask, int offset) { return offset >= 0 ? mask >> offset : mask << -offset; }

// The game's slide rules and piece shapes, read once into masks over the
// position's anchors: the cells a shape covers from its anchor, and for
// each shape and direction the anchors from which the piece stays in the
// box, the cells that must be empty, and the anchor's step.
struct Slide {
    CellMask stays;  // anchors the edge test lets go
    int roomCount;
    int room[2];
    int step;
};

struct Rules {
    int coverCount[5] {};
    int cover[5][4] {};  // cell offsets from the anchor
    Slide slides[5][DirectionCount] {};

    constexpr Rules() {
        for (int shape = ShapeVertical; shape <= ShapeSquare; ++shape) {
            ShapeSize size = shapeSizes[shape];
            for (int part = 0; part < size.width * size.height; ++part) {
                cover[shape][coverCount[shape]++] = (part / size.width) * BoardColumns + part % size.width;
            }
            for (int d = 0; d < DirectionCount; ++d) {
                const SlideRule& rule = slideRules[d][shape];
                Slide& slide = slides[shape][d];
                for (int a = 1; a <= BoardCells; ++a) {
                    if (!leavesBox(a, static_cast<Direction>(d), static_cast<Shape>(shape))) slide.stays |= bitOf(a);
                }
                slide.roomCount = rule.roomCount;
                for (int i = 0; i < rule.roomCount; ++i) slide.room[i] = rule.room[i];
                slide.step = anchorStep[d];
            }
        }
    }

    CellMask covered(const Position& p) const {
        CellMask cells = 0;
        for (int shape = ShapeVertical; shape <= ShapeSquare; ++shape) {
            for (int i = 0; i < coverCount[shape]; ++i) cells |= p.anchors[shape] << cover[shape][i];
        }
        return cells;
    }
};

constexpr Rules rules;

// The positions seen so far: an open-addressing set of keys, kept at most
// half full.
class KeySet {
public:
    KeySet() : slots_(1u << 16, NoKey) {}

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
            if (slots[i] == NoKey) {
                slots[i] = key;
                return true;
            }
        }
    }
    void grow() {
        std::vector<Key> bigger(slots_.size() * 2, NoKey);
        for (Key key : slots_)
            if (key != NoKey) place(bigger, key);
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

// One position being searched from: its key and its mirror image's, where
// its pieces stand and which cells are empty.
struct Search {
    std::vector<Node> nodes;
    KeySet seen;
    std::int32_t goal = -1;

    std::size_t from = 0;
    Key key = 0;
    Key mirrorKey = 0;
    Position position {};
    CellMask empty = 0;

    // Every slide of the pieces of one shape one way, each new position
    // (counted with its mirror image) queued; true once one wins.
    template <int shape, int d>
    bool slideAll() {
        constexpr Slide slide = rules.slides[shape][d];
        CellMask movers = position.anchors[shape] & slide.stays;
        for (int i = 0; i < slide.roomCount; ++i) movers &= towards(empty, slide.room[i]);
        for (; movers != 0; movers &= movers - 1) {
            int a = std::countr_zero(movers) + 1;
            int to = a + slide.step;
            Key moved;
            Key mirrored;
            if constexpr (shape == ShapeSquare) {
                constexpr Key others = ~(Key {0xF} << 60);
                moved = (key & others) | fieldOf(shape, bitOf(to));
                mirrored = (mirrorKey & others) | fieldOf(shape, mirrorAnchors(shape, bitOf(to)));
            } else {
                CellMask change = bitOf(a) | bitOf(to);
                moved = key ^ fieldOf(shape, change);
                mirrored = mirrorKey ^ fieldOf(shape, mirrorAnchors(shape, change));
            }
            if (!seen.insert(std::min(moved, mirrored))) continue;
            nodes.push_back(
                Node {moved, static_cast<std::int32_t>(from), static_cast<std::int8_t>(a), static_cast<Direction>(d)});
            if (slideMayWin(static_cast<Direction>(d), static_cast<Shape>(shape)) && to == WinAnchor) {
                goal = static_cast<std::int32_t>(nodes.size() - 1);
                return true;
            }
        }
        return false;
    }

    template <int shape>
    bool slideShape() {
        return slideAll<shape, DirectionRight>() || slideAll<shape, DirectionLeft>() ||
               slideAll<shape, DirectionUp>() || slideAll<shape, DirectionDown>();
    }

    // Breadth first: the first win found is one of the fewest slides.
    void run() {
        for (from = 0; from < nodes.size(); ++from) {
            key = nodes[from].key;
            position = positionOf(key);
            mirrorKey = keyOf(mirrorOf(position));
            empty = ~rules.covered(position) & AllCells;
            if (slideShape<ShapeVertical>() || slideShape<ShapeHorizontal>() || slideShape<ShapeSingle>() ||
                slideShape<ShapeSquare>()) {
                return;
            }
        }
    }
};

}  // namespace

Solution solve(const PieceCode* cells) {
    Solution solution;
    Position start {};
    for (int cell = 1; cell <= BoardCells; ++cell) start.anchors[shapeOf(cells[cell])] |= bitOf(cell);
    start.anchors[ShapeEmpty] = 0;
    // Without exactly one daughter there is no win to find.
    if (std::popcount(start.anchors[ShapeSquare]) != 1) return solution;

    Search search;
    search.nodes.reserve(1u << 16);
    search.nodes.push_back(Node {keyOf(start), -1, 0, DirectionRight});
    search.seen.insert(std::min(keyOf(start), keyOf(mirrorOf(start))));
    if (daughterAboveExit(cells)) {
        search.goal = 0;
    } else {
        search.run();
    }
    const std::vector<Node>& nodes = search.nodes;
    solution.positionsSeen = search.seen.size();
    if (search.goal < 0) return solution;
    solution.found = true;
    for (std::int32_t n = search.goal; n >= 0;) {
        const Node& node = nodes[static_cast<std::size_t>(n)];
        if (node.parent < 0) break;
        solution.moves.push_back(Move {node.anchor, node.direction});
        n = node.parent;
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
