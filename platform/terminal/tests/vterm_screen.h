// SPDX-License-Identifier: MIT
// A terminal emulator (libvterm) to feed the renderer's output to, and the
// comparison of what it shows with the console model's screen memory.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string>

#include "platform/pc98/text_console.h"
#include "renderer.h"

namespace vtest {

class Screen {
public:
    Screen(int rows, int columns);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void feed(const std::string& bytes);
    void resize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // Lines that scrolled off the top since the screen was made.
    int scrolledLines() const { return scrolled_; }

    struct Cell {
        char32_t character;  // ' ' for an empty cell; 0xFFFFFFFF for a wide glyph's right half
        int width;
        bool reverse;
        bool underline;
        VTermColor foreground;
        VTermColor background;
    };
    Cell at(int row, int column) const;  // 0-based

    // The text of a row, as UTF-8, right halves of wide glyphs left out.
    std::string rowText(int row) const;

private:
    static int pushLine(int columns, const VTermScreenCell* cells, void* user);

    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_ {};
    int rows_;
    int columns_;
    int scrolled_ = 0;
    bool feeding_ = false;
};

// Compares every cell of the 80 x 25 screen: character, width, colour and
// reverse flag as the model's memory says they look (on a terminal of 24
// rows, every row but row 2, rows 3 to 25 one higher).  An empty string when
// all agree, else the first differences.
std::string compare(const Screen& screen, const pc98::TextConsole& console, term::ColourMode mode);

// Whether everything right of column 80 and below row 25 is blank.
bool outsideIsBlank(const Screen& screen);

}  // namespace vtest
