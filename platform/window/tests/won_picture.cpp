// Writes a picture the window's tests compare with, as PNG: the game run
// headless and played as the test plays the window.
//
//   zomo-window-won-picture OUT.png COURSE
//       the win screen: the course picked with its number and RETURN and
//       won with the solver's moves in the desktop layout
//   zomo-window-won-picture OUT.png typed
//       course 2 picked, its bottom-left piece (pad 0) slid right with F,
//       left with D and right with the kana of F (ﾊ): three moves
#include <iostream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/raster/rasteriser.h"
#include "platform/raster/tests/png.h"
#include "solver/solver.h"
#include "tests/game/support.h"

int main(int argc, char** argv) {
    bool typed = argc == 3 && std::string(argv[2]) == "typed";
    if (argc != 3 || (!typed && (std::string(argv[2]).size() != 1 || argv[2][0] < '1' || argv[2][0] > '5'))) {
        std::cerr << "usage: zomo-window-won-picture OUT.png COURSE (1-5) | typed\n";
        return 2;
    }
    namespace k = headless::keys;
    headless::Script script;
    if (typed) {
        script.keys({k::main('2'), k::Return, k::pad('0'), k::main('f'), k::main('d'), k::kana(0x20, 0xCA)});
    } else {
        script.key(k::main(argv[2][0])).key(k::Return);
        zomotest::appendMoves(script, solver::solveCourse(argv[2][0] - '0').moves, 0);
    }
    script.stop();
    headless::Result run = headless::play({}, script);
    if (run.end != headless::Result::End::Stopped) {
        std::cerr << "zomo-window-won-picture: the game ended before the course was won\n";
        return 1;
    }
    raster::Rasteriser picture;
    picture.update(machine::console());
    if (!rastertest::writePng(picture, argv[1])) {
        std::cerr << "zomo-window-won-picture: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
