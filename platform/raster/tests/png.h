// SPDX-License-Identifier: MIT
// Pictures of the screen as PNG files of 640 x 400 dots in the eight text
// colours (tools/pictures/png_file writes and reads them), for the
// reference pictures of the tests.
#pragma once

#include <string>
#include <vector>

#include "platform/raster/rasteriser.h"

namespace rastertest {

// Writes the picture's colour indices as an indexed PNG; false on failure.
bool writePng(const raster::Rasteriser& picture, const std::string& path);

// The colour index of every dot, row-major, read from a PNG written by
// writePng; empty, with the reason in error, when it cannot be read.
std::vector<int> readPng(const std::string& path, std::string& error);

// Every colour index of a picture, row-major.
std::vector<int> indicesOf(const raster::Rasteriser& picture);

}  // namespace rastertest
