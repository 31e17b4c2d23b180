// SPDX-License-Identifier: MIT
#include "support.h"

#include <fstream>
#include <map>
#include <stdexcept>

namespace rastertest {

std::string dots(const raster::Rasteriser& picture, int x, int y, int width, int height) {
    // Indexed by colour index: 0 gives '.', 2 gives 'r', 7 gives 'w'.
    static const char letters[] = ".brmgcyw";
    std::string out;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) out += letters[picture.colourIndexAt(column, row)];
        out += '\n';
    }
    return out;
}

std::string cellDots(const raster::Rasteriser& picture, int column, int row, int cells) {
    return dots(picture, column * raster::CellWidth, row * raster::CellHeight, cells * raster::CellWidth,
                raster::CellHeight);
}

std::string fontRows(std::uint32_t unicode) {
    // Filled on the first call and kept, so the font file is read once however many glyphs are
    // asked for.
    static const std::map<std::uint32_t, std::string> glyphs = [] {
        std::map<std::uint32_t, std::string> out;
        std::ifstream in(ZOMO_UNIFONT_HEX);
        for (std::string line; std::getline(in, line);) {
            std::size_t colon = line.find(':');
            if (colon != std::string::npos)
                out[std::stoul(line.substr(0, colon), nullptr, 16)] = line.substr(colon + 1);
        }
        return out;
    }();
    auto it = glyphs.find(unicode);
    // A font file that cannot be opened leaves the map empty, so that failure shows up here as
    // well.
    if (it == glyphs.end()) throw std::runtime_error("no such glyph in " ZOMO_UNIFONT_HEX);
    const std::string& hex = it->second;
    // 32 digits make 2 a row, 8 dots wide; 64 make 4 a row, 16 dots wide.
    int perRow = static_cast<int>(hex.size()) / 16;  // hex digits a row: 2 or 4
    std::string out;
    for (int r = 0; r < 16; ++r) {
        unsigned bits = static_cast<unsigned>(std::stoul(
            hex.substr(static_cast<std::size_t>(r * perRow), static_cast<std::size_t>(perRow)), nullptr, 16));
        // The highest bit is the leftmost dot: 0x18 in an 8-dot row becomes "...##...".
        for (int x = perRow * 4 - 1; x >= 0; --x) out += (bits >> x) & 1 ? '#' : '.';
        out += '\n';
    }
    return out;
}

// Works on its own copy and changes only '#', so clear dots and newlines still line up with the
// output of dots().
std::string inked(std::string rows, char colour) {
    for (char& c : rows) {
        if (c == '#') c = colour;
    }
    return rows;
}

}  // namespace rastertest
