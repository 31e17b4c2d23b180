// SPDX-License-Identifier: MIT
// The PC-98 text screen drawn on a terminal.
//
// The renderer keeps what the terminal shows and, given the console model,
// produces the bytes that bring the terminal up to date: UTF-8 text in the
// eight PC-98 colours with reverse video, only the cells that changed, whole
// wide characters only, never a byte outside the 80 x 25 screen.  Hidden
// words (text written in the secret attribute) are sent first, invisible,
// so that a screen reader speaking new output hears them; the cells they
// covered are drawn again after them.  It does no I/O: the host writes what
// it returns in one write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc98/text_console.h"

namespace term {

enum class ColourMode : std::uint8_t {
    Basic,       // the sixteen ANSI colours (the Linux console)
    Palette256,  // xterm's 256-colour palette
    TrueColour,  // 24-bit colour
};

// What the environment says the terminal can show.
ColourMode colourModeFor(const char* term, const char* colorterm);

class Renderer {
public:
    explicit Renderer(ColourMode mode = ColourMode::TrueColour);

    // Whether the terminal draws ambiguous-width characters (box drawing,
    // ▼, Greek...) two columns wide: such a two-cell character is then sent
    // alone, without the blank or the second half that fills its right
    // cell elsewhere.  Changing it draws everything anew.
    void setAmbiguousWide(bool wide);

    // The terminal's contents are unknown (start, resume, resize): the next
    // render clears it and draws every cell.
    void invalidate();

    // Appends to out what brings a terminal of columns x rows from what it
    // shows to the console's picture, after the hidden words.  A terminal
    // of 24 rows shows rows 1 and 3 to 25 (row 2 holds nothing but hidden
    // words, which are still sent, over row 3, and drawn over at once).  A
    // terminal smaller than 80 x 24 gets a message asking for that size
    // instead.
    void render(const pc98::TextConsole& console, const std::vector<pc98::SecretRun>& hidden, int columns, int rows,
                std::string& out);

    bool showingSizeMessage() const { return sizeMessageShown_; }

    // One cell as the terminal shows it.
    struct Shown {
        char text[8] {};         // UTF-8 of the glyph; empty for a right half
        std::uint8_t width = 0;  // 1, 2, or 0 for the right half of a wide glyph
        std::uint8_t style = 0;  // colour | StyleReverse | ...; StyleBlank for a plain blank
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    static constexpr std::uint8_t StyleReverse = 0x08;
    static constexpr std::uint8_t StyleUnderline = 0x10;
    static constexpr std::uint8_t StyleBlink = 0x20;
    static constexpr std::uint8_t StyleBlank = 0xFF;  // a blank: shows the same in any colour
    static constexpr std::uint8_t WidthUnknown = 0xFF;

    // How the console's cells look on the terminal, row-major (80 x 25).
    // Cells in the secret attribute are blanks; a wide character whose
    // halves do not match, or one that would start in column 80, is a blank.
    void target(const pc98::TextConsole& console, Shown* out);

private:
    // The cells and the cursor (renderer.cpp).
    void clearForRedraw(std::string& out);
    void drawRow(int row, const Shown* next, std::string& out);
    bool penFits(const Shown& s) const;
    void reach(int row, const Shown* want, const int* starts, int u, std::string& out);
    void moveTo(int column, int row, std::string& out);  // 0-based
    // The hidden words (renderer.cpp).
    void sendHidden(const pc98::SecretRun& run, int columns, int rows, std::string& out);
    std::string hiddenText(const std::string& b, int limit, int& column) const;
    // The request for a larger terminal (size_message.cpp).
    void sizeMessage(int columns, int rows, std::string& out);
    // The pen (colours.cpp).
    void usePen(std::uint8_t style, std::string& out);
    void useHiddenPen(std::string& out);
    void appendColour(int colour, bool background, std::string& out) const;

    static constexpr int HiddenRow = 1;  // row 2, 0-based

    ColourMode mode_;
    bool ambiguousWide_ = false;
    bool withoutRow2_ = false;  // the terminal has 24 rows
    Shown shown_[pc98::Columns * pc98::Rows];
    bool valid_ = false;
    bool sizeMessageShown_ = false;
    int messageColumns_ = 0;
    int messageRows_ = 0;

    // The terminal's pen and cursor after the last bytes sent.
    static constexpr std::uint8_t PenUnknown = 0xFE;
    static constexpr std::uint8_t PenHidden = 0xFD;
    std::uint8_t pen_ = PenUnknown;
    int cursorColumn_ = -1;  // 0-based; -1 unknown
    int cursorRow_ = -1;

    // Glyphs of the cells as last seen, so unchanged cells are not looked up
    // again.
    pc98::Cell seenCells_[pc98::Columns * pc98::Rows];
    Shown seenGlyphs_[pc98::Columns * pc98::Rows];
    std::uint8_t seenWidths_[pc98::Columns * pc98::Rows] {};
    bool seenValid_ = false;
};

}  // namespace term
