// SPDX-License-Identifier: MIT
// The pointer's rule on the headless machine: taps and drags at dots of the
// screen, the keys they strike, and what the game makes of them, in play in
// each key layout and outside play.
#include "platform/pointer.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/game_state.h"
#include "solver/solver.h"
#include "support.h"
#include "tests/support/case_names.h"

using namespace zomotest;
using headless::Key;
using headless::Script;
using pointer::Dot;
namespace keys = headless::keys;

namespace {

// The middle dot of a cell of the box, and a dot some way from it.
Dot middle(int cell, int dx = 0, int dy = 0) {
    ScreenPlace p = cellPosition(cell);
    return Dot {(p.column - 1) * pc98::CellDotsWide + CellColumns * pc98::CellDotsWide / 2 + dx,
                (p.row - 1) * pc98::CellDotsTall + CellRows * pc98::CellDotsTall / 2 + dy};
}

// A cell's first and last dots.
Dot topLeft(int cell) {
    ScreenPlace p = cellPosition(cell);
    return Dot {(p.column - 1) * pc98::CellDotsWide, (p.row - 1) * pc98::CellDotsTall};
}
Dot bottomRight(int cell) {
    Dot d = topLeft(cell);
    return Dot {d.x + CellColumns * pc98::CellDotsWide - 1, d.y + CellRows * pc98::CellDotsTall - 1};
}
Dot offset(Dot d, int dx, int dy) { return Dot {d.x + dx, d.y + dy}; }

Script typed(std::initializer_list<Key> ks) {
    Script s;
    s.keys(ks);
    return s;
}

// Course 1 played by keys to its win: the question "再挑戦 ？" waits.
Script courseOneWon() {
    Script s;
    appendMoves(s, solver::solveCourse(1).moves, 0);
    return s;
}

std::vector<Key> keysIn(const pointer::Keys& k) {
    std::vector<Key> out;
    for (int i = 0; i < k.count; ++i) out.push_back(Key {k.keys[i].scan, k.keys[i].character});
    return out;
}

struct Gesture {
    bool made = false;
    std::vector<Key> struck;
};

// The game run with these words and keys; then, when it next waits for a
// key, the press and release (after `pending`, a key typed that the game has
// not taken yet); then the game takes what they struck.
Gesture play(const std::vector<std::string>& arguments, Script script, Dot press, Dot release,
             std::optional<Key> pending = std::nullopt) {
    Gesture g;
    script.act([&] {
        g.made = true;
        pc98::Keyboard& keyboard = machine::keyboard();
        if (pending) keyboard.press(pending->scan, pending->character);
        g.struck = keysIn(pointer::keysOf(press, release, keyboard, !keyboard.empty()));
        pointer::strike(keyboard, press, release);
    });
    headless::Result run = headless::play(arguments, script.stop());
    EXPECT_EQ(run.end, headless::Result::End::Stopped);
    EXPECT_TRUE(g.made) << "the game never waited for the gesture";
    return g;
}

const std::vector<std::string> courseOne {"1"};
const std::vector<std::string> selection {};
const Key N = keys::main('n');

struct PointerCase {
    const char* name;
    std::vector<std::string> arguments;
    Script before;
    Dot press, release;
    std::vector<Key> struck;
    int pickedAfter;  // the anchor picked once the game has taken them; 0: not looked at
    int movesAfter;
    std::optional<Key> pending {};
};

// Course 1 at its start: cells 18 and 19 empty, 18 picked; apprentices on
// 10, 11, 14, 15, 17 and 20; the daughter on 2, 3, 6 and 7.
// clang-format off
const PointerCase cases[] = {
    {"a tap on a cell strikes its pad key", courseOne, {}, middle(6), middle(6), {keys::pad('8')}, 2, 0},
    {"the corner cell's key is HOME CLR", courseOne, {}, middle(1), middle(1), {keys::HomeClr}, 1, 0},
    {"the last cell's key is RETURN", courseOne, {}, middle(20), middle(20), {keys::Return}, 20, 0},
    {"a tap may move less than a quarter cell", courseOne, {}, middle(10), middle(10, 15, -15),
     {keys::pad('5')}, 10, 0},
    {"a cell's first dot", courseOne, {}, topLeft(11), topLeft(11), {keys::pad('6')}, 11, 0},
    {"a cell's last dot", courseOne, {}, bottomRight(11), bottomRight(11), {keys::pad('6')}, 11, 0},
    {"the dot left of the box", courseOne, {}, offset(topLeft(1), -1, 0), offset(topLeft(1), -1, 0), {}, 18, 0},
    {"the dot under the box, at the exit", courseOne, {}, offset(bottomRight(18), 0, 1),
     offset(bottomRight(18), 0, 1), {}, 18, 0},
    {"a tap off the box", courseOne, {}, Dot {0, 0}, Dot {0, 0}, {}, 18, 0},
    {"a tap off the screen", courseOne, {}, Dot {-5, 700}, Dot {-5, 700}, {}, 18, 0},

    {"after N, the F5 notebook's top row", courseOne, typed({N}), middle(1), middle(1), {keys::function(5)}, 1, 0},
    {"after N, the F5 notebook's main keys", courseOne, typed({N}), middle(9), middle(9), {keys::main('u')}, 9, 0},
    {"after N, the F5 notebook's last cell", courseOne, typed({N}), middle(20), middle(20), {keys::main('/')}, 20, 0},
    {"after N twice, the F6 notebook's first cell", courseOne, typed({N, N}), middle(1), middle(1),
     {keys::function(6)}, 1, 0},
    {"after N twice, the F6 notebook's fourth cell", courseOne, typed({N, N}), middle(4), middle(4),
     {keys::function(9)}, 4, 0},

    {"a drag from the picked piece strikes its arrow", courseOne, typed({keys::pad('0')}), middle(17),
     middle(17, 40, 0), {keys::Right}, 18, 1},
    {"a drag from another piece picks it first", courseOne, {}, middle(17), middle(17, 40, 0),
     {keys::pad('0'), keys::Right}, 18, 1},
    {"a drag of a quarter cell", courseOne, {}, middle(17), middle(17, 16, 0), {keys::pad('0'), keys::Right}, 18, 1},
    {"a drag goes its longer way", courseOne, {}, middle(14), middle(14, 30, 40), {keys::pad('2'), keys::Down}, 18, 1},
    {"equal ways go across", courseOne, {}, middle(17), middle(17, 30, -30), {keys::pad('0'), keys::Right}, 18, 1},
    {"a drag left", courseOne, {}, middle(20), middle(20, -64, 0), {keys::Return, keys::Left}, 19, 1},
    {"a drag up, blocked", courseOne, {}, middle(10), middle(10, 0, -40), {keys::pad('5'), keys::Up}, 10, 0},
    {"a drag from another cell of the picked piece", courseOne, typed({keys::pad('8')}), middle(7),
     middle(7, 40, 0), {keys::Right}, 2, 0},
    {"a drag from off the box slides the picked piece", courseOne, typed({keys::pad('0')}), Dot {8, 200},
     Dot {48, 200}, {keys::Right}, 18, 1},
    {"a drag while keys wait picks first", courseOne, typed({keys::pad('0')}), middle(17), middle(17, 40, 0),
     {keys::pad('0'), keys::Right}, 18, 1, keys::pad('0')},
    {"a drag in the F5 notebook", courseOne, typed({N}), middle(17), middle(17, 40, 0),
     {keys::main('m'), keys::Right}, 18, 1},

    // Outside play the keys a tap or a drag would strike could choose a
    // course, start or leave the game, or answer the win's question.
    {"course selection: the cell of pad 1", selection, {}, middle(13), middle(13), {}, 0, 0},
    {"course selection: the cell of RETURN", selection, {}, middle(20), middle(20), {}, 0, 0},
    {"course selection: a drag", selection, {}, middle(17), middle(17, 40, 0), {}, 0, 0},
    {"the quit dialog: the cell of RETURN", courseOne, typed({keys::Esc}), middle(20), middle(20), {}, 0, 0},
    {"the quit dialog: a drag", courseOne, typed({keys::Esc}), middle(17), middle(17, 40, 0), {}, 0, 0},
    {"the decoy page", courseOne, typed({keys::Tab}), middle(20), middle(20), {}, 0, 0},
    {"the win's question", courseOne, courseOneWon(), middle(20), middle(20), {}, 0, 0},
};
// clang-format on

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class Pointer : public testing::TestWithParam<PointerCase> {};

TEST_P(Pointer, StrikesTheKeysAPlayerWouldPress) {
    const PointerCase& c = GetParam();
    Gesture g = play(c.arguments, c.before, c.press, c.release, c.pending);
    EXPECT_EQ(g.struck, c.struck);
    if (c.pickedAfter != 0) {
        EXPECT_EQ(gameState.selection.anchorCell, c.pickedAfter);
        EXPECT_EQ(gameState.moveCount, c.movesAfter);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Pointer, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<PointerCase>& info) {
                             return gametest::caseName(info.param.name);
                         });
// clang-format on

// In each layout a tap on each cell strikes the key zomo-solve names for it.
TEST(PointerTap, StrikesEachCellsKeyInEachLayout) {
    for (int layout = 0; layout < 3; ++layout) {
        Script script;
        for (int i = 0; i < layout; ++i) script.key(N);
        bool made = false;
        script.act([layout, &made] {
            made = true;
            for (int cell = 1; cell <= BoardCells; ++cell) {
                pointer::Keys k = pointer::keysOf(middle(cell), middle(cell), machine::keyboard(), false);
                EXPECT_EQ(keysIn(k), std::vector<Key> {cellKey(layout, cell)})
                    << "layout " << layout << ", cell " << cell;
            }
        });
        headless::play(courseOne, script.stop());
        EXPECT_TRUE(made) << "layout " << layout;
    }
}

// The game's answer for a key runs its own mappings, in which no command
// names a cell.
TEST(PointerTap, NoCommandNamesACell) {
    const Key commands[] = {keys::Esc,       keys::Tab,       keys::Space,     keys::Up,        keys::Down,
                            keys::Left,      keys::Right,     keys::main('n'), keys::main('N'), keys::main('a'),
                            keys::main('d'), keys::main('f'), keys::main('r'), keys::main('v'), keys::Vf5};
    for (int layout = 0; layout < 3; ++layout) {
        Script script;
        for (int i = 0; i < layout; ++i) script.key(N);
        bool made = false;
        script.act([layout, &commands, &made] {
            made = true;
            for (const Key& k : commands) {
                pc98::Keyboard trial = machine::keyboard();
                trial.press(k.scan, k.character);
                EXPECT_EQ(cellPickedBy(trial.peek()), 0) << "layout " << layout << ", " << testing::PrintToString(k);
            }
        });
        headless::play(courseOne, script.stop());
        EXPECT_TRUE(made) << "layout " << layout;
    }
}

}  // namespace
