// SPDX-License-Identifier: MIT
// What a terminal smaller than 80 x 24 shows instead of the game's screen:
// the game's name and a request for that size, in Japanese and English,
// wrapped to the terminal's width (a word wider than the terminal is cut).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "renderer.h"

namespace term {

namespace {

int textWidth(char32_t cp) { return cp < 0x1100 ? 1 : 2; }

// A word of a paragraph: up to a space, or one wide character.
struct Word {
    std::string text;
    int width = 0;
    std::vector<std::pair<std::size_t, int>> chars;  // byte length, width
    bool space = false;                              // a space came after it
};

// The word of p that begins at i; i ends past it and its space.
Word nextWord(const std::string& p, std::size_t& i) {
    Word word;
    std::size_t start = i;
    while (i < p.size() && p[i] != ' ') {
        auto lead = static_cast<unsigned char>(p[i]);
        std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t cp = lead < 0x80 ? lead : 0x1100;
        int w = textWidth(cp);
        word.chars.push_back({len, w});
        word.width += w;
        i += len;
        if (w == 2) break;  // wide text breaks between any two characters
    }
    word.text = p.substr(start, i - start);
    word.space = i < p.size() && p[i] == ' ';
    if (word.space) ++i;
    return word;
}

// Lines of text filled word by word to a width.
class Wrapped {
public:
    explicit Wrapped(int columns) : columns_(columns) {}

    void paragraph(const std::string& p) {
        std::size_t i = 0;
        while (i < p.size()) {
            place(nextWord(p, i));
        }
        if (!line_.empty()) lines_.push_back(line_);
        line_.clear();
        lineWidth_ = 0;
        lines_.push_back("");
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void place(const Word& word) {
        if (lineWidth_ > 0 && lineWidth_ + word.width > columns_) {
            newLine();
        }
        if (word.width > columns_) {
            // cut the word itself
            std::size_t at = 0;
            for (auto [len, w] : word.chars) {
                if (lineWidth_ + w > columns_) {
                    newLine();
                }
                if (w > columns_) break;
                line_.append(word.text, at, len);
                lineWidth_ += w;
                at += len;
            }
        } else {
            line_ += word.text;
            lineWidth_ += word.width;
        }
        if (word.space && lineWidth_ < columns_ && lineWidth_ > 0) {
            line_ += ' ';
            ++lineWidth_;
        }
    }
    void newLine() {
        lines_.push_back(line_);
        line_.clear();
        lineWidth_ = 0;
    }

    int columns_;
    std::vector<std::string> lines_;
    std::string line_;
    int lineWidth_ = 0;
};

}  // namespace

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
    Wrapped message(columns);
    message.paragraph("ゾモラキ");
    message.paragraph("端末を 80 x 24 以上に広げてください。");
    message.paragraph(std::string("Please make this terminal at least 80 columns by 24 rows ") + now + ".");

    const std::vector<std::string>& lines = message.lines();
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
