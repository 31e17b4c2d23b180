// SPDX-License-Identifier: MIT
// Writes the picture of the game's screen as PNG: the game run headless
// with these command-line words until it first waits for a key (with none,
// the start-up screen: course selection over course 1).
//
//   zomo-screen-picture start-up.png [course] [/F5|/F6]
//
// It writes the reference picture of the tests (platform/raster/tests/
// reference/start-up.png) afresh when the game's screen changes.
#include <iostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/raster/rasteriser.h"
#include "png.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zomo-screen-picture OUT.png [game arguments...]\n";
        return 2;
    }
    std::vector<std::string> arguments(argv + 2, argv + argc);
    headless::Result run = headless::play(arguments, headless::Script().stop());
    if (run.end != headless::Result::End::Stopped) {
        std::cerr << "zomo-screen-picture: the game ended before it waited for a key (exit " << run.exitCode << ")\n";
        return 1;
    }
    raster::Rasteriser picture;
    picture.update(machine::console());
    if (!rastertest::writePng(picture, argv[1])) {
        std::cerr << "zomo-screen-picture: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
