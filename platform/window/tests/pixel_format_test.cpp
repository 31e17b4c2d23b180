// SPDX-License-Identifier: MIT
// The picture's colours in the pixel formats of the screens a window can
// be on: every TrueColor depth through its masks, screens of colour cells
// through the pixel values the X server gave the eight colours.
#include "pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/raster/rasteriser.h"

namespace {

using window::PixelConverter;
using window::PixelFormat;

PixelFormat trueColour(int bits, std::uint32_t red, std::uint32_t green, std::uint32_t blue, bool msbFirst = false) {
    PixelFormat f;
    f.bitsPerPixel = bits;
    f.msbFirst = msbFirst;
    f.redMask = red;
    f.greenMask = green;
    f.blueMask = blue;
    return f;
}

// The eight PC-98 colours and a blend of two (the rows where 4:3 dots
// meet), one pixel each: a channel's 0x80 is 128 / 255 of its top level,
// rounded (514 of 1023, 16 of 31), 0x40 a quarter (257 of 1023, 16 of 63,
// 8 of 31).
std::vector<std::uint8_t> colours() {
    std::vector<std::uint8_t> rgba;
    for (int index = 0; index < 8; ++index) {
        raster::Rgba c = raster::colourOf(index);
        rgba.insert(rgba.end(), {c.red, c.green, c.blue, c.alpha});
    }
    rgba.insert(rgba.end(), {0x80, 0x40, 0x00, 0xFF});
    return rgba;
}

std::vector<std::uint32_t> pixelsOf(const PixelFormat& format) {
    std::vector<std::uint8_t> in = colours();
    PixelConverter converter(format);
    const int bytes = format.bitsPerPixel / 8, count = static_cast<int>(in.size() / 4);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count * bytes));
    converter.convert(in.data(), count, out.data());
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) {
        std::uint32_t v = 0;
        for (int b = 0; b < bytes; ++b) {
            int shift = 8 * (format.msbFirst ? bytes - 1 - b : b);
            v |= static_cast<std::uint32_t>(out[static_cast<std::size_t>(i * bytes + b)]) << shift;
        }
        values.push_back(v);
    }
    return values;
}

TEST(PixelFormats, EachScreenTakesTheEightColoursExactly) {
    struct Case {
        const char* name;
        PixelFormat format;
        // black blue red magenta green cyan yellow white, then the blend
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"24 bits in 32",
         trueColour(32, 0xFF0000, 0xFF00, 0xFF),
         {0, 0xFF, 0xFF0000, 0xFF00FF, 0xFF00, 0xFFFF, 0xFFFF00, 0xFFFFFF, 0x804000}},
        {"30 bits in 32: 255 is the top of ten bits",
         trueColour(32, 0x3FF00000, 0xFFC00, 0x3FF),
         {0, 0x3FF, 0x3FF00000, 0x3FF003FF, 0xFFC00, 0xFFFFF, 0x3FFFFC00, 0x3FFFFFFF, 514 << 20 | 257 << 10}},
        {"16 bits, 5 6 5",
         trueColour(16, 0xF800, 0x7E0, 0x1F),
         {0, 0x1F, 0xF800, 0xF81F, 0x7E0, 0x7FF, 0xFFE0, 0xFFFF, 16 << 11 | 16 << 5}},
        {"15 bits in 16",
         trueColour(16, 0x7C00, 0x3E0, 0x1F),
         {0, 0x1F, 0x7C00, 0x7C1F, 0x3E0, 0x3FF, 0x7FE0, 0x7FFF, 16 << 10 | 8 << 5}},
        {"24 bits packed in 3 bytes, blue first",
         trueColour(24, 0xFF, 0xFF00, 0xFF0000),
         {0, 0xFF0000, 0xFF, 0xFF00FF, 0xFF00, 0xFFFF00, 0xFFFF, 0xFFFFFF, 0x4080}},
        {"24 bits in 32, the most significant byte first",
         trueColour(32, 0xFF0000, 0xFF00, 0xFF, true),
         {0, 0xFF, 0xFF0000, 0xFF00FF, 0xFF00, 0xFFFF, 0xFFFF00, 0xFFFFFF, 0x804000}},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelsOf(c.format), c.expected) << c.name;
}

TEST(PixelFormats, ColourCellsTakeTheirPixelValuesTheNearestForABlend) {
    PixelFormat cells;
    cells.bitsPerPixel = 8;
    cells.masks = false;
    const std::uint32_t given[8] = {0, 1, 17, 5, 200, 201, 3, 255};  // as an X server hands them out
    for (int i = 0; i < 8; ++i) cells.colourPixels[i] = given[i];
    // The blend (0x80, 0x40, 0) is nearest red.
    EXPECT_EQ(pixelsOf(cells), (std::vector<std::uint32_t> {0, 1, 17, 5, 200, 201, 3, 255, 17}));
}

TEST(PixelFormats, OnlyWholeBytesAPixel) {
    for (int bits : {8, 16, 24, 32}) EXPECT_TRUE(window::drawable(bits)) << bits;
    for (int bits : {0, 1, 4, 12}) EXPECT_FALSE(window::drawable(bits)) << bits;
}

}  // namespace
