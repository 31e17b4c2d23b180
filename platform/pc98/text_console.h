// SPDX-License-Identifier: MIT
// The PC-98 text screen and its console device, as a model that knows nothing
// of the host: 80 x 25 cells of character and attribute, one cursor, the
// attributed writes of the game and the console writes with their escape
// sequences.  Every front end (the terminal, the window, the web page, the
// headless machine of the tests) shows what this model holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pc98 {

// The screen the game is given (platform.h), cell for cell.
inline constexpr int Columns = ScreenColumns;
inline constexpr int Rows = ScreenRows;
inline constexpr int Cells = ScreenCells;

// The screen as the PC-98's monitor showed it: each cell 8 dots wide and 16
// tall, 640 x 400 dots in all.
inline constexpr int CellDotsWide = 8;
inline constexpr int CellDotsTall = 16;
inline constexpr int ScreenDotsWide = Columns * CellDotsWide;  // 640
inline constexpr int ScreenDotsTall = Rows * CellDotsTall;     // 400

// The PC-98 attribute byte.
inline constexpr std::uint8_t AttrVisible = 0x01;  // clear: secret, nothing shows
inline constexpr std::uint8_t AttrBlink = 0x02;
inline constexpr std::uint8_t AttrReverse = 0x04;
inline constexpr std::uint8_t AttrUnderline = 0x08;
inline constexpr std::uint8_t AttrVerticalLine = 0x10;
inline constexpr std::uint8_t AttrNormal = 0xE1;  // white, visible

// Colour index of an attribute (bits 5-7): 0 black, 1 blue, 2 red,
// 3 magenta, 4 green, 5 cyan, 6 yellow, 7 white.
constexpr int colourIndex(std::uint8_t attribute) { return attribute >> 5; }

// The game numbers its colours otherwise (Colour, platform.h); this gives
// the PC-98 index of one (only its low three bits count).
constexpr int colourIndexOf(Colour colour) {
    constexpr int map[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    return map[static_cast<int>(colour) & 7];
}

enum class CellPart : std::uint8_t {
    Single = 0,     // a one-cell character
    WideLeft = 1,   // left half of a two-cell character
    WideRight = 2,  // right half of a two-cell character
};

// One cell of text memory.  code is the byte of a one-cell character, or the
// two-byte Shift-JIS code (lead * 256 + trail) in both halves of a wide one.
struct Cell {
    std::uint16_t code = 0x20;
    std::uint8_t attribute = AttrNormal;
    CellPart part = CellPart::Single;
    friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(sizeof(Cell) == 4, "the saved screen holds four bytes a cell");

// A run of characters written in the secret attribute (console code 16):
// invisible on screen, but part of the console's output, which a screen
// reader may speak.  Kept until a front end takes them.
struct SecretRun {
    int column = 1;  // where the run began, 1-based
    int row = 1;
    std::string bytes;  // Shift-JIS as written
};

class TextConsole {
public:
    TextConsole();

    // Every cell blank in the normal attribute, cursor at column 1, row 1.
    void clear();
    // 1-based; clamped to the screen.
    void moveCursor(int column, int row);
    int column() const { return column_; }
    int row() const { return row_; }

    // Attributed writes: colour and the reverse flag.
    void setTextColour(Colour colour);
    void setTextAttribute(int value);  // 512 reverse on, colour 0; 15 plain
    std::uint8_t textAttribute() const { return textAttribute_; }
    void writeText(const char* bytes, std::size_t length);

    // Console writes: escape sequences obeyed, text in the console attribute.
    // A sequence cut off at the end of one write is completed by the next.
    void writeConsole(const char* bytes, std::size_t length);
    std::uint8_t consoleAttribute() const { return consoleAttribute_; }

    const Cell& cell(int column, int row) const;  // 1-based
    const Cell* cells() const { return cells_; }  // row-major, Columns * Rows

    // Raw copies of all cells (4 bytes each) for the game's saved screen.
    void save(std::uint8_t* buffer) const;
    void restore(const std::uint8_t* buffer);

    bool functionRowShown() const { return functionRowShown_; }
    bool cursorShown() const { return cursorShown_; }

    // Incremented by every change of a cell, the cursor or the flags, so a
    // front end can tell at once whether anything is new.
    std::uint64_t generation() const { return generation_; }

    std::vector<SecretRun> takeSecretRuns();

private:
    void print(std::uint16_t code, int width, std::uint8_t attribute, bool console, const char* bytes, int length);
    bool completeCode(int& lead, unsigned char byte, std::uint8_t attribute, bool console);
    void feedText(unsigned char byte);
    void feedConsole(unsigned char byte);
    bool continueEscape(unsigned char byte);
    void obeyCsi(unsigned char final);
    void setMode(unsigned char final, int mode);
    void eraseInLine(int mode);
    void eraseInDisplay(int mode);
    void selectGraphicRendition(const int* values, int count);
    bool nextRow(bool scrolls);
    void lineFeed(bool scrolls);
    void scrollUp();
    void setCursor(int column, int row);
    void setCell(int column, int row, const Cell& value);
    void detach(int column, int row);
    void erase(int row, int fromColumn, int toColumn);
    void setFlag(bool& flag, bool value);
    void recordSecret(const char* bytes, int length, int column, int row, bool continues);

    // implementation state (see text_console.cpp)
    Cell cells_[Cells];
    static_assert(sizeof cells_ == ScreenBufferBytes, "saveScreen's buffer is the cell array, byte for byte");
    int column_ = 1;
    int row_ = 1;
    bool pendingWrap_ = false;
    std::uint8_t textAttribute_ = AttrNormal;
    std::uint8_t consoleAttribute_ = AttrNormal;
    bool functionRowShown_ = true;
    bool cursorShown_ = true;
    std::uint64_t generation_ = 0;
    int savedColumn_ = 1;  // ESC[s / ESC[u
    int savedRow_ = 1;
    std::string escape_;          // an escape sequence not yet complete
    bool escapeTooLong_ = false;  // its parameters overflowed: drop it whole
    int textLead_ = -1;           // a Shift-JIS lead byte awaiting its trail (attributed)
    int consoleLead_ = -1;        // the same for console writes
    std::vector<SecretRun> secretRuns_;
    std::size_t secretBytes_ = 0;  // total bytes held in secretRuns_
    // Where the cursor stood after the last secret character of this write;
    // a secret character written from exactly there extends its run.
    bool secretRunOpen_ = false;
    int secretColumn_ = 0;
    int secretRow_ = 0;
    bool secretPendingWrap_ = false;
};

}  // namespace pc98
