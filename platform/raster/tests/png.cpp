// SPDX-License-Identifier: MIT
#include "png.h"

#include <cstddef>
#include <cstdint>

#include "tools/pictures/png_file.h"

namespace rastertest {

// Goes through colourIndexAt a dot at a time, top row first, so dot (3, 2) lands at 2 * 640 + 3 =
// 1283. readPng returns the same layout, which lets two pictures be compared index by index.
std::vector<int> indicesOf(const raster::Rasteriser& picture) {
    std::vector<int> out(static_cast<std::size_t>(raster::Width) * raster::Height);
    for (int y = 0; y < raster::Height; ++y) {
        for (int x = 0; x < raster::Width; ++x)
            out[static_cast<std::size_t>(y * raster::Width + x)] = picture.colourIndexAt(x, y);
    }
    return out;
}

bool writePng(const raster::Rasteriser& picture, const std::string& path) {
    pictures::Image image {raster::Width, raster::Height, {}};
    image.rgba.reserve(static_cast<std::size_t>(raster::Width) * raster::Height * 4);
    for (int index : indicesOf(picture)) {
        raster::Rgba c = raster::colourOf(index);
        // Alpha is written as 0xFF because readPng accepts no other value.
        image.rgba.insert(image.rgba.end(), {c.red, c.green, c.blue, 0xFF});
    }
    return pictures::writePng(image, path);
}

std::vector<int> readPng(const std::string& path, std::string& error) {
    pictures::Image image;
    if (!pictures::readPng(path, image, error)) return {};
    // Callers walk this result alongside indicesOf by the same index, so a picture of another size
    // must not get through.
    if (image.width != raster::Width || image.height != raster::Height) {
        error = path + " is not a 640 x 400 picture";
        return {};
    }
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(raster::Width) * raster::Height);
    for (std::size_t at = 0; at < image.rgba.size(); at += 4) {
        // Stays -1 when none of the eight colours matches, which includes a right colour whose
        // alpha is not 255; one such dot rejects the whole file.
        int found = -1;
        for (int c = 0; c < 8 && found < 0; ++c) {
            raster::Rgba want = raster::colourOf(c);
            if (image.rgba[at] == want.red && image.rgba[at + 1] == want.green && image.rgba[at + 2] == want.blue &&
                image.rgba[at + 3] == 0xFF) {
                found = c;
            }
        }
        if (found < 0) {
            error = path + ": a dot in a colour that is not one of the eight";
            return {};
        }
        out.push_back(found);
    }
    return out;
}

}  // namespace rastertest
