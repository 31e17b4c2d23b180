// SPDX-License-Identifier: MIT
// The renderer's cells: the console's picture as the terminal is to show
// it, the rows drawn where they changed, the cursor moved the shortest way,
// and the hidden words sent before them.  The pen is in colours.cpp, the
// request for a larger terminal in size_message.cpp.
#include "renderer.h"
#include "renderer_parts.h"

#include <cstdio>
#include <cstring>

#include "platform/pc98/display.h"
#include "platform/pc98/shift_jis.h"

namespace term {

using rendering::appendNumber;

namespace {

constexpr int Columns = pc98::Columns;
constexpr int Rows = pc98::Rows;

using Shown = Renderer::Shown;

// The glyph's UTF-8 if it is one printable character or a few; anything that
// a terminal could take as a control becomes a blank.
void sanitise(const char* utf8, char* out) {
    std::size_t n = strnlen(utf8, 7);
    bool ok = n > 0;
    for (std::size_t i = 0; ok && i < n; ++i) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x20 || b == 0x7F) ok = false;
        // C1 controls U+0080..U+009F are C2 80..C2 9F in UTF-8
        if (b == 0xC2 && i + 1 < n && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) ok = false;
    }
    // a well-formed sequence: lead byte, then the continuation bytes it asks for
    for (std::size_t i = 0; ok && i < n;) {
        auto b = static_cast<unsigned char>(utf8[i]);
        std::size_t len = b < 0x80 ? 1 : b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        if (len == 0 || i + len > n) {
            ok = false;
            break;
        }
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) ok = false;
        }
        i += len;
    }
    std::memset(out, 0, 8);
    if (ok) {
        std::memcpy(out, utf8, n);
    } else {
        out[0] = ' ';
    }
}

bool isBlankText(const char* text) { return text[0] == ' ' && text[1] == 0; }

// The style of a cell's attribute: its colour, reverse, underline, blink.
std::uint8_t styleOf(std::uint8_t attribute) {
    auto style = static_cast<std::uint8_t>(pc98::colourIndex(attribute));
    if (attribute & pc98::AttrReverse) style |= Renderer::StyleReverse;
    if (attribute & pc98::AttrUnderline) style |= Renderer::StyleUnderline;
    if (attribute & pc98::AttrBlink) style |= Renderer::StyleBlink;
    return style;
}

Shown blankCell() {
    Shown blank;
    blank.text[0] = ' ';
    blank.width = 1;
    blank.style = Renderer::StyleBlank;
    return blank;
}

// One row of the console as the terminal is to show it, from the cells and
// their glyphs.
void targetRow(const pc98::Cell* line, const Shown* glyphs, const std::uint8_t* widths, Shown* shown) {
    const Shown blank = blankCell();
    int col = 0;
    while (col < Columns) {
        const pc98::Cell& cell = line[col];
        bool secret = (cell.attribute & pc98::AttrVisible) == 0;
        std::uint8_t style = styleOf(cell.attribute);
        bool pair = widths[col] == 2 && col + 1 < Columns && widths[col + 1] == 0 &&
                    cell.part == pc98::CellPart::WideLeft && line[col + 1].part == pc98::CellPart::WideRight &&
                    line[col + 1].code == cell.code;
        if (pair) {
            if (secret) {
                shown[col] = blank;
                shown[col + 1] = blank;
            } else {
                shown[col] = glyphs[col];
                shown[col].width = 2;
                shown[col].style = style;
                shown[col + 1] = Shown {};
                shown[col + 1].width = 0;
                shown[col + 1].style = style;
            }
            col += 2;
            continue;
        }
        if (secret || widths[col] != 1) {
            shown[col] = blank;
        } else {
            shown[col] = glyphs[col];
            shown[col].width = 1;
            shown[col].style = style;
            // a blank looks the same in any colour unless reversed or underlined
            if (isBlankText(shown[col].text) && !(style & (Renderer::StyleReverse | Renderer::StyleUnderline))) {
                shown[col].style = Renderer::StyleBlank;
            }
        }
        ++col;
    }
}

// The glyphs of a row as drawn: a wide glyph is one unit, drawn whole when
// either of its columns changed.
struct RowUnits {
    int count = 0;
    int starts[Columns];
    int widths[Columns];
    bool dirty[Columns];
};

// The units of the wanted row; false when no column of it changed.
bool changedUnits(const Shown* want, const Shown* have, RowUnits& units) {
    bool dirty[Columns];
    bool any = false;
    for (int c = 0; c < Columns; ++c) {
        dirty[c] = !(want[c] == have[c]);
        any = any || dirty[c];
    }
    if (!any) {
        return false;
    }
    for (int c = 0; c < Columns;) {
        int w = want[c].width == 2 ? 2 : 1;
        units.starts[units.count] = c;
        units.widths[units.count] = w;
        units.dirty[units.count] = dirty[c] || (w == 2 && dirty[c + 1]);
        ++units.count;
        c += w;
    }
    return true;
}

}  // namespace

Renderer::Renderer(ColourMode mode) : mode_(mode) {}

void Renderer::setAmbiguousWide(bool wide) {
    if (wide != ambiguousWide_) {
        ambiguousWide_ = wide;
        seenValid_ = false;  // every glyph looked up again
        invalidate();
    }
}

void Renderer::invalidate() {
    valid_ = false;
    pen_ = PenUnknown;
    cursorColumn_ = cursorRow_ = -1;
}

void Renderer::target(const pc98::TextConsole& console, Shown* out) {
    const pc98::Cell* cells = console.cells();
    for (int i = 0; i < Columns * Rows; ++i) {
        if (!seenValid_ || !(cells[i] == seenCells_[i])) {
            pc98::Glyph g = pc98::glyphOf(cells[i], ambiguousWide_);
            sanitise(g.utf8, seenGlyphs_[i].text);
            seenWidths_[i] = static_cast<std::uint8_t>(g.width);
            seenCells_[i] = cells[i];
        }
    }
    seenValid_ = true;
    for (int row = 0; row < Rows; ++row) {
        int first = row * Columns;
        targetRow(cells + first, seenGlyphs_ + first, seenWidths_ + first, out + first);
    }
}

void Renderer::render(const pc98::TextConsole& console, const std::vector<pc98::SecretRun>& hidden, int columns,
                      int rows, std::string& out) {
    if (columns < Columns || rows < Rows - 1) {
        withoutRow2_ = false;  // every row of the terminal is the message's
        if (!sizeMessageShown_ || columns != messageColumns_ || rows != messageRows_ || !hidden.empty()) {
            for (const pc98::SecretRun& run : hidden) {
                sendHidden(run, columns, rows, out);
            }
            sizeMessage(columns, rows, out);
        }
        return;
    }
    if (sizeMessageShown_) {
        sizeMessageShown_ = false;
        invalidate();
    }
    // A terminal of 24 rows shows every row but row 2, which only ever
    // holds hidden words.
    bool withoutRow2 = rows < Rows;
    if (withoutRow2 != withoutRow2_) {
        withoutRow2_ = withoutRow2;
        invalidate();
    }

    Shown next[Columns * Rows];
    target(console, next);
    if (!valid_) {
        clearForRedraw(out);
    }
    for (const pc98::SecretRun& run : hidden) {
        sendHidden(run, Columns, Rows, out);
    }
    for (int row = 0; row < Rows; ++row) {
        if (withoutRow2_ && row == HiddenRow) continue;
        drawRow(row, next, out);
    }
}

// Everything anew: the whole terminal cleared (so that nothing of old
// output stays around the screen), then every cell, blanks too, written in
// its own colours: an erase fills with the terminal's default background
// (white on a light theme), or with none of the pen's where the terminal
// has no background-colour erase (GNU screen).
void Renderer::clearForRedraw(std::string& out) {
    out += "\x1b[0m\x1b[2J";
    pen_ = PenUnknown;
    cursorColumn_ = cursorRow_ = -1;
    for (Shown& s : shown_) {
        s = Shown {};
        s.width = WidthUnknown;
    }
    valid_ = true;
}

void Renderer::drawRow(int row, const Shown* next, std::string& out) {
    const Shown* want = next + row * Columns;
    Shown* have = shown_ + row * Columns;
    RowUnits units;
    if (!changedUnits(want, have, units)) {
        return;
    }
    for (int u = 0; u < units.count; ++u) {
        if (!units.dirty[u]) {
            continue;
        }
        int col = units.starts[u];
        reach(row, want, units.starts, u, out);
        const Shown& s = want[col];
        if (!penFits(s)) usePen(s.style == StyleBlank ? 7 : s.style, out);
        out += s.text;
        have[col] = s;
        if (units.widths[u] == 2) {
            have[col + 1] = want[col + 1];
        }
        int after = col + units.widths[u];
        if (after >= Columns) {
            cursorColumn_ = cursorRow_ = -1;  // at the right edge: where the cursor is depends on the terminal
        } else {
            cursorColumn_ = after;
            cursorRow_ = row;
        }
    }
}

// Whether the pen in use draws the glyph as it is to look.
bool Renderer::penFits(const Shown& s) const {
    if (s.style == StyleBlank) {
        return pen_ != PenUnknown && pen_ != PenHidden && !(pen_ & (StyleReverse | StyleUnderline));
    }
    return s.style == pen_;
}

// Brings the cursor to the glyph unit u of the row, whose units begin at
// starts.  A short stretch of unchanged glyphs in the pen in use costs less
// to send again than a cursor move.
void Renderer::reach(int row, const Shown* want, const int* starts, int u, std::string& out) {
    int col = starts[u];
    if (cursorRow_ == row && cursorColumn_ == col) {
        return;
    }
    if (cursorRow_ == row && cursorColumn_ >= 0 && cursorColumn_ < col && col - cursorColumn_ <= 4) {
        int v = 0;
        while (v < u && starts[v] < cursorColumn_) ++v;
        if (starts[v] == cursorColumn_) {
            std::size_t cost = 0;
            bool fits = true;
            for (int k = v; k < u; ++k) {
                if (!penFits(want[starts[k]])) fits = false;
                cost += std::strlen(want[starts[k]].text);
            }
            if (fits && cost <= 4) {
                for (int k = v; k < u; ++k) {
                    out += want[starts[k]].text;
                }
                cursorColumn_ = col;
                return;
            }
        }
    }
    moveTo(col, row, out);
}

void Renderer::moveTo(int column, int row, std::string& out) {
    if (cursorRow_ == row && cursorColumn_ >= 0 && column > cursorColumn_) {
        out += "\x1b[";
        int n = column - cursorColumn_;
        if (n > 1) appendNumber(n, out);
        out += 'C';
    } else {
        out += "\x1b[";
        int shownRow = withoutRow2_ && !sizeMessageShown_ && row > HiddenRow ? row - 1 : row;
        if (shownRow > 0 || column > 0) {
            appendNumber(shownRow + 1, out);
        }
        if (column > 0) {
            out += ';';
            appendNumber(column + 1, out);
        }
        out += 'H';
    }
    cursorColumn_ = column;
    cursorRow_ = row;
}

void Renderer::sendHidden(const pc98::SecretRun& run, int columns, int rows, std::string& out) {
    if (run.row < 1 || run.column < 1 || run.bytes.empty() || rows < 1) {
        return;
    }
    int row = run.row - 1;
    if (row >= rows) row = rows - 1;  // a small terminal: its last row
    if (withoutRow2_ && !sizeMessageShown_ && row == HiddenRow) {
        row = HiddenRow + 1;  // over the row shown in its place, drawn again after
    }
    int startColumn = run.column - 1;
    int limit = columns < Columns ? columns : Columns;
    if (row >= Rows || startColumn >= limit) {
        return;
    }
    int column = startColumn;
    std::string text = hiddenText(run.bytes, limit, column);
    if (text.empty()) {
        return;
    }
    moveTo(startColumn, row, out);
    useHiddenPen(out);
    out += text;
    cursorColumn_ = column < Columns ? column : -1;
    if (cursorColumn_ < 0) cursorRow_ = -1;
    // The cells written over, and a wide glyph that may have been cut at
    // either end, are drawn again after.
    if (valid_ && !sizeMessageShown_) {
        int from = startColumn > 0 ? startColumn - 1 : 0;
        int to = column < Columns ? column : Columns - 1;
        for (int c = from; c <= to; ++c) {
            shown_[row * Columns + c].width = WidthUnknown;
        }
    }
}

// The hidden run's Shift-JIS bytes b as UTF-8, each character as the
// console shows it, from column on as far as limit; column ends after the
// last character taken.
std::string Renderer::hiddenText(const std::string& b, int limit, int& column) const {
    std::string text;
    for (std::size_t i = 0; i < b.size();) {
        auto lead = static_cast<unsigned char>(b[i]);
        pc98::Cell cell;
        cell.attribute = pc98::AttrNormal;
        std::size_t used = 1;
        if (pc98::ShiftJisCode sj = pc98::codeAt(b, i); sj.bytes == 2) {
            cell.code = sj.code;
            cell.part = pc98::cellsOf(sj.code) == 1 ? pc98::CellPart::Single : pc98::CellPart::WideLeft;
            used = 2;
        } else if (lead < 0x20 || lead == 0x7F) {
            i += 1;  // control bytes are not text
            continue;
        } else {
            cell.code = lead;
        }
        pc98::Glyph g = pc98::glyphOf(cell, ambiguousWide_);
        char clean[8];
        sanitise(g.utf8, clean);
        int width = g.width == 2 ? 2 : 1;
        std::string piece = clean;
        if (cell.part == pc98::CellPart::WideLeft && g.width == 1) {
            // a glyph drawn as two halves
            pc98::Cell right = cell;
            right.part = pc98::CellPart::WideRight;
            pc98::Glyph h = pc98::glyphOf(right, ambiguousWide_);
            char cleanRight[8];
            sanitise(h.utf8, cleanRight);
            piece += cleanRight;
            width = 2;
        }
        if (column + width > limit) break;
        text += piece;
        column += width;
        i += used;
    }
    return text;
}

}  // namespace term
