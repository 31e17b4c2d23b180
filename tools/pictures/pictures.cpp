// SPDX-License-Identifier: MIT
// Pictures of the real game, drawn by the rasteriser from scripted headless
// runs: the icons of the desktop's entry for build/zomo-window (the daughter
// as the start-up screen shows her), and the README's pictures.
//
//   zomo-pictures icon SIZE OUT.png   the daughter, SIZE x SIZE dots
//   zomo-pictures icon-source SIZE OUT.cpp
//                                     the same dots as C++ source, the icon
//                                     build/zomo-window gives its window
//   zomo-pictures readme DIR          DIR/start-up.png, in-play.png, won.png
//   zomo-pictures check DIR OUTDIR    the README's pictures written to OUTDIR
//                                     and compared dot for dot with DIR's;
//                                     exit code 1 when one differs
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/raster/rasteriser.h"
#include "png_file.h"
#include "puzzle/board.h"
#include "solver/key_names.h"
#include "solver/solver.h"

namespace {

namespace keys = headless::keys;

// The moves played before the picture of a course in play.
constexpr std::size_t MovesInPlay = 5;

pictures::Image pictureOf(const raster::Rasteriser& screen) {
    const std::uint8_t* rgba = screen.rgba();
    return {raster::Width, raster::Height, std::vector<std::uint8_t>(rgba, rgba + raster::Stride * raster::Height)};
}

// The screen where the game waits for a key after this script's keys.
bool screenAfter(const headless::Script& script, pictures::Image& picture) {
    headless::Result run = headless::play({}, script);
    if (run.end != headless::Result::End::Stopped) {
        std::cerr << "zomo-pictures: the game did not wait for a key where the script ends (exit " << run.exitCode
                  << ")\n";
        return false;
    }
    raster::Rasteriser screen;
    screen.update(machine::console());
    picture = pictureOf(screen);
    return true;
}

// The desktop layout's key for a cell (1..20), by zomo-solve's names of
// the cell keys: the numeric pad and the editing keys above it.
headless::Key cellKey(int cell) {
    const std::string name = solver::cli::cellKeyName(cell, 0);
    if (name == "HOME") return keys::HomeClr;
    if (name == "HELP") return keys::Help;
    if (name == "RETURN") return keys::Return;
    return keys::pad(name[0]);
}

headless::Key directionKey(Direction direction) {
    switch (direction) {
    case DirectionRight: return keys::Right;
    case DirectionLeft: return keys::Left;
    case DirectionUp: return keys::Up;
    default: return keys::Down;
    }
}

// Course 1 picked in course selection, then these of the solver's moves as
// a player types them: a piece's cell key whenever the moving piece
// changes, then the direction key.
headless::Script courseOneWith(std::size_t moveCount) {
    std::vector<solver::Move> moves = solver::solveCourse(1).moves;
    moves.resize(std::min(moveCount, moves.size()));
    headless::Script script;
    script.key(keys::main('1')).key(keys::Return);
    int pieceAt = 0;  // where the picked piece's anchor stands now
    for (const solver::Move& m : moves) {
        if (m.anchor != pieceAt) script.key(cellKey(m.anchor));
        script.key(directionKey(m.direction));
        pieceAt = m.anchor + anchorStep[m.direction];
    }
    return script;
}

struct ReadmePicture {
    const char* file;
    headless::Script script;
};

std::vector<ReadmePicture> readmePictures() {
    headless::Script inPlay = courseOneWith(MovesInPlay);
    inPlay.idle(14'000).stop();  // a player's pause: the clock shows it
    headless::Script won = courseOneWith(solver::solveCourse(1).moves.size());
    won.stop();
    return {
        {"start-up.png", headless::Script().stop()},
        {"in-play.png", inPlay},
        {"won.png", won},
    };
}

// The daughter's 2 x 2 cells of the start-up screen, where the cell table
// says she stands.
bool daughterPicture(pictures::Image& daughter) {
    pictures::Image screen;
    if (!screenAfter(headless::Script().stop(), screen)) return false;
    int anchor = 0;
    for (int cell = 1; cell <= BoardCells; ++cell) {
        if (cellTable[cell] == PieceDaughterTopLeft) anchor = cell;
    }
    if (anchor == 0) {
        std::cerr << "zomo-pictures: no daughter on the start-up screen\n";
        return false;
    }
    const ScreenPlace place = cellPosition(anchor);
    const ShapeSize size = shapeSizes[ShapeSquare];
    const int left = (place.column - 1) * raster::CellWidth, top = (place.row - 1) * raster::CellHeight;
    daughter.width = size.width * CellColumns * raster::CellWidth;
    daughter.height = size.height * CellRows * raster::CellHeight;
    daughter.rgba.clear();
    for (int y = top; y < top + daughter.height; ++y) {
        const std::uint8_t* row = screen.rgba.data() + static_cast<std::size_t>(y) * raster::Stride;
        daughter.rgba.insert(daughter.rgba.end(), row + left * 4, row + (left + daughter.width) * 4);
    }
    return true;
}

// The picture resized to size x size dots, each dot the mean of the source
// dots it covers, weighted by how much of each it covers: whole multiples
// repeat every dot, fractions blend the colours of neighbouring dots.
// Exact in integers, so every build gives the same dots.
pictures::Image resized(const pictures::Image& from, int size) {
    // Where dot (x, y) of a picture this wide starts in its bytes.
    auto byteOf = [](int x, int y, int width) { return static_cast<std::size_t>((y * width + x) * 4); };
    pictures::Image to {size, size, std::vector<std::uint8_t>(byteOf(0, size, size))};
    // Along one axis, in units where a source dot is `size` long and a new
    // dot `from` long: how much of source dot s new dot i covers.
    auto overlap = [size](int i, int s, int fromLength) {
        long lo = std::max(long {i} * fromLength, long {s} * size);
        long hi = std::min(long {i + 1} * fromLength, long {s + 1} * size);
        return std::max(0L, hi - lo);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned long long sum[4] = {0, 0, 0, 0}, total = 0;
            for (int sy = y * from.height / size; sy < from.height && sy * size < (y + 1) * from.height; ++sy) {
                long wy = overlap(y, sy, from.height);
                for (int sx = x * from.width / size; sx < from.width && sx * size < (x + 1) * from.width; ++sx) {
                    auto w = static_cast<unsigned long long>(wy * overlap(x, sx, from.width));
                    const std::uint8_t* p = &from.rgba[byteOf(sx, sy, from.width)];
                    for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
                    total += w;
                }
            }
            if (total == 0) continue;  // no dot of the picture falls here
            std::uint8_t* q = &to.rgba[byteOf(x, y, size)];
            for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>((sum[c] + total / 2) / total);
        }
    }
    return to;
}

bool write(const pictures::Image& picture, const std::string& path) {
    if (pictures::writePng(picture, path)) return true;
    std::cerr << "zomo-pictures: cannot write " << path << "\n";
    return false;
}

// The daughter at SIZE dots square, SIZE a whole number from 1 to most;
// the exit code for a bad size or a game that did not draw her, else 0.
int daughterAt(const std::string& sizeWord, long most, pictures::Image& dots) {
    char* end = nullptr;
    long size = std::strtol(sizeWord.c_str(), &end, 10);
    if (sizeWord.empty() || *end != '\0' || size < 1 || size > most) {
        std::cerr << "zomo-pictures: an icon is 1 to " << most << " dots square, not \"" << sizeWord << "\"\n";
        return 2;
    }
    pictures::Image daughter;
    if (!daughterPicture(daughter)) return 1;
    dots = resized(daughter, static_cast<int>(size));
    return 0;
}

int icon(const std::string& sizeWord, const std::string& path) {
    pictures::Image dots;
    if (int status = daughterAt(sizeWord, 1024, dots)) return status;
    return write(dots, path) ? 0 : 1;
}

// The icon as the source of window::iconDots (platform/window/icon.h).
int iconSource(const std::string& sizeWord, const std::string& path) {
    pictures::Image dots;
    if (int status = daughterAt(sizeWord, 256, dots)) return status;
    std::ofstream out(path);
    out << "// Written by zomo-pictures icon-source from the rasteriser's start-up screen.\n"
        << "#include \"platform/window/icon.h\"\n\nnamespace window {\n\n"
        << "const int IconSize = " << dots.width << ";\n"
        << "const unsigned char iconDots[] = {";
    for (std::size_t i = 0; i < dots.rgba.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << int(dots.rgba[i]) << ",";
    out << "\n};\n\n}  // namespace window\n";
    out.close();
    if (!out) {
        std::cerr << "zomo-pictures: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

int readme(const std::string& directory) {
    for (const ReadmePicture& p : readmePictures()) {
        pictures::Image picture;
        if (!screenAfter(p.script, picture) || !write(picture, directory + "/" + p.file)) return 1;
    }
    return 0;
}

int check(const std::string& directory, const std::string& fresh) {
    std::error_code made;
    std::filesystem::create_directories(fresh, made);
    int status = 0;
    for (const ReadmePicture& p : readmePictures()) {
        pictures::Image picture, committed;
        std::string error;
        if (!screenAfter(p.script, picture) || !write(picture, fresh + "/" + p.file)) return 1;
        if (!pictures::readPng(directory + "/" + p.file, committed, error)) {
            std::cerr << "zomo-pictures: " << error << "\n";
            status = 1;
        } else if (!(committed == picture)) {
            std::cerr << "zomo-pictures: " << directory << "/" << p.file << " is not what the game shows now (" << fresh
                      << "/" << p.file << "); copy that over if the change is meant\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() == 3 && words[0] == "icon") return icon(words[1], words[2]);
    if (words.size() == 3 && words[0] == "icon-source") return iconSource(words[1], words[2]);
    if (words.size() == 2 && words[0] == "readme") return readme(words[1]);
    if (words.size() == 3 && words[0] == "check") return check(words[1], words[2]);
    std::cerr << "usage: zomo-pictures icon SIZE OUT.png | icon-source SIZE OUT.cpp | readme DIR | check DIR OUTDIR\n";
    return 2;
}
