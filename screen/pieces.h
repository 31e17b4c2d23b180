// SPDX-License-Identifier: MIT
// Pieces on the screen: framed, coloured blocks built from the NEC box
// glyphs with the piece's name across the middle; their outlines alone, to
// show which piece is picked; and erasers.  Every routine works from the
// cursor, which the caller has put on the top-left corner of the piece's
// area (the screen place of its anchor cell).
#pragma once

#include "puzzle/board.h"  // PieceCode and the kinds of piece

// The NEC box glyphs, two columns each.
inline constexpr char GlyphTopLeft[] = "\x86\xAE";
inline constexpr char GlyphTopRight[] = "\x86\xB2";
inline constexpr char GlyphBottomLeft[] = "\x86\xB6";
inline constexpr char GlyphBottomRight[] = "\x86\xBA";
inline constexpr char GlyphHorizontal[] = "\x86\xA2";
inline constexpr char GlyphVertical[] = "\x86\xA4";

enum FrameMode {
    FrameNormal = 0,     // reverse video, yellow
    FrameHighlight = 1,  // reverse video, white: the picked piece
    FramePlain = 2,      // white lines without reverse video: a picked empty cell
};

// Whole pieces: frame, fill and name.  The frame is white when the game's
// highlightFlag is 1, yellow otherwise.  drawPieceOf draws the piece whose
// anchor holds the code, in the look of its kind; the named drawers are the
// same for each kind of piece.
void drawPieceOf(PieceCode anchorCode);
void drawFatherVertical();
void drawFatherHorizontal();
void drawMotherVertical();
void drawMotherHorizontal();
void drawMaidVertical();
void drawMaidHorizontal();
void drawManservantVertical();
void drawManservantHorizontal();
void drawApprentice();
void drawHeadClerk();
void drawDaughter();

// Outlines only; fill and name stay as they are.
void drawFrameVertical(FrameMode mode);
void drawFrameHorizontal(FrameMode mode);
void drawFrameSingle(FrameMode mode);
void drawFrameSquare(FrameMode mode);

// Blank a piece's area in the plain attribute.
void eraseVertical();
void eraseHorizontal();
void eraseSingle();
void eraseSquare();
