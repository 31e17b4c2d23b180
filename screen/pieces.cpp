// SPDX-License-Identifier: MIT
// Piece drawing.  A piece's area is CellColumns columns per cell of width
// and CellRows rows per cell of height (board.h): a glyph frame around an
// interior that is painted as a solid block of the fill colour in reverse
// video, with the name in white on black over it.
#include "screen/pieces.h"

#include <cstring>

#include "app/game_state.h"
#include "platform/platform.h"

namespace {

inline constexpr int AttributeReverse = 512;
inline constexpr int AttributePlain = 15;
inline constexpr Colour ColourFrame = Colour::Yellow;
inline constexpr Colour ColourHighlight = Colour::White;

// The console's cursor moves, as PC-98 escape sequences: ESC [ n C (right),
// D (left), A (up), B (down).
struct CursorMove {
    char text[16] {};
};

constexpr CursorMove cursorMove(int columns, int rows) {
    CursorMove move;
    int length = 0;
    auto put = [&](int count, char forward, char back) {
        if (count == 0) return;
        int n = count < 0 ? -count : count;
        move.text[length++] = '\033';
        move.text[length++] = '[';
        if (n >= 10) move.text[length++] = static_cast<char>('0' + n / 10);
        move.text[length++] = static_cast<char>('0' + n % 10);
        move.text[length++] = count > 0 ? forward : back;
    };
    put(columns, 'C', 'D');
    put(rows, 'B', 'A');
    return move;
}

struct Blanks {
    char text[2 * CellColumns + 1] {};
};

constexpr Blanks blanks(int count) {
    Blanks b;
    for (int i = 0; i < count; ++i) b.text[i] = ' ';
    return b;
}

// The cursor moves that walk a shape's area: a frame two columns and one
// row deep around an interior.
struct Geometry {
    int width;                // columns
    int height;               // rows
    CursorMove rowStep;       // back to column offset 0 of the next row
    CursorMove interiorSkip;  // over the interior, to the right-hand frame
    CursorMove fillStart;     // to column offset 2 of the lowest interior row
    Blanks interiorBlanks;
    CursorMove fillStep;  // up one interior row
    Blanks eraseBlanks;
};

constexpr Geometry geometryOf(Shape shape) {
    const int width = shapeSizes[shape].width * CellColumns;
    const int height = shapeSizes[shape].height * CellRows;
    return Geometry {width,
                     height,
                     cursorMove(-width, 1),
                     cursorMove(width - 4, 0),
                     cursorMove(-(width - 2), -1),
                     blanks(width - 4),
                     cursorMove(-(width - 4), -1),
                     blanks(width)};
}

constexpr Geometry tall = geometryOf(ShapeVertical);
constexpr Geometry wide = geometryOf(ShapeHorizontal);
constexpr Geometry small = geometryOf(ShapeSingle);
constexpr Geometry large = geometryOf(ShapeSquare);

// A top or bottom edge: corner, (width - 4) / 2 horizontal lines, corner.
void writeEdge(const Geometry& g, const char* left, const char* right) {
    char edge[2 * 8 + 1];
    std::size_t length = 0;
    auto put = [&](const char* glyph) {
        edge[length++] = glyph[0];
        edge[length++] = glyph[1];
    };
    put(left);
    for (int i = 0; i < (g.width - 4) / 2; ++i) {
        put(GlyphHorizontal);
    }
    put(right);
    edge[length] = '\0';
    writeText(edge);
}

// The outline, from the top-left corner to behind the bottom-right one.
void writeOutline(const Geometry& g) {
    writeEdge(g, GlyphTopLeft, GlyphTopRight);
    writeConsole(g.rowStep.text);
    for (int i = 0; i < g.height - 2; ++i) {
        writeText(GlyphVertical);
        writeConsole(g.interiorSkip.text);
        writeText(GlyphVertical);
        writeConsole(g.rowStep.text);
    }
    writeEdge(g, GlyphBottomLeft, GlyphBottomRight);
}

// The area of each shape, with the cursor move from column offset 2 of row 0
// to the place of the name.
struct ShapeLook {
    const Geometry* geometry;
    const char* nameMove;
};

// clang-format off
constexpr ShapeLook shapeLooks[5] = {
    {&small, "\033[1B"},  // ShapeEmpty: never drawn
    {&tall, "\033[3B"},
    {&wide, "\033[4C\033[1B"},
    {&small, "\033[1B"},
    {&large, "\033[4C\033[3B"},
};
// clang-format on

void drawPiece(const PieceKind& kind) {
    const ShapeLook& look = shapeLooks[kind.shape];
    const Geometry& g = *look.geometry;
    setAttribute(AttributeReverse);
    setColour(gameState.highlightFlag == 1 ? ColourHighlight : ColourFrame);
    writeOutline(g);
    setColour(kind.fillColour);
    writeConsole(g.fillStart.text);
    for (int i = 0; i < g.height - 2; ++i) {
        writeText(g.interiorBlanks.text);
        writeConsole(g.fillStep.text);
    }
    setAttribute(AttributePlain);
    setColour(Colour::White);
    writeConsole(look.nameMove);
    writeText(kind.label);
}

void drawFrame(const Geometry& g, FrameMode mode) {
    setAttribute(AttributeReverse);
    setColour(mode == FrameHighlight ? ColourHighlight : ColourFrame);
    writeOutline(g);
    setAttribute(AttributePlain);
}

void erase(const Geometry& g) {
    for (int i = 0; i < g.height; ++i) {
        writeText(g.eraseBlanks.text);
        writeConsole(g.rowStep.text);
    }
}

}  // namespace

void drawPieceOf(PieceCode anchorCode) {
    // A code that is no piece's anchor is drawn as the daughter.
    drawPiece(kindOf(shapeOf(anchorCode) == ShapeEmpty ? PieceDaughterTopLeft : anchorCode));
}

void drawFatherVertical() { drawPieceOf(PieceFatherTop); }
void drawFatherHorizontal() { drawPieceOf(PieceFatherLeft); }
void drawMotherVertical() { drawPieceOf(PieceMotherTop); }
void drawMotherHorizontal() { drawPieceOf(PieceMotherLeft); }
void drawMaidVertical() { drawPieceOf(PieceMaidTop); }
void drawMaidHorizontal() { drawPieceOf(PieceMaidLeft); }
void drawManservantVertical() { drawPieceOf(PieceManservantTop); }
void drawManservantHorizontal() { drawPieceOf(PieceManservantLeft); }
void drawApprentice() { drawPieceOf(PieceApprentice); }
void drawHeadClerk() { drawPieceOf(PieceHeadClerkLeft); }
void drawDaughter() { drawPieceOf(PieceDaughterTopLeft); }

void drawFrameVertical(FrameMode mode) { drawFrame(tall, mode); }
void drawFrameHorizontal(FrameMode mode) { drawFrame(wide, mode); }
void drawFrameSquare(FrameMode mode) { drawFrame(large, mode); }

// The one frame that also marks a picked empty cell: plain white lines on
// black, leaving the cell's inside untouched.
void drawFrameSingle(FrameMode mode) {
    if (mode != FramePlain) {
        setAttribute(AttributeReverse);
    }
    setColour(mode == FrameNormal ? ColourFrame : ColourHighlight);
    writeOutline(small);
    setAttribute(AttributePlain);
}

void eraseVertical() { erase(tall); }
void eraseHorizontal() { erase(wide); }
void eraseSingle() { erase(small); }
void eraseSquare() { erase(large); }
