// SPDX-License-Identifier: MIT
// Plain-text pictures of the PC-98 text screen, for golden files and for
// reading a failed test.
//
// dumpText: 25 lines, each what a person sees in that row as UTF-8 (see
// glyphOf in platform/display.h), secret cells shown as blanks, trailing
// blanks trimmed, every line ended by '\n'.
//
// dumpAttributes: 25 lines of exactly 80 characters and '\n', one character
// a cell:
//   _         a blank (space) in the normal attribute
//   .         a secret cell (visible bit clear), whatever it holds
//   k b r m g c y w
//             the colour of any other cell: black, blue, red, magenta,
//             green, cyan, yellow, white; upper case when reversed
// Blink, underline and the vertical line do not show in the map.
#pragma once

#include <string>

#include "platform/pc98/text_console.h"

namespace pc98 {

std::string dumpText(const TextConsole& console);
std::string dumpAttributes(const TextConsole& console);

}  // namespace pc98
