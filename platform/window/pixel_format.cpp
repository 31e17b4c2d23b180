// SPDX-License-Identifier: MIT
#include "pixel_format.h"

#include <cstring>

namespace window {

namespace {

// A channel's value 0-255 as the bits of its mask: the nearest of the
// mask's levels, 255 its top one.
void channelTable(std::uint32_t mask, std::uint32_t table[256]) {
    if (mask == 0) return;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const std::uint32_t top = mask >> shift;
    for (std::uint32_t v = 0; v < 256; ++v) table[v] = ((v * top + 127) / 255) << shift;
}

}  // namespace

bool drawable(int bitsPerPixel) {
    return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

PixelConverter::PixelConverter(const PixelFormat& format) : format_(format) {
    if (format_.masks) {
        channelTable(format_.redMask, red_);
        channelTable(format_.greenMask, green_);
        channelTable(format_.blueMask, blue_);
    }
}

std::uint32_t PixelConverter::pixelOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
    if (format_.masks) return red_[red] | green_[green] | blue_[blue];
    // PC-98 colour index: bit 0 blue, bit 1 red, bit 2 green.
    int index = (blue >= 128 ? 1 : 0) | (red >= 128 ? 2 : 0) | (green >= 128 ? 4 : 0);
    return format_.colourPixels[index];
}

void PixelConverter::convert(const std::uint8_t* rgba, int count, std::uint8_t* out) const {
    const int bytes = bytesPerPixel();
    // The picture is runs of one colour: each pixel value worked out once
    // a run.
    std::uint32_t colour = 0, value = pixelOf(0, 0, 0);
    std::uint8_t bytesOfValue[4] = {};
    auto spell = [&] {
        for (int b = 0; b < bytes; ++b) {
            int shift = 8 * (format_.msbFirst ? bytes - 1 - b : b);
            bytesOfValue[b] = static_cast<std::uint8_t>(value >> shift);
        }
    };
    spell();
    for (int i = 0; i < count; ++i, rgba += 4, out += bytes) {
        std::uint32_t here = static_cast<std::uint32_t>(rgba[0]) | static_cast<std::uint32_t>(rgba[1]) << 8 |
                             static_cast<std::uint32_t>(rgba[2]) << 16;
        if (here != colour) {
            colour = here;
            value = pixelOf(rgba[0], rgba[1], rgba[2]);
            spell();
        }
        std::memcpy(out, bytesOfValue, static_cast<std::size_t>(bytes));
    }
}

}  // namespace window
