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

void drawBoxFrame() {
    char line[40];

    moveCursor(23, 3);
    char* end = appendGlyphs(line, GlyphTopLeft, 1);
    end = appendGlyphs(end, GlyphHorizontal, 16);
    end = appendGlyphs(end, GlyphTopRight, 1);
    *end = '\0';
    writeText(line);

    moveCursor(23, 4);
    end = appendGlyphs(line, GlyphVertical, 1);
    end = appendBlanks(end, 32);
    end = appendGlyphs(end, GlyphVertical, 1);
    *end = '\0';
    for (int row = 0; row < 20; ++row) {
        writeText(line);
        writeConsole("\033[36D\033[1B");
    }

    end = appendGlyphs(line, GlyphBottomLeft, 1);
    end = appendGlyphs(end, GlyphHorizontal, 4);
    end = appendBlanks(end, 16);
    end = appendGlyphs(end, GlyphHorizontal, 4);
    end = appendGlyphs(end, GlyphBottomRight, 1);
    *end = '\0';
    writeText(line);
}
