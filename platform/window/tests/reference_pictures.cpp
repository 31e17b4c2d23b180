// SPDX-License-Identifier: MIT
// Writes the pictures the window's tests compare with, as PNG: the game run
// headless and played as the test plays the window.
//
//   zomo-window-pictures OUT.png COURSE
//       the win screen: the course picked with its number and RETURN and
//       won with the solver's moves in the desktop layout
//   zomo-window-pictures OUT.png typed
//       course 2 picked, its bottom-left piece (pad 0) slid right with F,
//       left with D and right with the kana of F (ﾊ): three moves
//   zomo-window-pictures OUT.png start
//       the screen the game starts on, course selection
//   zomo-window-pictures DIR picked
//       course 1 with the piece on a cell picked: DIR/notebook-N.png for
//       each cell N, picked by its key in the F5 notebook layout, and
//       DIR/desktop-16.png and DIR/desktop-18.png, picked by the pad's =
//       and comma in the desktop layout; each after cell 20, so that an
//       empty cell shows its outline (picked first, cell 18 would not: it
//       is the selection a game starts with)
#include <iostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/raster/rasteriser.h"
#include "platform/raster/tests/png.h"
#include "solver/solver.h"
#include "tests/game/support.h"

namespace {

namespace k = headless::keys;

// Plays the script (stopping at its end) and writes the screen as OUT.
bool write(const std::vector<std::string>& arguments, headless::Script script, const std::string& out) {
    script.stop();
    headless::Result run = headless::play(arguments, script);
    if (run.end != headless::Result::End::Stopped) {
        std::cerr << "zomo-window-pictures: the game ended before " << out << " was reached\n";
        return false;
    }
    raster::Rasteriser picture;
    picture.update(machine::console());
    if (!rastertest::writePng(picture, out.c_str())) {
        std::cerr << "zomo-window-pictures: cannot write " << out << "\n";
        return false;
    }
    return true;
}

bool picked(const std::string& dir) {
    // The keys of cells 1 to 20 in the F5 notebook layout.
    const headless::Key notebook[20] = {
        k::function(5), k::function(6), k::function(7), k::function(8), k::main('7'), k::main('8'), k::main('9'),
        k::main('0'),   k::main('u'),   k::main('i'),   k::main('o'),   k::main('p'), k::main('j'), k::main('k'),
        k::main('l'),   k::main(';'),   k::main('m'),   k::main(','),   k::main('.'), k::main('/'),
    };
    for (int cell = 1; cell <= 20; ++cell) {
        headless::Script script;
        script.key(notebook[19]).key(notebook[cell - 1]);
        if (!write({"1", "/F5"}, script, dir + "/notebook-" + std::to_string(cell) + ".png")) return false;
    }
    headless::Script equals, comma;
    equals.key(k::Return).key(k::pad('='));
    comma.key(k::Return).key(k::pad(','));
    return write({"1"}, equals, dir + "/desktop-16.png") && write({"1"}, comma, dir + "/desktop-18.png");
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc == 3 ? argv[2] : "";
    bool course = mode.size() == 1 && mode[0] >= '1' && mode[0] <= '5';
    if (!course && mode != "typed" && mode != "start" && mode != "picked") {
        std::cerr << "usage: zomo-window-pictures OUT.png COURSE (1-5) | OUT.png typed | OUT.png start | DIR picked\n";
        return 2;
    }
    if (mode == "picked") return picked(argv[1]) ? 0 : 1;
    headless::Script script;
    if (mode == "typed") {
        script.keys({k::main('2'), k::Return, k::pad('0'), k::main('f'), k::main('d'), k::kana(0x20, 0xCA)});
    } else if (course) {
        script.key(k::main(mode[0])).key(k::Return);
        zomotest::appendMoves(script, solver::solveCourse(mode[0] - '0').moves, 0);
    }
    return write({}, script, argv[1]) ? 0 : 1;
}
