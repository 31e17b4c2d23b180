// SPDX-License-Identifier: MIT
// The guide as pages of the text screen.  See guide_pages.h.
#include "guide_pages.h"

#include <algorithm>
#include <string>

#include "platform/pc98/shift_jis.h"
#include "platform/sjis_literal.h"

namespace window {

namespace {

using pc98::Columns;

// The PC-98's colours by index, as attributes.
constexpr std::uint8_t attributeOf(int colour, bool reverse = false) {
    return static_cast<std::uint8_t>(colour << 5 | pc98::AttrVisible | (reverse ? pc98::AttrReverse : 0));
}
constexpr std::uint8_t Plain = attributeOf(7);
constexpr std::uint8_t Title = attributeOf(6);      // yellow
constexpr std::uint8_t Key = attributeOf(5);        // cyan
constexpr std::uint8_t Bar = attributeOf(7, true);  // white, reversed
constexpr std::uint8_t Hint = attributeOf(5);
constexpr std::uint8_t Keycap = attributeOf(7, true);
constexpr std::uint8_t KeycapInUse = attributeOf(5, true);

// The rows the sections stand on: between the title bar and the row of
// hints, a blank row from each.
constexpr int FirstRow = 3, LastRow = 23, HintRow = 25;
constexpr int Indent = 2;  // columns before a section's text
constexpr int Margin = 1;  // columns after it

// A run of text on a line, from a column (0-based within the line).
struct Span {
    int column;
    std::string text;
    std::uint8_t attribute;
};
using Line = std::vector<Span>;

// Entries of "key  text" in a column of keys, or paragraphs, each a chunk
// of lines that stays on one page; in two columns side by side where every
// entry fits half the width (two entries to a chunk).
using Chunk = std::vector<Line>;

void addItems(std::vector<Chunk>& chunks, const std::vector<guide::Item>& items) {
    const int width = Columns - Indent - Margin;
    const int half = width / 2;
    int keyColumns = 0;
    for (const guide::Item& item : items) {
        if (!item.key.empty()) keyColumns = std::max(keyColumns, guide::columnsOf(item.key));
    }
    keyColumns = std::min(keyColumns, 22) + 2;
    bool fitsHalf = true;
    for (const guide::Item& item : items) {
        if (!item.key.empty() && keyColumns + guide::columnsOf(guide::plain(item.text)) > half - 1) fitsHalf = false;
    }
    bool secondColumn = false;  // the next entry goes beside the last one
    for (const guide::Item& item : items) {
        const std::string text = guide::plain(item.text);
        Chunk chunk;
        if (item.key.empty()) {
            secondColumn = false;
            for (const std::string& part : guide::wrapped(text, width)) chunk.push_back({Span {Indent, part, Plain}});
        } else if (fitsHalf && secondColumn) {
            chunks.back().back().push_back(Span {Indent + half, item.key, Key});
            chunks.back().back().push_back(Span {Indent + half + keyColumns, text, Plain});
            secondColumn = false;
            continue;
        } else if (fitsHalf) {
            chunk.push_back({Span {Indent, item.key, Key}, Span {Indent + keyColumns, text, Plain}});
            secondColumn = true;
        } else {
            std::vector<std::string> parts = guide::wrapped(text, width - keyColumns);
            bool ownLine = guide::columnsOf(item.key) + 2 > keyColumns;
            if (ownLine) chunk.push_back({Span {Indent, item.key, Key}});
            for (std::size_t i = 0; i < parts.size(); ++i) {
                Line line {Span {Indent + keyColumns, parts[i], Plain}};
                if (i == 0 && !ownLine) line.insert(line.begin(), Span {Indent, item.key, Key});
                chunk.push_back(line);
            }
        }
        chunks.push_back(chunk);
    }
}

// The three maps side by side: each layout's name over its 4 x 5 keys, a
// row of keys to a line with a line between, the layout in force marked.
Chunk mapsOf(guide::Language language, int layoutInForce) {
    Chunk lines {{}};  // a blank line above
    constexpr int Gap = 3;
    const std::size_t top = lines.size();
    lines.resize(top + 2 * guide::MapRows);  // the names, then rows of keys with a line between
    int column = Indent;
    for (int layout = 0; layout < guide::Layouts; ++layout) {
        int widest = 0;
        for (int cell = 1; cell <= guide::MapColumns * guide::MapRows; ++cell) {
            widest = std::max(widest, guide::columnsOf(guide::cellKey(cell, layout)));
        }
        const int capWidth = widest + 2;
        const bool inUse = layout == layoutInForce;
        std::string title = guide::layoutTitle(layout, language);
        if (inUse) title += " (" + guide::inUse(language) + ")";
        lines[top].push_back(Span {column, title, inUse ? Title : Plain});
        for (int row = 0; row < guide::MapRows; ++row) {
            for (int c = 0; c < guide::MapColumns; ++c) {
                std::string key = guide::cellKey(row * guide::MapColumns + c + 1, layout);
                int room = capWidth - guide::columnsOf(key);
                std::string cap = std::string(static_cast<std::size_t>((room + 1) / 2), ' ') + key +
                                  std::string(static_cast<std::size_t>(room / 2), ' ');
                lines[top + 1 + 2 * static_cast<std::size_t>(row)].push_back(
                    Span {column + c * (capWidth + 1), cap, inUse ? KeycapInUse : Keycap});
            }
        }
        column += guide::MapColumns * (capWidth + 1) - 1 + Gap;
    }
    return lines;
}

void writeLine(GuidePage& page, int row, const Line& line) {
    for (const Span& span : line) writeText(page, 1 + span.column, row, span.text.c_str(), span.attribute);
}

GuidePage blankPage() {
    GuidePage page;
    for (pc98::Cell& cell : page.cells) cell = pc98::Cell {};
    return page;
}

}  // namespace

void writeText(GuidePage& page, int column, int row, const char* utf8, std::uint8_t attribute) {
    const std::string_view text(utf8);
    for (std::size_t at = 0; at < text.size() && column <= Columns;) {
        // One character of UTF-8.
        auto lead = static_cast<unsigned char>(text[at]);
        int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        char32_t c = more == 0 ? lead : lead & (0x3F >> more);
        ++at;
        for (int i = 0; i < more && at < text.size(); ++i, ++at)
            c = c << 6 | (static_cast<unsigned char>(text[at]) & 0x3Fu);
        std::uint16_t code = c < 0x80 && c != '\\'        ? static_cast<std::uint16_t>(c)
                             : c >= 0xFF61 && c <= 0xFF9F ? static_cast<std::uint16_t>(c - 0xFF61 + 0xA1)
                                                          : sjis::doubleByteCode(c);
        if (code == 0) code = '?';
        pc98::Cell* cell = &page.cells[(row - 1) * Columns + (column - 1)];
        if (pc98::cellsOf(code) == 1) {
            *cell = pc98::Cell {code, attribute, pc98::CellPart::Single};
            ++column;
        } else if (column < Columns) {
            cell[0] = pc98::Cell {code, attribute, pc98::CellPart::WideLeft};
            cell[1] = pc98::Cell {code, attribute, pc98::CellPart::WideRight};
            column += 2;
        } else {
            break;  // half of it would stand past the last column
        }
    }
}

std::vector<GuidePage> guidePages(guide::Language language, int layoutInForce) {
    // Every section a window shows, as chunks: its title with its first
    // entry, then each entry, the maps one chunk.
    std::vector<std::vector<Chunk>> sections;
    for (const guide::Section& section : guide::sections(guide::Program::Window, language)) {
        if (!section.onScreen) continue;
        std::vector<Chunk> chunks;
        addItems(chunks, section.items);
        if (section.map) {
            // The maps first, under the title, and what they say with them
            // on one page.
            Chunk whole = mapsOf(language, layoutInForce);
            whole.push_back({});
            for (const Chunk& chunk : chunks) whole.insert(whole.end(), chunk.begin(), chunk.end());
            chunks = {whole};
        }
        if (chunks.empty()) continue;
        chunks.front().insert(chunks.front().begin(), Line {Span {Indent - 1, section.title, Title}});
        sections.push_back(chunks);
    }
    // Flowed onto pages, a blank line between sections; a chunk that the
    // rest of a page cannot hold begins the next.
    std::vector<std::vector<Line>> flowed(1);
    const std::size_t pageRows = LastRow - FirstRow + 1;
    for (const std::vector<Chunk>& chunks : sections) {
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            std::vector<Line>* page = &flowed.back();
            const bool gap = i == 0 && !page->empty();
            if (!page->empty() && page->size() + (gap ? 1 : 0) + chunks[i].size() > pageRows) {
                flowed.emplace_back();
                page = &flowed.back();
                if (i > 0) page->push_back(chunks.front().front());  // the section's title again
            } else if (gap) {
                page->push_back({});
            }
            for (const Line& line : chunks[i]) {
                if (page->size() == pageRows) {  // a chunk taller than a page
                    flowed.emplace_back();
                    page = &flowed.back();
                }
                page->push_back(line);
            }
        }
    }
    const guide::ScreenWords words = guide::screenWords(guide::Program::Window, language);
    std::vector<GuidePage> pages;
    for (std::size_t n = 0; n < flowed.size(); ++n) {
        GuidePage page = blankPage();
        // The title bar: the title, and in its corner the page and the key.
        for (int column = 1; column <= Columns; ++column) writeText(page, column, 1, " ", Bar);
        writeText(page, 2, 1, words.title.c_str(), Bar);
        const std::string corner = words.page + " " + std::to_string(n + 1) + "/" + std::to_string(flowed.size()) +
                                   "   " + words.guideKey + ": " + words.guideKeyDoes;
        writeText(page, Columns - guide::columnsOf(corner), 1, corner.c_str(), Bar);
        for (std::size_t i = 0; i < flowed[n].size(); ++i)
            writeLine(page, FirstRow + static_cast<int>(i), flowed[n][i]);
        const std::string hints = words.pages + "   " + words.otherLanguage + "   " + words.back;
        writeText(page, 2, HintRow, hints.c_str(), Hint);
        pages.push_back(page);
    }
    return pages;
}

}  // namespace window
