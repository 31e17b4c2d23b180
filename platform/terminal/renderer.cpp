#include "renderer.h"

#include <cstdio>
#include <cstring>

#include "platform/pc98/display.h"
#include "platform/pc98/shift_jis.h"

namespace term {

namespace {

constexpr int Columns = pc98::Columns;
constexpr int Rows = pc98::Rows;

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

// The ANSI colour number (R 1, G 2, B 4) of a PC-98 colour index (B 1, R 2, G 4).
int ansiOf(int colour) { return ((colour & 2) ? 1 : 0) | ((colour & 4) ? 2 : 0) | ((colour & 1) ? 4 : 0); }

// Pure PC-98 colours in xterm's palette: black, blue, red, magenta, green,
// cyan, yellow, white.
constexpr int palette256[8] = {16, 21, 196, 201, 46, 51, 226, 231};

void appendNumber(int n, std::string& out) {
    char buffer[12];
    int len = std::snprintf(buffer, sizeof buffer, "%d", n);
    out.append(buffer, static_cast<std::size_t>(len));
}

int textWidth(char32_t cp) { return cp < 0x1100 ? 1 : 2; }

}  // namespace

ColourMode colourModeFor(const char* term, const char* colorterm) {
    std::string t = term ? term : "";
    std::string c = colorterm ? colorterm : "";
    if (t == "linux" || t == "vt100" || t == "vt220" || t == "dumb" || t.rfind("linux", 0) == 0) {
        return ColourMode::Basic;
    }
    if (c == "truecolor" || c == "24bit") {
        return ColourMode::TrueColour;
    }
    return ColourMode::Palette256;
}

Renderer::Renderer(ColourMode mode) : mode_(mode) {}

void Renderer::setColourMode(ColourMode mode) {
    mode_ = mode;
    invalidate();
}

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
        const pc98::Cell* line = cells + row * Columns;
        const Shown* glyphs = seenGlyphs_ + row * Columns;
        const std::uint8_t* widths = seenWidths_ + row * Columns;
        Shown* shown = out + row * Columns;
        int col = 0;
        while (col < Columns) {
            const pc98::Cell& cell = line[col];
            bool secret = (cell.attribute & pc98::AttrVisible) == 0;
            std::uint8_t style = static_cast<std::uint8_t>(pc98::colourIndex(cell.attribute));
            if (cell.attribute & pc98::AttrReverse) style |= StyleReverse;
            if (cell.attribute & pc98::AttrUnderline) style |= StyleUnderline;
            if (cell.attribute & pc98::AttrBlink) style |= StyleBlink;

            Shown blank;
            blank.text[0] = ' ';
            blank.width = 1;
            blank.style = StyleBlank;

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
                if (isBlankText(shown[col].text) && !(style & (StyleReverse | StyleUnderline))) {
                    shown[col].style = StyleBlank;
                }
            }
            ++col;
        }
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
        // Everything anew: the whole terminal cleared (so that nothing of
        // old output stays around the screen), then every cell, blanks
        // too, written in its own colours: an erase fills with the
        // terminal's default background (white on a light theme), or
        // with none of the pen's where the terminal has no
        // background-colour erase (GNU screen).
        out += "\x1b[0m\x1b[2J";
        pen_ = PenUnknown;
        cursorColumn_ = cursorRow_ = -1;
        for (Shown& s : shown_) {
            s = Shown {};
            s.width = WidthUnknown;
        }
        valid_ = true;
    }
    for (const pc98::SecretRun& run : hidden) {
        sendHidden(run, Columns, Rows, out);
    }
    for (int row = 0; row < Rows; ++row) {
        if (withoutRow2_ && row == HiddenRow) continue;
        drawRow(row, next, out);
    }
}

void Renderer::drawRow(int row, const Shown* next, std::string& out) {
    const Shown* want = next + row * Columns;
    Shown* have = shown_ + row * Columns;

    bool dirty[Columns];
    bool any = false;
    for (int c = 0; c < Columns; ++c) {
        dirty[c] = !(want[c] == have[c]);
        any = any || dirty[c];
    }
    if (!any) {
        return;
    }

    // The glyphs of the wanted row: a wide glyph is drawn, whole, when either
    // of its columns changed.
    int starts[Columns];
    int widths[Columns];
    bool unitDirty[Columns];
    int units = 0;
    for (int c = 0; c < Columns;) {
        int w = want[c].width == 2 ? 2 : 1;
        starts[units] = c;
        widths[units] = w;
        unitDirty[units] = dirty[c] || (w == 2 && dirty[c + 1]);
        ++units;
        c += w;
    }

    auto penFits = [&](int u) {
        const Shown& s = want[starts[u]];
        if (s.style == StyleBlank) {
            return pen_ != PenUnknown && pen_ != PenHidden && !(pen_ & (StyleReverse | StyleUnderline));
        }
        return s.style == pen_;
    };

    int u = 0;
    while (u < units) {
        if (!unitDirty[u]) {
            ++u;
            continue;
        }
        int col = starts[u];
        if (cursorRow_ != row || cursorColumn_ != col) {
            // A short stretch of unchanged glyphs in the pen in use costs
            // less to send again than a cursor move.
            bool filled = false;
            if (cursorRow_ == row && cursorColumn_ >= 0 && cursorColumn_ < col && col - cursorColumn_ <= 4) {
                int v = 0;
                while (v < units && starts[v] < cursorColumn_) ++v;
                if (v < units && starts[v] == cursorColumn_) {
                    std::size_t cost = 0;
                    bool fits = true;
                    for (int k = v; k < u; ++k) {
                        if (!penFits(k)) fits = false;
                        cost += std::strlen(want[starts[k]].text);
                    }
                    if (fits && cost <= 4) {
                        for (int k = v; k < u; ++k) {
                            out += want[starts[k]].text;
                        }
                        cursorColumn_ = col;
                        filled = true;
                    }
                }
            }
            if (!filled) {
                moveTo(col, row, out);
            }
        }

        const Shown& s = want[col];
        if (!penFits(u)) usePen(s.style == StyleBlank ? 7 : s.style, out);
        out += s.text;
        have[col] = s;
        if (widths[u] == 2) {
            have[col + 1] = want[col + 1];
        }
        int after = col + widths[u];
        if (after >= Columns) {
            cursorColumn_ = cursorRow_ = -1;  // at the right edge: where the cursor is depends on the terminal
        } else {
            cursorColumn_ = after;
            cursorRow_ = row;
        }
        ++u;
    }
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

void Renderer::appendColour(int colour, bool background, std::string& out) const {
    switch (mode_) {
    case ColourMode::TrueColour: {
        pc98::Rgb rgb = pc98::rgbOf(colour);
        out += background ? "48;2;" : "38;2;";
        appendNumber(rgb.red, out);
        out += ';';
        appendNumber(rgb.green, out);
        out += ';';
        appendNumber(rgb.blue, out);
        break;
    }
    case ColourMode::Palette256:
        out += background ? "48;5;" : "38;5;";
        appendNumber(palette256[colour & 7], out);
        break;
    case ColourMode::Basic:
        // Bright foregrounds; the Linux console has only dark backgrounds.
        if (background) {
            appendNumber(40 + ansiOf(colour), out);
        } else {
            appendNumber(colour == 0 ? 30 : 90 + ansiOf(colour), out);
        }
        break;
    }
}

void Renderer::usePen(std::uint8_t style, std::string& out) {
    int colour = style & 7;
    bool reverse = style & StyleReverse;
    if (pen_ != PenUnknown && pen_ != PenHidden && mode_ != ColourMode::Basic) {
        // Only what differs from the pen in use; the ground stays black.
        out += "\x1b[";
        bool first = true;
        auto add = [&](const char* code) {
            if (!first) out += ';';
            out += code;
            first = false;
        };
        if ((pen_ ^ style) & StyleReverse) add(reverse ? "7" : "27");
        if ((pen_ ^ style) & StyleUnderline) add((style & StyleUnderline) ? "4" : "24");
        if ((pen_ ^ style) & StyleBlink) add((style & StyleBlink) ? "5" : "25");
        if ((pen_ & 7) != colour) {
            if (!first) out += ';';
            appendColour(colour, false, out);
        }
        out += 'm';
        pen_ = style;
        return;
    }
    out += "\x1b[0;";
    if (style & StyleUnderline) out += "4;";
    if (style & StyleBlink) out += "5;";
    if (reverse && mode_ == ColourMode::Basic) {
        // Reverse video as colours: SGR 7 would swap the Linux console's
        // brightness onto the glyph.
        out += "30;";
        appendColour(colour, true, out);
    } else {
        if (reverse) out += "7;";
        appendColour(colour, false, out);
        out += ';';
        appendColour(0, true, out);
    }
    out += 'm';
    pen_ = style;
}

void Renderer::useHiddenPen(std::string& out) {
    // Concealed, and drawn in the background's own colour where the terminal
    // does not conceal.
    out += "\x1b[0;8;";
    appendColour(0, false, out);
    out += ';';
    appendColour(0, true, out);
    out += 'm';
    pen_ = PenHidden;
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
    // Shift-JIS to UTF-8, each character as the console shows it.
    std::string text;
    int column = startColumn;
    const std::string& b = run.bytes;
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

void Renderer::sizeMessage(int columns, int rows, std::string& out) {
    out += "\x1b[0m\x1b[2J";
    pen_ = PenUnknown;
    cursorColumn_ = cursorRow_ = -1;
    sizeMessageShown_ = true;
    messageColumns_ = columns;
    messageRows_ = rows;
    valid_ = false;
    if (columns <= 0 || rows <= 0) {
        return;
    }

    char now[64];
    std::snprintf(now, sizeof now, "(now %d x %d)", columns, rows);
    const std::string paragraphs[] = {
        "ゾモラキ",
        "端末を 80 x 24 以上に広げてください。",
        std::string("Please make this terminal at least 80 columns by 24 rows ") + now + ".",
    };

    // Words wrapped to the terminal's width, cut where a word is wider.
    std::vector<std::string> lines;
    for (const std::string& p : paragraphs) {
        std::string line;
        int lineWidth = 0;
        std::size_t i = 0;
        while (i < p.size()) {
            // next word: up to a space, or one wide character
            std::size_t start = i;
            int width = 0;
            std::vector<std::pair<std::size_t, int>> chars;  // byte length, width
            while (i < p.size() && p[i] != ' ') {
                auto lead = static_cast<unsigned char>(p[i]);
                std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                char32_t cp = lead < 0x80 ? lead : 0x1100;
                int w = textWidth(cp);
                chars.push_back({len, w});
                width += w;
                i += len;
                if (w == 2) break;  // wide text breaks between any two characters
            }
            std::string word = p.substr(start, i - start);
            bool space = i < p.size() && p[i] == ' ';
            if (space) ++i;
            if (lineWidth > 0 && lineWidth + width > columns) {
                lines.push_back(line);
                line.clear();
                lineWidth = 0;
            }
            if (width > columns) {
                // cut the word itself
                std::size_t at = 0;
                for (auto [len, w] : chars) {
                    if (lineWidth + w > columns) {
                        lines.push_back(line);
                        line.clear();
                        lineWidth = 0;
                    }
                    if (w > columns) break;
                    line.append(word, at, len);
                    lineWidth += w;
                    at += len;
                }
            } else {
                line += word;
                lineWidth += width;
            }
            if (space && lineWidth < columns && lineWidth > 0) {
                line += ' ';
                ++lineWidth;
            }
        }
        if (!line.empty()) lines.push_back(line);
        lines.push_back("");
    }
    out += "\x1b[0;1m";
    for (int r = 0; r < rows && r < static_cast<int>(lines.size()); ++r) {
        const std::string& line = lines[static_cast<std::size_t>(r)];
        if (line.empty()) continue;
        moveTo(0, r, out);
        out += line;
    }
    out += "\x1b[0m";
    pen_ = PenUnknown;
    cursorColumn_ = cursorRow_ = -1;
}

}  // namespace term
