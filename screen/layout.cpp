// SPDX-License-Identifier: MIT
#include "screen/layout.h"

#include "platform/platform.h"
#include "screen/pieces.h"

// The game's name, then a line on how to win it.
const char* const titleBanner = "  ゲーム ゾモラキ  (ZOMO.EXE) 娘を出口まで動かしてください  ＥＳＣ＝終了"_sj;

void drawTitleBanner() {
    setColour(Colour::Cyan);
    writeText(titleBanner);
    setColour(Colour::White);
}

namespace {

// Appends a glyph count times to a line being built.
char* appendGlyphs(char* out, const char* glyph, int count) {
    for (int i = 0; i < count; ++i) {
        *out++ = glyph[0];
        *out++ = glyph[1];
    }
    return out;
}

char* appendBlanks(char* out, int count) {
    for (int i = 0; i < count; ++i) {
        *out++ = ' ';
    }
    return out;
}

}  // namespace

// The frame stands one glyph (two columns) left and right of the cells and
// one row above and below them; the exit is a gap in its bottom edge.
void drawBoxFrame() {
    constexpr int inside = BoardColumns * CellColumns;  // columns
    constexpr int column = BoxColumn - 2;
    constexpr int exitFrom = ExitPlace.column - BoxColumn;  // columns of edge before the exit
    constexpr int exitWidth = ExitCells * CellColumns;
    char line[inside + 2 * 2 + 1];

    moveCursor(column, BoxRow - 1);
    char* end = appendGlyphs(line, GlyphTopLeft, 1);
    end = appendGlyphs(end, GlyphHorizontal, inside / 2);
    end = appendGlyphs(end, GlyphTopRight, 1);
    *end = '\0';
    writeText(line);

    end = appendGlyphs(line, GlyphVertical, 1);
    end = appendBlanks(end, inside);
    end = appendGlyphs(end, GlyphVertical, 1);
    *end = '\0';
    for (int row = BoxRow; row < ExitPlace.row; ++row) {
        moveCursor(column, row);
        writeText(line);
    }

    moveCursor(column, ExitPlace.row);
    end = appendGlyphs(line, GlyphBottomLeft, 1);
    end = appendGlyphs(end, GlyphHorizontal, exitFrom / 2);
    end = appendBlanks(end, exitWidth);
    end = appendGlyphs(end, GlyphHorizontal, (inside - exitFrom - exitWidth) / 2);
    end = appendGlyphs(end, GlyphBottomRight, 1);
    *end = '\0';
    writeText(line);
}
