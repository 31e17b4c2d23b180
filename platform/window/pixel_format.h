// SPDX-License-Identifier: MIT
// The picture's pixels (R G B A bytes) in a screen's own pixel format, for
// a window drawn without SDL's surface (on X11): a TrueColor screen of any
// depth (15, 16, 24 or 30 bits, packed into 8, 16, 24 or 32 bits a pixel)
// takes every colour through its masks; a screen of colour cells (8-bit
// PseudoColor and the like) takes the eight PC-98 colours as the pixel
// values the X server gave for them, each picture colour as the nearest
// of the eight.  Pure: no X call.
#pragma once

#include <cstdint>

namespace window {

struct PixelFormat {
    int bitsPerPixel = 32;  // 8, 16, 24 or 32
    bool msbFirst = false;  // the screen's byte order within a pixel
    // TrueColor: the masks of the channels in a pixel value.
    bool masks = true;
    std::uint32_t redMask = 0xFF0000, greenMask = 0xFF00, blueMask = 0xFF;
    // Colour cells: the pixel value of each PC-98 colour index (0 black,
    // 1 blue, 2 red, 3 magenta, 4 green, 5 cyan, 6 yellow, 7 white).
    std::uint32_t colourPixels[8] = {};
};

// Whether a screen of this many bits a pixel can be drawn into.
bool drawable(int bitsPerPixel);

class PixelConverter {
public:
    explicit PixelConverter(const PixelFormat& format);
    // The pixel value of a colour.
    std::uint32_t pixelOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
    // count pixels of R G B A bytes into the screen's format.
    void convert(const std::uint8_t* rgba, int count, std::uint8_t* out) const;
    int bytesPerPixel() const { return format_.bitsPerPixel / 8; }

private:
    PixelFormat format_;
    // The bits of each channel's value 0-255 in a TrueColor pixel.
    std::uint32_t red_[256] {}, green_[256] {}, blue_[256] {};
};

}  // namespace window
