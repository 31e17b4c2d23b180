// Writes the picture of the win screen of a course as PNG: the game run
// headless, the course picked with its number and RETURN and won with the
// solver's moves in the desktop layout, as the window's test plays it.
//
//   zomo-window-won-picture OUT.png COURSE
#include <iostream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/raster/rasteriser.h"
#include "platform/raster/tests/png.h"
#include "solver/solver.h"
#include "tests/game/support.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[2]).size() != 1 || argv[2][0] < '1' || argv[2][0] > '5') {
        std::cerr << "usage: zomo-window-won-picture OUT.png COURSE (1-5)\n";
        return 2;
    }
    headless::Script script;
    script.key(headless::keys::main(argv[2][0])).key(headless::keys::Return);
    zomotest::appendMoves(script, solver::solveCourse(argv[2][0] - '0').moves, 0);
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
