// SPDX-License-Identifier: MIT
// Pictures as PNG files of any size, written and read back with zlib: a
// picture of at most 256 opaque colours as palette indices, any other as
// eight-bit RGBA.  The reader takes what the writer writes (unfiltered
// rows, no interlace), so that a picture can be checked against one
// written before, dot for dot, whatever zlib made of the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // R G B A a dot, row-major, top row first

    friend bool operator==(const Image&, const Image&) = default;
};

// Writes the picture as PNG; false when the file cannot be written.
bool writePng(const Image& image, const std::string& path);

// The picture in a PNG file written by writePng; false, with the reason in
// error, when it cannot be read.
bool readPng(const std::string& path, Image& image, std::string& error);

}  // namespace pictures
