#include "support.h"

#include "platform/pc98/beeper.h"
#include "platform/pc98/display.h"
#include "platform/pc98/screen_dump.h"

namespace zomotest {

const pc98::Cell& cellAt(int column, int row) { return machine::console().cell(column, row); }

int colourAt(int column, int row) { return pc98::colourIndex(cellAt(column, row).attribute); }
bool reversedAt(int column, int row) { return (cellAt(column, row).attribute & pc98::AttrReverse) != 0; }
bool secretAt(int column, int row) { return (cellAt(column, row).attribute & pc98::AttrVisible) == 0; }

std::string textAt(int column, int row, int width) {
    std::string out;
    for (int c = column; c < column + width && c <= pc98::Columns; ++c) {
        const pc98::Cell& cell = cellAt(c, row);
        if ((cell.attribute & pc98::AttrVisible) == 0) {
            out += ' ';
            continue;
        }
        pc98::Glyph g = pc98::glyphOf(cell);
        out += g.utf8;
    }
    return out;
}

std::string bytesAt(int column, int row, int width) {
    std::string out;
    for (int c = column; c < column + width && c <= pc98::Columns; ++c) {
        const pc98::Cell& cell = cellAt(c, row);
        if ((cell.attribute & pc98::AttrVisible) == 0) {
            out += ' ';
        } else if (cell.part == pc98::CellPart::WideRight) {
            continue;
        } else if (cell.code >= 0x100) {
            out += static_cast<char>(cell.code >> 8);
            out += static_cast<char>(cell.code & 0xFF);
        } else {
            out += static_cast<char>(cell.code);
        }
    }
    return out;
}

std::string rowBytes(int row) {
    std::string line = bytesAt(1, row, pc98::Columns);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string rowText(int row) {
    std::string line = textAt(1, row, pc98::Columns);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string fullWidth(int value) {
    std::string out;
    for (char c : std::to_string(value)) {
        if (c < '0' || c > '9') continue;
        out += '\x82';
        out += static_cast<char>(0x4F + (c - '0'));
    }
    return out;
}

std::string utf8(const std::string& sjis) {
    std::string out;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        auto b = static_cast<unsigned char>(sjis[i]);
        std::uint16_t code = b;
        if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < sjis.size()) {
            code = static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(sjis[++i]));
        }
        char buffer[8];
        std::uint32_t u = pc98::unicodeOf(code);
        if (code == 0x5C) u = '\\';
        int n = pc98::utf8Encode(u ? u : '?', buffer);
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

headless::Key cellKey(int layout, int cell) {
    using namespace headless;
    // The desktop pad, row by row.
    static const Key desktop[20] = {
        keys::HomeClr, keys::Help, keys::pad('-'), keys::pad('/'),
        keys::pad('7'), keys::pad('8'), keys::pad('9'), keys::pad('*'),
        keys::pad('4'), keys::pad('5'), keys::pad('6'), keys::pad('+'),
        keys::pad('1'), keys::pad('2'), keys::pad('3'), keys::pad('='),
        keys::pad('0'), keys::pad(','), keys::pad('.'), keys::Return,
    };
    // The notebook block below the function keys; row 1 starts at F5 or F6.
    static const char notebook[16] = {'7', '8', '9', '0', 'u', 'i', 'o', 'p',
                                      'j', 'k', 'l', ';', 'm', ',', '.', '/'};
    if (layout == 0) return desktop[cell - 1];
    if (cell <= 4) return keys::function((layout == 1 ? 5 : 6) + cell - 1);
    return keys::main(notebook[cell - 5]);
}

headless::Key directionKey(Direction direction) {
    switch (direction) {
    case DirectionRight: return headless::keys::Right;
    case DirectionLeft: return headless::keys::Left;
    case DirectionUp: return headless::keys::Up;
    default: return headless::keys::Down;
    }
}

void appendMoves(headless::Script& script, const std::vector<solver::Move>& moves, int layout) {
    int pieceAt = 0;  // where the picked piece's anchor stands now
    for (const solver::Move& m : moves) {
        if (m.anchor != pieceAt) {
            script.key(cellKey(layout, m.anchor));
        }
        script.key(directionKey(m.direction));
        pieceAt = m.anchor + anchorStep[m.direction];
    }
}

namespace {

std::string noteText(bool sounding, std::uint16_t counter, unsigned long long durationUs) {
    if (!sounding) return "-";
    auto hz = static_cast<unsigned>(pc98::beeperSoundingHz(counter) + 0.5);
    return std::to_string(hz) + "/" + std::to_string((durationUs + 500) / 1000);
}

}  // namespace

std::string tuneLog(const headless::Result& run, std::size_t from) {
    std::string out;
    std::vector<headless::Note> notes = run.notes();
    for (std::size_t i = from; i < notes.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += noteText(notes[i].sounding, notes[i].counter, notes[i].durationUs);
    }
    return out;
}

std::string expectedTune(std::initializer_list<std::pair<unsigned, unsigned>> steps, int repeats) {
    std::string out;
    for (int r = 0; r < repeats; ++r) {
        for (const auto& [hz, ms] : steps) {
            if (!out.empty()) out += ' ';
            out += noteText(true, pc98::beeperCounter(hz), ms * 1000ull);
        }
    }
    return out + (out.empty() ? "" : " ") + noteText(true, pc98::beeperCounter(2000), 0) + " -";
}

std::vector<std::string> spokenWords(const headless::Result& run) {
    std::vector<std::string> out;
    for (const std::string& w : run.words) out.push_back(utf8(w));
    return out;
}

std::vector<std::string> tunesHeard(const headless::Result& run) {
    std::vector<std::string> tunes;
    std::string log = tuneLog(run);
    std::size_t begin = 0;
    while (begin < log.size()) {
        std::size_t end = log.find('-', begin);
        if (end == std::string::npos) {
            tunes.push_back(log.substr(begin));  // a tune still sounding
            break;
        }
        tunes.push_back(log.substr(begin, end + 1 - begin));
        begin = end + 2;
    }
    return tunes;
}

std::vector<std::string> takeHiddenTexts() {
    std::vector<std::string> out;
    for (const pc98::SecretRun& r : machine::console().takeSecretRuns()) {
        std::string place;
        if (r.column != 1 || r.row != 2) {
            place = "(" + std::to_string(r.column) + "," + std::to_string(r.row) + ") ";
        }
        out.push_back(place + utf8(r.bytes));
    }
    return out;
}

headless::Options withSpeechDriver() {
    headless::Options options;
    options.speechPresent = true;
    return options;
}

}  // namespace zomotest
