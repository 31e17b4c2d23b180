// SPDX-License-Identifier: MIT
// The PC-98 text screen and console device.  See text_console.h.
//
// Both ways of writing share one cursor and one wrap rule: after a character
// lands in column 80 the cursor stays there with a wrap pending, and only the
// next printable character moves on to column 1 of the next row, so a full
// line followed by CR LF gives a single line break.  Console writes scroll the
// screen when they run off row 25; attributed writes drop what does not fit.

#include "platform/pc98/text_console.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/pc98/shift_jis.h"

namespace pc98 {

namespace {

constexpr unsigned char Escape = 0x1B;

// An escape sequence longer than this is malformed; it is consumed to its end
// and then dropped without effect.
constexpr std::size_t MaxEscapeBytes = 32;
constexpr int MaxParameters = 16;
constexpr int MaxParameterValue = 9999;

// Hidden words are kept for a front end to take; without one taking them,
// the oldest go first.
constexpr std::size_t MaxSecretBytes = 4096;
constexpr std::size_t MaxSecretRuns = 256;

constexpr Cell BlankCell {};

int clampInt(int value, int low, int high) { return std::min(std::max(value, low), high); }

int index(int column, int row) { return (row - 1) * Columns + (column - 1); }

}  // namespace

TextConsole::TextConsole() { std::fill(std::begin(cells_), std::end(cells_), BlankCell); }

// ---- primitives --------------------------------------------------------------

void TextConsole::setCell(int column, int row, const Cell& value) {
    Cell& target = cells_[index(column, row)];
    if (!(target == value)) {
        target = value;
        ++generation_;
    }
}

void TextConsole::setCursor(int column, int row) {
    column = clampInt(column, 1, Columns);
    row = clampInt(row, 1, Rows);
    if (column != column_ || row != row_ || pendingWrap_) {
        column_ = column;
        row_ = row;
        pendingWrap_ = false;
        ++generation_;
    }
}

void TextConsole::setFlag(bool& flag, bool value) {
    if (flag != value) {
        flag = value;
        ++generation_;
    }
}

// Before a cell is overwritten: if it is one half of a wide character, the
// other half becomes a blank in its own attribute, so no half is left alone.
void TextConsole::detach(int column, int row) {
    const Cell& here = cells_[index(column, row)];
    int partner = 0;
    if (here.part == CellPart::WideLeft && column < Columns) {
        partner = column + 1;
        if (cells_[index(partner, row)].part != CellPart::WideRight) {
            return;
        }
    } else if (here.part == CellPart::WideRight && column > 1) {
        partner = column - 1;
        if (cells_[index(partner, row)].part != CellPart::WideLeft) {
            return;
        }
    } else {
        return;
    }
    Cell blank = cells_[index(partner, row)];
    blank.code = 0x20;
    blank.part = CellPart::Single;
    setCell(partner, row, blank);
}

void TextConsole::erase(int row, int fromColumn, int toColumn) {
    if (fromColumn > toColumn) {
        return;
    }
    detach(fromColumn, row);
    detach(toColumn, row);
    for (int column = fromColumn; column <= toColumn; ++column) {
        setCell(column, row, BlankCell);
    }
}

void TextConsole::scrollUp() {
    std::memmove(cells_, cells_ + Columns, sizeof(Cell) * Columns * (Rows - 1));
    std::fill(cells_ + Columns * (Rows - 1), cells_ + Columns * Rows, BlankCell);
    secretRunOpen_ = false;
    ++generation_;
}

// Column 1 of the next row.  On row 25 a console write scrolls the screen;
// an attributed write cannot go on and reports false.
bool TextConsole::nextRow(bool scrolls) {
    if (row_ < Rows) {
        setCursor(1, row_ + 1);
        return true;
    }
    if (!scrolls) {
        return false;
    }
    scrollUp();
    setCursor(1, Rows);
    return true;
}

void TextConsole::lineFeed(bool scrolls) {
    if (row_ < Rows) {
        setCursor(column_, row_ + 1);
    } else {
        if (scrolls) {
            scrollUp();
        }
        setCursor(column_, row_);
    }
}

// ---- characters --------------------------------------------------------------

void TextConsole::print(std::uint16_t code, int width, std::uint8_t attribute, bool console, const char* bytes,
                        int length) {
    const bool secret = (attribute & AttrVisible) == 0;
    const bool continuesRun = secret && secretRunOpen_ && secretColumn_ == column_ && secretRow_ == row_ &&
                              secretPendingWrap_ == pendingWrap_;
    if (pendingWrap_ || (width == 2 && column_ == Columns)) {
        if (!nextRow(console)) {
            // Past the last cell of the screen: nothing more fits.
            pendingWrap_ = true;
            return;
        }
    }
    const int column = column_;
    const int row = row_;
    detach(column, row);
    if (width == 2) {
        detach(column + 1, row);
        setCell(column, row, Cell {code, attribute, CellPart::WideLeft});
        setCell(column + 1, row, Cell {code, attribute, CellPart::WideRight});
    } else {
        setCell(column, row, Cell {code, attribute, CellPart::Single});
    }
    if (column + width > Columns) {
        setCursor(Columns, row);
        pendingWrap_ = true;
    } else {
        setCursor(column + width, row);
    }

    if (secret) {
        recordSecret(bytes, length, column, row, continuesRun);
        secretRunOpen_ = true;
        secretColumn_ = column_;
        secretRow_ = row_;
        secretPendingWrap_ = pendingWrap_;
    } else {
        secretRunOpen_ = false;
    }
}

void TextConsole::recordSecret(const char* bytes, int length, int column, int row, bool continues) {
    if (!continues || secretRuns_.empty()) {
        secretRuns_.push_back(SecretRun {column, row, {}});
    }
    const auto size = static_cast<std::size_t>(length);
    while (secretRuns_.size() > 1 && (secretRuns_.size() > MaxSecretRuns || secretBytes_ + size > MaxSecretBytes)) {
        secretBytes_ -= secretRuns_.front().bytes.size();
        secretRuns_.erase(secretRuns_.begin());
    }
    if (secretBytes_ + size > MaxSecretBytes) {
        return;  // a single run this long: the rest of it is lost
    }
    secretRuns_.back().bytes.append(bytes, size);
    secretBytes_ += size;
}

std::vector<SecretRun> TextConsole::takeSecretRuns() {
    std::vector<SecretRun> runs = std::move(secretRuns_);
    secretRuns_.clear();
    secretBytes_ = 0;
    secretRunOpen_ = false;
    return runs;
}

// ---- attributed writes -------------------------------------------------------

void TextConsole::setTextColour(Colour colour) {
    textAttribute_ =
        static_cast<std::uint8_t>((textAttribute_ & AttrReverse) | colourIndexOf(colour) << 5 | AttrVisible);
}

// The game passes 512 (reverse on, black) and 15 (reverse off, white): bit 9
// is the reverse flag and the low three bits the game's Colour.
void TextConsole::setTextAttribute(int value) {
    const std::uint8_t reverse = (value & 0x200) != 0 ? AttrReverse : 0;
    const int colour = colourIndexOf(static_cast<Colour>(value & 7));
    textAttribute_ = static_cast<std::uint8_t>(colour << 5 | reverse | AttrVisible);
}

// A lead byte held from the byte before: with its trail it is printed as one
// code (true, the byte is used); before any other byte it stands alone, and
// the byte counts afresh (false).
bool TextConsole::completeCode(int& lead, unsigned char byte, std::uint8_t attribute, bool console) {
    if (lead < 0) {
        return false;
    }
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(byte)};
    lead = -1;
    const ShiftJisCode code = codeAt(std::string_view(pair, 2), 0);
    print(code.code, cellsOf(code.code), attribute, console, pair, code.bytes);
    return code.bytes == 2;
}

void TextConsole::feedText(unsigned char byte) {
    if (completeCode(textLead_, byte, textAttribute_, false)) {
        return;
    }
    if (byte == '\r') {
        setCursor(1, row_);
    } else if (byte == '\n') {
        lineFeed(false);
    } else if (isLeadByte(byte)) {
        textLead_ = byte;
    } else {
        // Any other byte, control codes included, goes into text memory as it
        // is, as a direct write to the screen does.
        const char single = static_cast<char>(byte);
        print(byte, 1, textAttribute_, false, &single, 1);
    }
}

void TextConsole::writeText(const char* bytes, std::size_t length) {
    if (bytes == nullptr) {
        return;
    }
    secretRunOpen_ = false;
    for (std::size_t i = 0; i < length; ++i) {
        feedText(static_cast<unsigned char>(bytes[i]));
    }
}

// ---- console writes ----------------------------------------------------------

void TextConsole::writeConsole(const char* bytes, std::size_t length) {
    if (bytes == nullptr) {
        return;
    }
    secretRunOpen_ = false;
    for (std::size_t i = 0; i < length; ++i) {
        feedConsole(static_cast<unsigned char>(bytes[i]));
    }
}

void TextConsole::feedConsole(unsigned char byte) {
    if (!escape_.empty() && continueEscape(byte)) {
        return;
    }
    if (completeCode(consoleLead_, byte, consoleAttribute_, true)) {
        return;
    }
    switch (byte) {
    case Escape:
        escape_.assign(1, static_cast<char>(Escape));
        escapeTooLong_ = false;
        return;
    case '\r': setCursor(1, row_); return;
    case '\n': lineFeed(true); return;
    case '\b': setCursor(column_ - 1, row_); return;
    case '\t': setCursor(std::min(((column_ - 1) / 8 + 1) * 8 + 1, Columns), row_); return;
    case 0x1A: clear(); return;
    default: break;
    }
    if (byte < 0x20) {
        return;  // BEL and the other control codes do nothing here
    }
    if (isLeadByte(byte)) {
        consoleLead_ = byte;
        return;
    }
    const char single = static_cast<char>(byte);
    print(byte, 1, consoleAttribute_, true, &single, 1);
}

// One byte of an escape sequence in progress.  Returns false when the byte
// ends the sequence without belonging to it (a control code, or a byte that
// no sequence holds); the caller then treats it as ordinary output.
bool TextConsole::continueEscape(unsigned char byte) {
    if (byte < 0x20) {
        escape_.clear();
        return false;
    }
    if (escape_.size() == 1) {
        if (byte == '[' || byte == '=' || byte == '(' || byte == ')') {
            escape_.push_back(static_cast<char>(byte));
            return true;
        }
        escape_.clear();
        if (byte == '*') {
            clear();
        }
        return true;  // any other ESC x pair is swallowed
    }
    if (escape_[1] == '(' || escape_[1] == ')') {
        // ESC ( x, ESC ) x: character set choices (ESC ) 3 is the PC-98's
        // graphic mode); the text screen keeps Shift-JIS, so they do nothing.
        escape_.clear();
        return true;
    }
    if (escape_[1] == '=') {
        // ESC = row column, each as a byte 0x20 + (number - 1).
        escape_.push_back(static_cast<char>(byte));
        if (escape_.size() == 4) {
            const int row = static_cast<unsigned char>(escape_[2]) - 0x1F;
            const int column = static_cast<unsigned char>(escape_[3]) - 0x1F;
            escape_.clear();
            setCursor(column, row);
        }
        return true;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
        if (!escapeTooLong_) {
            obeyCsi(byte);
        }
        escape_.clear();
        return true;
    }
    if (byte <= 0x3F) {
        if (escape_.size() < MaxEscapeBytes) {
            escape_.push_back(static_cast<char>(byte));
        } else {
            escapeTooLong_ = true;
        }
        return true;
    }
    escape_.clear();
    return false;
}

namespace {

// The parameters of a control sequence: ESC '[', an optional '>' (a private
// mode), then numbers split by ';'.
struct CsiParameters {
    bool isPrivate = false;
    int values[MaxParameters] = {};
    int count = 1;
};

// False for a sequence with intermediate bytes or other markers, which the
// console does not know.
bool parseCsi(const std::string& escape, CsiParameters& p) {
    std::size_t position = 2;  // after ESC '['
    if (position < escape.size() && escape[position] == '>') {
        p.isPrivate = true;
        ++position;
    }
    for (; position < escape.size(); ++position) {
        const char c = escape[position];
        if (c >= '0' && c <= '9') {
            int& value = p.values[p.count - 1];
            value = std::min(value * 10 + (c - '0'), MaxParameterValue);
        } else if (c == ';') {
            if (p.count < MaxParameters) {
                ++p.count;
            }
        } else {
            return false;
        }
    }
    return true;
}

int atLeastOne(int value) { return value == 0 ? 1 : value; }

}  // namespace

// ESC [ > n h hides and ESC [ > n l shows the function-key row (1) or the
// cursor (5).
void TextConsole::setMode(unsigned char final, int mode) {
    if (final != 'h' && final != 'l') {
        return;
    }
    const bool hide = final == 'h';
    if (mode == 1) {
        setFlag(functionRowShown_, !hide);
    } else if (mode == 5) {
        setFlag(cursorShown_, !hide);
    }
}

// ESC [ K: 0 from the cursor to the row's end, 1 from its start to the
// cursor, 2 the whole row.
void TextConsole::eraseInLine(int mode) {
    if (mode == 0) {
        erase(row_, column_, Columns);
    } else if (mode == 1) {
        erase(row_, 1, column_);
    } else if (mode == 2) {
        erase(row_, 1, Columns);
    }
}

// ESC [ J: 0 from the cursor to the screen's end, 1 from its start to the
// cursor, 2 the whole screen (and the cursor home).
void TextConsole::eraseInDisplay(int mode) {
    if (mode == 0) {
        erase(row_, column_, Columns);
        for (int row = row_ + 1; row <= Rows; ++row) {
            erase(row, 1, Columns);
        }
    } else if (mode == 1) {
        for (int row = 1; row < row_; ++row) {
            erase(row, 1, Columns);
        }
        erase(row_, 1, column_);
    } else if (mode == 2) {
        clear();
    }
}

void TextConsole::obeyCsi(unsigned char final) {
    CsiParameters p;
    if (!parseCsi(escape_, p)) {
        return;  // not a sequence we know
    }
    const int* values = p.values;
    if (p.isPrivate) {
        if (p.count == 1) {
            setMode(final, values[0]);
        }
        return;
    }
    switch (final) {
    case 'H':
    case 'f': setCursor(atLeastOne(values[1]), atLeastOne(values[0])); break;
    case 'A': setCursor(column_, row_ - atLeastOne(values[0])); break;
    case 'B': setCursor(column_, row_ + atLeastOne(values[0])); break;
    case 'C': setCursor(column_ + atLeastOne(values[0]), row_); break;
    case 'D': setCursor(column_ - atLeastOne(values[0]), row_); break;
    case 'K': eraseInLine(values[0]); break;
    case 'J': eraseInDisplay(values[0]); break;
    case 's':
        savedColumn_ = column_;
        savedRow_ = row_;
        break;
    case 'u': setCursor(savedColumn_, savedRow_); break;
    case 'm': selectGraphicRendition(values, p.count); break;
    default: break;  // unknown sequences, ESC[0k among them, do nothing
    }
}

// The PC-98 console's SGR is absolute: every ESC[...m starts again from the
// normal attribute and applies its parameters in order.
void TextConsole::selectGraphicRendition(const int* values, int count) {
    // Colour index (bits 5-7) of the codes 17-23 and of 30-37 / 40-47.
    constexpr std::uint8_t codes17[7] = {2, 1, 3, 4, 6, 5, 7};
    constexpr std::uint8_t codes30[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    auto withColour = [](std::uint8_t attribute, int colour) {
        return static_cast<std::uint8_t>((attribute & 0x1F) | colour << 5);
    };

    std::uint8_t attribute = AttrNormal;
    for (int i = 0; i < count; ++i) {
        const int value = values[i];
        if (value == 0) {
            attribute = AttrNormal;
        } else if (value == 4) {
            attribute |= AttrUnderline;
        } else if (value == 5) {
            attribute |= AttrBlink;
        } else if (value == 7) {
            attribute |= AttrReverse;
        } else if (value == 8 || value == 16) {
            attribute &= static_cast<std::uint8_t>(~AttrVisible);
        } else if (value >= 17 && value <= 23) {
            attribute = withColour(attribute, codes17[value - 17]);
        } else if (value >= 30 && value <= 37) {
            attribute = withColour(attribute, codes30[value - 30]);
        } else if (value >= 40 && value <= 47) {
            attribute = static_cast<std::uint8_t>(withColour(attribute, codes30[value - 40]) | AttrReverse);
        }
        // 1 (bold) and anything else: no effect on the PC-98
    }
    consoleAttribute_ = attribute;
}

// ---- whole screen ------------------------------------------------------------

void TextConsole::clear() {
    std::fill(std::begin(cells_), std::end(cells_), BlankCell);
    column_ = 1;
    row_ = 1;
    pendingWrap_ = false;
    secretRunOpen_ = false;
    ++generation_;
}

void TextConsole::moveCursor(int column, int row) { setCursor(column, row); }

const Cell& TextConsole::cell(int column, int row) const {
    if (column < 1 || column > Columns || row < 1 || row > Rows) {
        return BlankCell;
    }
    return cells_[index(column, row)];
}

void TextConsole::save(std::uint8_t* buffer) const {
    if (buffer != nullptr) {
        std::memcpy(buffer, cells_, sizeof cells_);
    }
}

void TextConsole::restore(const std::uint8_t* buffer) {
    if (buffer == nullptr) {
        return;
    }
    std::memcpy(cells_, buffer, sizeof cells_);
    // A buffer that never came from save() may hold any bytes; keep the part
    // of every cell one of the three known values.
    for (Cell& c : cells_) {
        if (static_cast<std::uint8_t>(c.part) > static_cast<std::uint8_t>(CellPart::WideRight)) {
            c.part = CellPart::Single;
        }
    }
    secretRunOpen_ = false;
    ++generation_;
}

}  // namespace pc98
