// SPDX-License-Identifier: MIT
// The parts of the screen that stand for the whole run: the title banner on
// row 1 and the box, columns 23-58 of rows 3-24, with the exit opening in
// its bottom edge (columns 33-48).
#pragma once

void drawTitleBanner();
void drawBoxFrame();

// The banner line, 72 columns.
extern const char* const titleBanner;
