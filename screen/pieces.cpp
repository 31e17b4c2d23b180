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
inline constexpr int ColourFrame = 6;      // yellow
inline constexpr int ColourHighlight = 7;  // white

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

struct Look {
    const Geometry& geometry;
    int fillColour;
    const char* name;
    const char* nameMove;  // from column offset 2 of row 0 to the name's place
};

void drawPiece(const Look& look) {
    const Geometry& g = look.geometry;
    setAttribute(AttributeReverse);
    setColour(gameState.highlightFlag == 1 ? ColourHighlight : ColourFrame);
    writeOutline(g);
    setColour(look.fillColour);
    writeConsole(g.fillStart);
    for (int i = 0; i < g.height - 2; ++i) {
        writeText(g.interiorBlanks);
        writeConsole(g.fillStep);
    }
    setAttribute(AttributePlain);
    setColour(7);
    writeConsole(look.nameMove);
    writeText(look.name);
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

constexpr const char* nameMoveTall = "\033[3B";
constexpr const char* nameMoveWide = "\033[4C\033[1B";
constexpr const char* nameMoveSmall = "\033[1B";
constexpr const char* nameMoveLarge = "\033[4C\033[3B";

}  // namespace

void drawFatherVertical() { drawPiece({tall, 1, "父親"_sj, nameMoveTall}); }
void drawFatherHorizontal() { drawPiece({wide, 1, "父親"_sj, nameMoveWide}); }
void drawMotherVertical() { drawPiece({tall, 4, "母親"_sj, nameMoveTall}); }
void drawMotherHorizontal() { drawPiece({wide, 4, "母親"_sj, nameMoveWide}); }
void drawMaidVertical() { drawPiece({tall, 5, "下女"_sj, nameMoveTall}); }
void drawMaidHorizontal() { drawPiece({wide, 5, "下女"_sj, nameMoveWide}); }
void drawManservantVertical() { drawPiece({tall, 3, "下男"_sj, nameMoveTall}); }
void drawManservantHorizontal() { drawPiece({wide, 3, "下男"_sj, nameMoveWide}); }
void drawApprentice() { drawPiece({small, 2, "小僧"_sj, nameMoveSmall}); }
void drawHeadClerk() { drawPiece({wide, 6, "番頭"_sj, nameMoveWide}); }
void drawDaughter() { drawPiece({large, 7, " 娘 "_sj, nameMoveLarge}); }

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
