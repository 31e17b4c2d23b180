// SPDX-License-Identifier: MIT
// The window's icon: the daughter as the start-up screen shows her, drawn
// by the rasteriser when the program is built (zomo-pictures icon-source).
// A build without it (no zlib for the picture tool) leaves the window the
// desktop's own icon.
#pragma once

namespace window {

extern const int IconSize;              // dots square
extern const unsigned char iconDots[];  // R G B A a dot, row-major

}  // namespace window
