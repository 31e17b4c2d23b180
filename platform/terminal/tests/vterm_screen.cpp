// SPDX-License-Identifier: MIT
#include "vterm_screen.h"

#include <cstdio>

#include "platform/pc98/display.h"

namespace vtest {

// Runs bytes through libvterm and checks the resulting grid of cells against the console model's
// screen memory. Bytes enter through feed(), libvterm updates its own cells, and at() reads them
// back one at a time for rowText(), compare() and outsideIsBlank(). compare() works out from the
// model which character and width each terminal column must hold, then leaves ink, ground and the
// reverse flag to colours(). libvterm holds a pointer to this object and to callbacks_, so both
// must stay at one address while vt_ lives.
Screen::Screen(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.sb_pushline = &Screen::pushLine;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // Gives libvterm a second buffer, without which a switch to the alternate screen would have
    // nothing to switch to.
    vterm_screen_enable_altscreen(screen_, 1);
    // libvterm needs a reset before the screen is first used; the 1 asks for a hard one, which
    // also clears the cells.
    vterm_screen_reset(screen_, 1);
}

// Frees screen_ as well, since it belongs to vt_.
Screen::~Screen() { vterm_free(vt_); }

int Screen::pushLine(int, const VTermScreenCell*, void* user) {
    // Only output counts: libvterm also pushes lines when it is resized.
    auto* self = static_cast<Screen*>(user);
    if (self->feeding_) ++self->scrolled_;
    return 1;
}

void Screen::feed(const std::string& bytes) {
    // The flag can simply bracket the call because libvterm runs pushLine() before
    // vterm_input_write() returns.
    feeding_ = true;
    vterm_input_write(vt_, bytes.data(), bytes.size());
    feeding_ = false;
}

void Screen::resize(int rows, int columns) {
    // Kept in step with libvterm's size, as rowText(), compare() and outsideIsBlank() take their
    // bounds or row layout from these.
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
}

Screen::Cell Screen::at(int row, int column) const {
    VTermScreenCell c {};
    VTermPos pos {row, column};
    vterm_screen_get_cell(screen_, pos, &c);
    Cell out {};
    // Only the first code point is kept, so combining marks are not seen. The right half of a wide
    // character holds -1 in libvterm, which becomes 0xFFFFFFFF here.
    out.character = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
    out.width = c.width;
    out.reverse = c.attrs.reverse;
    out.underline = c.attrs.underline != 0;
    out.foreground = c.fg;
    out.background = c.bg;
    return out;
}

std::string Screen::rowText(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) {
        Cell c = at(row, column);
        if (c.character == 0xFFFFFFFF) continue;
        char utf8[8];
        pc98::utf8Encode(c.character, utf8);
        text += utf8;
    }
    return text;
}

namespace {

// Expects well-formed UTF-8. Following bytes are tested only for the terminating zero, so a
// sequence cut short ends the result with what came before it. Example: E3 83 81 gives 0x3000 |
// 0xC0 | 0x01 = U+30C1.
std::u32string codePoints(const char* utf8) {
    std::u32string out;
    auto b = reinterpret_cast<const unsigned char*>(utf8);
    while (*b) {
        if (b[0] < 0x80) {
            out += b[0];
            b += 1;
        } else if (b[0] < 0xE0 && b[1]) {
            out += static_cast<char32_t>((b[0] & 0x1F) << 6 | (b[1] & 0x3F));
            b += 2;
        } else if (b[0] < 0xF0 && b[1] && b[2]) {
            out += static_cast<char32_t>((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F));
            b += 3;
        } else if (b[1] && b[2] && b[3]) {
            out +=
                static_cast<char32_t>((b[0] & 0x07) << 18 | (b[1] & 0x3F) << 12 | (b[2] & 0x3F) << 6 | (b[3] & 0x3F));
            b += 4;
        } else {
            break;
        }
    }
    return out;
}

// An indexed colour never matches, whatever it looks like, so callers pass colours through toRgb()
// first.
bool sameRgb(const VTermColor& c, pc98::Rgb want) {
    return VTERM_COLOR_IS_RGB(&c) && c.rgb.red == want.red && c.rgb.green == want.green && c.rgb.blue == want.blue;
}

// The colour a cell shows as its ink and as its ground, in the mode's terms.
struct Look {
    bool ok;
    std::string why;
};

// Moves bits 1, 2 and 4 of the console colour to ANSI's blue 4, red 1 and green 2: colour 6
// becomes 3, colour 1 becomes 4.
int ansiOf(int colour) { return ((colour & 2) ? 1 : 0) | ((colour & 4) ? 2 : 0) | ((colour & 1) ? 4 : 0); }

// libvterm's 256-colour cube is 0x00, 0x33, ..., 0xFF per step; the pure
// colours sit on its corners.
VTermColor toRgb(VTermColor c) {
    // Index 226 gives i = 210, steps 5, 5, 0, so FF FF 00. Indices outside the cube stay indexed
    // and then fail sameRgb().
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx >= 16 && c.indexed.idx < 232) {
        int i = c.indexed.idx - 16;
        static constexpr std::uint8_t ramp[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
        VTermColor rgb;
        rgb.type = VTERM_COLOR_RGB;
        rgb.rgb.red = ramp[i / 36];
        rgb.rgb.green = ramp[i / 6 % 6];
        rgb.rgb.blue = ramp[i % 6];
        return rgb;
    }
    return c;
}

Look colours(const Screen::Cell& seen, int colour, bool reverse, bool inked, term::ColourMode mode) {
    // Every cell in its own colours: the terminal's default background is
    // whatever its theme says, white on a light one.
    if (VTERM_COLOR_IS_DEFAULT_BG(&seen.background)) {
        return {false, "the terminal's default background"};
    }
    if (mode == term::ColourMode::Basic) {
        // reverse video as dark ground and black ink, else bright ink on black
        int fg = reverse ? 0 : (colour == 0 ? 0 : 8 + ansiOf(colour));
        int bg = reverse ? ansiOf(colour) : 0;
        if (!VTERM_COLOR_IS_INDEXED(&seen.background) || seen.background.indexed.idx != bg) {
            return {false, "background"};
        }
        // A blank cell that is not reversed shows no ink, so its foreground may be anything.
        if ((inked || reverse) && (!VTERM_COLOR_IS_INDEXED(&seen.foreground) || seen.foreground.indexed.idx != fg)) {
            return {false, "foreground"};
        }
        // The swap is already in the two colours here; the attribute on top would undo it.
        if (seen.reverse) return {false, "reverse flag"};
        return {true, ""};
    }
    VTermColor fg = toRgb(seen.foreground);
    VTermColor bg = toRgb(seen.background);
    // Outside Basic mode the ground is colour 0 even for reversed cells, and the reverse attribute
    // does the swap.
    if (!sameRgb(bg, pc98::rgbOf(0))) {
        return {false, "background"};
    }
    if ((inked || reverse) && !sameRgb(fg, pc98::rgbOf(colour))) {
        return {false, "foreground"};
    }
    if (seen.reverse != reverse) return {false, "reverse flag"};
    return {true, ""};
}

}  // namespace

std::string compare(const Screen& screen, const pc98::TextConsole& console, term::ColourMode mode) {
    std::string report;
    int differences = 0;
    // A terminal of 24 rows shows every row but row 2.
    bool withoutRow2 = screen.rows() == pc98::Rows - 1;
    for (int row = 0; row < pc98::Rows; ++row) {
        if (withoutRow2 && row == 1) continue;
        // With 24 rows, model index 2 is read from terminal row 1, and index 24 from row 23.
        int shownRow = withoutRow2 && row > 1 ? row - 1 : row;
        for (int column = 0; column < pc98::Columns; ++column) {
            const pc98::Cell& cell = console.cell(column + 1, row + 1);
            pc98::Glyph glyph = pc98::glyphOf(cell);
            bool visible = cell.attribute & pc98::AttrVisible;
            bool reverse = visible && (cell.attribute & pc98::AttrReverse);
            int colour = pc98::colourIndex(cell.attribute);

            // What the terminal must hold: a wide character over two
            // columns, or up to two narrow ones (a narrow character that
            // stands for a two-cell one is followed by a blank).
            char32_t want;
            int wantWidth = 1;
            if (!visible) {
                want = U' ';
            } else if (glyph.width == 0) {
                // The model counts from 1, so the 0-based column is already the number of the left
                // neighbour.
                const pc98::Cell& left = console.cell(column, row + 1);
                pc98::Glyph leftGlyph = pc98::glyphOf(left);
                std::u32string parts = codePoints(leftGlyph.utf8);
                // Two code points put the second one in this column; a single one is a wide
                // character whose right half lies here.
                want = parts.size() >= 2 ? parts[1] : 0xFFFFFFFF;
                if (!(left.attribute & pc98::AttrVisible)) want = U' ';
            } else {
                std::u32string parts = codePoints(glyph.utf8);
                want = parts.empty() ? U' ' : parts[0];
                // A two-cell glyph spelt with two code points is two narrow characters, so each
                // has width 1.
                wantWidth = glyph.width == 2 && parts.size() == 1 ? 2 : 1;
            }
            bool inked = want != U' ' && want != 0xFFFFFFFF;

            Screen::Cell seen = screen.at(shownRow, column);
            std::string why;
            if (seen.character != want) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "character U+%04X, want U+%04X",
                              static_cast<unsigned>(seen.character), static_cast<unsigned>(want));
                why = buffer;
            } else if (seen.width != wantWidth) {
                // Reached only when the characters agree, so a cell reports just its first
                // mismatch.
                why = "width " + std::to_string(seen.width) + ", want " + std::to_string(wantWidth);
            } else if (want != 0xFFFFFFFF) {
                // Right halves are left out: their colours are checked on the left cell.
                Look look = colours(seen, colour, reverse, inked, mode);
                if (!look.ok) why = look.why;
            }
            if (!why.empty()) {
                // Counting goes on past the eighth difference so that the closing line can give
                // the full total.
                if (++differences <= 8) {
                    report +=
                        "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) + ": " + why + "\n";
                }
            }
        }
    }
    if (differences > 8) report += std::to_string(differences) + " cells differ\n";
    return report;
}

bool outsideIsBlank(const Screen& screen) {
    for (int row = 0; row < screen.rows(); ++row) {
        for (int column = 0; column < screen.columns(); ++column) {
            // A terminal no larger than the console has nothing outside it, so the result is true.
            // Only characters are examined, not colours.
            if (row < pc98::Rows && column < pc98::Columns) continue;
            if (screen.at(row, column).character != U' ') return false;
        }
    }
    return true;
}

}  // namespace vtest
