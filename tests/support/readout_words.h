// SPDX-License-Identifier: MIT
// The words a player asks for, read back as a listener takes them: the
// board's words made into a box again (which piece covers each cell), the
// picked piece's ways.  For tests that hear the words from the headless
// machine, from a speech server's log or from the page's live region, and
// compare them with the game's cell table.  Japanese names may come in
// half-width katakana (as the game writes them) or full-width (as a speech
// server passes them on).
#pragma once

#include <array>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/speech/words.h"
#include "puzzle/board.h"
#include "puzzle/slide_rules.h"

namespace gametest {

// Half-width katakana (UTF-8) made full-width, voiced marks joined: ｹﾞｼﾞｮ ->
// ゲジョ, ｰ -> ー.  Anything else is left as it is.
inline std::string fullWidthKana(const std::string& text) {
    // U+FF66..U+FF9D in order; the voiced (U+FF9E) and half-voiced (U+FF9F)
    // marks join the kana before them.
    static const char* const plain[] = {"ヲ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ャ", "ュ", "ョ", "ッ", "ー", "ア",
                                        "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス",
                                        "セ", "ソ", "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ",
                                        "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ", "ム", "メ", "モ", "ヤ", "ユ",
                                        "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ン"};
    static const std::vector<std::string> voiceable = {"カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ",
                                                       "タ", "チ", "ツ", "テ", "ト", "ハ", "ヒ", "フ", "ヘ", "ホ"};
    static const char* const voiced[] = {"ガ", "ギ", "グ", "ゲ", "ゴ", "ザ", "ジ", "ズ", "ゼ", "ゾ",
                                         "ダ", "ヂ", "ヅ", "デ", "ド", "バ", "ビ", "ブ", "ベ", "ボ"};
    static const char* const halfVoiced[] = {"パ", "ピ", "プ", "ペ", "ポ"};
    // The code point of a three-byte character at i, or 0.
    auto codeAt = [&](std::size_t i) -> int {
        if (i + 2 >= text.size() + 0 || (static_cast<unsigned char>(text[i]) & 0xF0) != 0xE0) return 0;
        return (static_cast<unsigned char>(text[i]) & 0x0F) << 12 |
               (static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6 | (static_cast<unsigned char>(text[i + 2]) & 0x3F);
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        int code = codeAt(i);
        if (code < 0xFF66 || code > 0xFF9D) {
            out += text[i++];
            continue;
        }
        std::string kana = plain[code - 0xFF66];
        i += 3;
        int mark = codeAt(i);
        for (std::size_t v = 0; v < voiceable.size(); ++v) {
            if (kana != voiceable[v]) continue;
            if (mark == 0xFF9E) {
                kana = voiced[v];
                i += 3;
            } else if (mark == 0xFF9F && v >= 15) {
                kana = halfVoiced[v - 15];
                i += 3;
            }
        }
        out += kana;
    }
    return out;
}

// The box as a listener rebuilds it from the board's words: for each cell
// the kind of piece covering it (an index into pieceKinds) and that piece's
// anchor, and where the daughter was said to stand from the exit.  fault
// says what could not be read ("" when all was).
struct HeardBoard {
    std::string fault;
    std::array<int, BoardCells + 1> kind {};
    std::array<int, BoardCells + 1> anchor {};
    int rowsAboveExit = -99;
    int columnsRightOfExit = -99;
};

// The same of the game's cell table.
inline HeardBoard boardOf(const PieceCode* cells) {
    HeardBoard b;
    for (int cell = 1; cell <= BoardCells; ++cell) {
        b.kind[cell] = codeMeanings[cells[cell]].kind;
        b.anchor[cell] = cell + codeMeanings[cells[cell]].anchorOffset;
        if (cells[cell] == PieceDaughterTopLeft) {
            b.rowsAboveExit = (WinAnchor - 1) / BoardColumns - (cell - 1) / BoardColumns;
            b.columnsRightOfExit = (cell - 1) % BoardColumns - (WinAnchor - 1) % BoardColumns;
        }
    }
    return b;
}

namespace readback {

inline std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size()) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The kind whose spoken name this is, of this size in cells (0 x 0: the only
// size of that name), or -1.
inline int kindNamed(const std::string& name, int columns, int rows, words::Language language) {
    for (int k = 0; k < PieceKindCount; ++k) {
        std::string spoken = words::spoken(pieceKinds[k].name, language);
        ShapeSize size = shapeSizes[pieceKinds[k].shape];
        bool sized = columns == 0 || (size.width == columns && size.height == rows);
        if (fullWidthKana(spoken) == fullWidthKana(name) && sized) return k;
    }
    return -1;
}

}  // namespace readback

// The board's words read back clause by clause, in one pass that follows
// the sentence (longer than most functions: the clauses' order is the
// reading, and split up it would be read in pieces).
inline HeardBoard heardBoard(const std::string& text, words::Language language) {
    using namespace readback;
    const bool ja = language == words::Language::Japanese;
    const std::regex placeWords(ja ? "^([0-9])ギョー ([0-9])レツ$" : "^row ([0-9]) column ([0-9])$");
    HeardBoard b;
    b.kind.fill(-1);
    b.kind[0] = 0;  // no cell
    auto fail = [&](const std::string& why) {
        if (b.fault.empty()) b.fault = why;
        return b;
    };
    for (const std::string& sentence : split(text, ja ? "。" : ". ")) {
        std::vector<std::string> items = split(sentence, ja ? "、" : ", ");
        // The name and the size word: "ﾁﾁ タテ", "father tall".
        std::string name = items[0];
        int columns = 0, rows = 0;
        for (auto [word, c, r] :
             {std::tuple {ja ? " タテ" : " tall", 1, 2}, std::tuple {ja ? " ヨコ" : " wide", 2, 1}}) {
            if (name.ends_with(word)) {
                name.resize(name.size() - std::string(word).size());
                columns = c;
                rows = r;
            }
        }
        int kind = kindNamed(name, columns, rows, language);
        if (kind < 0) return fail("no piece is called \"" + items[0] + "\"");
        if (columns == 0) {
            ShapeSize size = shapeSizes[pieceKinds[kind].shape];
            columns = size.width;
            rows = size.height;
            if ((columns == 1) != (rows == 1)) return fail(name + " said without tall or wide");
        }
        for (std::size_t i = 1; i < items.size(); ++i) {
            std::smatch m;
            const std::string& item = items[i];
            if (std::regex_match(item, m, placeWords)) {
                int row = std::stoi(m[1]), column = std::stoi(m[2]);
                int anchor = (row - 1) * BoardColumns + column;
                if (row < 1 || column < 1 || column + columns - 1 > BoardColumns || row + rows - 1 > BoardRows) {
                    return fail(item + " puts " + name + " out of the box");
                }
                for (int dy = 0; dy < rows; ++dy) {
                    for (int dx = 0; dx < columns; ++dx) {
                        int cell = anchor + dy * BoardColumns + dx;
                        if (b.kind[cell] != -1) return fail("cell " + std::to_string(cell) + " said twice");
                        b.kind[cell] = kind;
                        b.anchor[cell] = anchor;
                    }
                }
                continue;
            }
            // Where the daughter stands from the exit.
            const std::regex atExit(ja ? "^デグチ ノ マウエ$" : "^at the exit$");
            const std::regex rowsAbove(ja ? "^デグチ ノ ([0-9])ギョー ウエ$" : "^([0-9]) rows? above the exit$");
            const std::regex columnsOff(ja ? "^(?:デグチ ノ )?([0-9])レツ (ミギ|ヒダリ)$"
                                           : "^([0-9]) columns? (right|left) of (?:it|the exit)$");
            if (std::regex_match(item, atExit)) {
                b.rowsAboveExit = b.columnsRightOfExit = 0;
            } else if (std::regex_match(item, m, rowsAbove)) {
                b.rowsAboveExit = std::stoi(m[1]);
                if (b.columnsRightOfExit == -99) b.columnsRightOfExit = 0;
            } else if (std::regex_match(item, m, columnsOff)) {
                bool right = m[2] == (ja ? "ミギ" : "right");
                b.columnsRightOfExit = right ? std::stoi(m[1]) : -std::stoi(m[1]);
                if (b.rowsAboveExit == -99) b.rowsAboveExit = 0;
            } else {
                return fail("\"" + item + "\" is neither a place nor the exit");
            }
        }
    }
    for (int cell = 1; cell <= BoardCells; ++cell) {
        if (b.kind[cell] == -1) return fail("nothing said of cell " + std::to_string(cell));
    }
    return b;
}

// The ways the picked piece was said to slide (right, left, up, down), and
// whether it was said to be an empty cell.
struct HeardPicked {
    std::string fault;
    bool ways[4] = {};
    bool empty = false;
};

inline HeardPicked heardPicked(const std::string& text, words::Language language) {
    const bool ja = language == words::Language::Japanese;
    HeardPicked p;
    std::string last = readback::split(text, ja ? "、" : ", ").back();
    if (last == (ja ? "ウゴカス モノ ナシ" : "nothing to slide")) {
        p.empty = true;
        return p;
    }
    if (last == (ja ? "ウゴケナイ" : "cannot slide")) return p;
    const std::string lead = ja ? "" : "slides ";
    const std::string tail = ja ? " ニ ウゴケル" : "";
    if (!last.starts_with(lead) || !last.ends_with(tail)) {
        p.fault = "\"" + last + "\" says no ways";
        return p;
    }
    std::string ways = last.substr(lead.size(), last.size() - lead.size() - tail.size());
    static const char* const ja4[] = {"ミギ", "ヒダリ", "ウエ", "シタ"};
    static const char* const en4[] = {"right", "left", "up", "down"};
    for (const std::string& way : readback::split(ways, ja ? " ト " : " or ")) {
        bool known = false;
        for (int w = 0; w < 4; ++w) {
            if (way == (ja ? ja4 : en4)[w]) p.ways[w] = known = true;
        }
        if (!known) p.fault = "\"" + way + "\" is no way";
    }
    return p;
}

// What the board's words get wrong of the box in cells: "" when a listener
// rebuilds the box exactly, each piece and the daughter's place from the
// exit.
inline std::string boardFault(const std::string& text, words::Language language, const PieceCode* cells) {
    HeardBoard heard = heardBoard(text, language);
    if (!heard.fault.empty()) return heard.fault;
    HeardBoard truth = boardOf(cells);
    if (heard.kind != truth.kind) return "the pieces are not the box's";
    if (heard.anchor != truth.anchor) return "the pieces' places are not the box's";
    if (heard.rowsAboveExit != truth.rowsAboveExit || heard.columnsRightOfExit != truth.columnsRightOfExit) {
        return "the daughter's place from the exit is not the box's";
    }
    return "";
}

}  // namespace gametest
