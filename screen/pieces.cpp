// Piece drawing.  A piece's area is 8 columns per cell of width and 4 rows
// per cell of height: a glyph frame around an interior that is painted as a
// solid block of the fill colour in reverse video, with the name in white on
// black over it.
#include "screen/pieces.h"

#include <cstring>

#include "app/game_state.h"
#include "platform/platform.h"

namespace {

inline constexpr int AttributeReverse = 512;
inline constexpr int AttributePlain = 15;
inline constexpr Colour ColourFrame = Colour::Yellow;
inline constexpr Colour ColourHighlight = Colour::White;

// The cursor moves that walk a shape's area.
struct Geometry {
    int width;               // columns
    int height;              // rows
    const char* rowStep;     // back to column offset 0 of the next row
    const char* interiorSkip;
    const char* fillStart;   // to column offset 2 of the lowest interior row
    const char* interiorBlanks;
    const char* fillStep;    // up one interior row
    const char* eraseBlanks;
};

constexpr Geometry tall {8, 8, "\033[8D\033[1B", "\033[4C", "\033[6D\033[1A", "    ", "\033[4D\033[1A", "        "};
constexpr Geometry wide {16, 4, "\033[16D\033[1B", "\033[12C", "\033[14D\033[1A", "            ",
                         "\033[12D\033[1A", "                "};
constexpr Geometry small {8, 4, "\033[8D\033[1B", "\033[4C", "\033[6D\033[1A", "    ", "\033[4D\033[1A", "        "};
constexpr Geometry large {16, 8, "\033[16D\033[1B", "\033[12C", "\033[14D\033[1A", "            ",
                          "\033[12D\033[1A", "                "};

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
    writeConsole(g.rowStep);
    for (int i = 0; i < g.height - 2; ++i) {
        writeText(GlyphVertical);
        writeConsole(g.interiorSkip);
        writeText(GlyphVertical);
        writeConsole(g.rowStep);
    }
    writeEdge(g, GlyphBottomLeft, GlyphBottomRight);
}

// The area of each shape, with the cursor move from column offset 2 of row 0
// to the place of the name.
struct ShapeLook {
    const Geometry* geometry;
    const char* nameMove;
};

constexpr ShapeLook shapeLooks[5] = {
    {&small, "\033[1B"},  // ShapeEmpty: never drawn
    {&tall, "\033[3B"},
    {&wide, "\033[4C\033[1B"},
    {&small, "\033[1B"},
    {&large, "\033[4C\033[3B"},
};

void drawPiece(const PieceKind& kind) {
    const ShapeLook& look = shapeLooks[kind.shape];
    const Geometry& g = *look.geometry;
    setAttribute(AttributeReverse);
    setColour(gameState.highlightFlag == 1 ? ColourHighlight : ColourFrame);
    writeOutline(g);
    setColour(kind.fillColour);
    writeConsole(g.fillStart);
    for (int i = 0; i < g.height - 2; ++i) {
        writeText(g.interiorBlanks);
        writeConsole(g.fillStep);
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
        writeText(g.eraseBlanks);
        writeConsole(g.rowStep);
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
