// SPDX-License-Identifier: MIT
// The window's guide as pages of the text screen: the title bar with the
// guide's key in its corner, the hints on the last row, every section and
// entry on some page, and the three maps with each cell's key in its place,
// the layout in force marked; in both languages.
#include "guide_pages.h"
#include "guide_key.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/pc98/display.h"

namespace {

using guide::Language;

std::string rowText(const window::GuidePage& page, int row) {
    std::string text;
    for (int column = 1; column <= pc98::Columns; ++column) {
        const pc98::Cell& cell = page.cells[(row - 1) * pc98::Columns + column - 1];
        if (cell.part == pc98::CellPart::WideRight) continue;
        text += pc98::glyphOf(cell).utf8;
    }
    return text;
}

std::string allText(const std::vector<window::GuidePage>& pages) {
    std::string text;
    for (const window::GuidePage& page : pages) {
        for (int row = 1; row <= pc98::Rows; ++row) text += rowText(page, row) + "\n";
    }
    return text;
}

const pc98::Cell& cellAt(const window::GuidePage& page, int column, int row) {
    return page.cells[(row - 1) * pc98::Columns + column - 1];
}

}  // namespace

TEST(GuidePages, EveryPageHasItsTitleKeyAndHints) {
    for (Language language : {Language::English, Language::Japanese}) {
        const guide::ScreenWords words = guide::screenWords(guide::Program::Window, language);
        std::vector<window::GuidePage> pages = window::guidePages(language, 0);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_LE(pages.size(), 5u);
        for (std::size_t n = 0; n < pages.size(); ++n) {
            const std::string title = rowText(pages[n], 1);
            EXPECT_EQ(title.find(" " + words.title), 0u) << title;
            const std::string corner = std::to_string(n + 1) + "/" + std::to_string(pages.size()) +
                                       "   Ctrl+Shift+K: " + words.guideKeyDoes + " ";
            EXPECT_EQ(title.substr(title.size() - corner.size()), corner) << title;
            EXPECT_NE(rowText(pages[n], 25).find(words.otherLanguage), std::string::npos);
            // No character cut in two, every cell of the title bar reversed.
            for (int row = 1; row <= pc98::Rows; ++row) {
                for (int column = 1; column <= pc98::Columns; ++column) {
                    const pc98::Cell& cell = cellAt(pages[n], column, row);
                    if (cell.part == pc98::CellPart::WideLeft) {
                        ASSERT_LT(column, pc98::Columns);
                        EXPECT_EQ(cellAt(pages[n], column + 1, row).part, pc98::CellPart::WideRight);
                        EXPECT_EQ(cellAt(pages[n], column + 1, row).code, cell.code);
                    }
                    if (row == 1) {
                        EXPECT_NE(cell.attribute & pc98::AttrReverse, 0) << column;
                    }
                }
            }
        }
    }
}

TEST(GuidePages, EverySectionAndEntryIsOnAPage) {
    for (Language language : {Language::English, Language::Japanese}) {
        const std::string text = allText(window::guidePages(language, 0));
        for (const guide::Section& section : guide::sections(guide::Program::Window, language)) {
            // A title stands alone on its line, from the second column.
            std::string titleLine = "\n " + section.title;
            titleLine +=
                std::string(static_cast<std::size_t>(pc98::Columns - 1 - guide::columnsOf(section.title)), ' ');
            titleLine += "\n";
            if (!section.onScreen) {
                EXPECT_EQ(text.find(titleLine), std::string::npos) << section.title;
                continue;
            }
            EXPECT_NE(text.find(titleLine), std::string::npos) << section.title;
            for (const guide::Item& item : section.items) {
                const std::string shown = item.key.empty() ? guide::wrapped(item.text, 40).front() : item.key;
                EXPECT_NE(text.find(shown), std::string::npos) << shown;
            }
        }
        // No page runs into the row of hints.
        for (const window::GuidePage& page : window::guidePages(language, 0)) {
            EXPECT_EQ(rowText(page, 24).find_first_not_of(' '), std::string::npos) << rowText(page, 24);
        }
    }
}

// Each map: its layout's name, then its 4 x 5 keys a row to every second
// line, each cell's key in its place; the layout in force named so and its
// keys in cyan, the others white.
TEST(GuidePages, MapsShowEachCellsKeyAndTheLayoutInForce) {
    for (Language language : {Language::English, Language::Japanese}) {
        for (int inForce = 0; inForce < guide::Layouts; ++inForce) {
            SCOPED_TRACE("layout in force " + std::to_string(inForce));
            std::vector<window::GuidePage> pages = window::guidePages(language, inForce);
            for (int layout = 0; layout < guide::Layouts; ++layout) {
                std::string name = guide::layoutTitle(layout, language);
                if (layout == inForce) name += " (" + guide::inUse(language) + ")";
                // The page and row of the name, with keys under it, and the
                // column it begins at.
                const window::GuidePage* page = nullptr;
                int row = 0, column = 0;
                for (const window::GuidePage& p : pages) {
                    for (int r = 1; r < pc98::Rows && page == nullptr; ++r) {
                        const std::string text = rowText(p, r);
                        const std::size_t at = text.find(name);
                        if (at == std::string::npos) continue;
                        const int c = 1 + guide::columnsOf(text.substr(0, at));
                        if ((cellAt(p, c, r + 1).attribute & pc98::AttrReverse) == 0) continue;
                        page = &p;
                        row = r;
                        column = c;
                    }
                }
                ASSERT_NE(page, nullptr) << name;
                const std::uint8_t colour = layout == inForce ? 5 : 7;
                for (int r = 0; r < guide::MapRows; ++r) {
                    const std::string keys =
                        rowText(*page, row + 1 + 2 * r).substr(static_cast<std::size_t>(column - 1));
                    std::istringstream words(keys);
                    for (int c = 0; c < guide::MapColumns; ++c) {
                        std::string key;
                        words >> key;
                        EXPECT_EQ(key, guide::cellKey(r * guide::MapColumns + c + 1, layout))
                            << name << " row " << r + 1;
                    }
                    const pc98::Cell& cap = cellAt(*page, column, row + 1 + 2 * r);
                    EXPECT_NE(cap.attribute & pc98::AttrReverse, 0);
                    EXPECT_EQ(pc98::colourIndex(cap.attribute), colour) << name;
                }
            }
        }
    }
}

TEST(GuidePages, TextBecomesShiftJisCells) {
    window::GuidePage page {};
    window::writeText(page, 1, 1, "A娘ｱ", 0xE1);
    EXPECT_EQ(cellAt(page, 1, 1).code, 'A');
    EXPECT_EQ(cellAt(page, 2, 1).code, 0x96BA);  // 娘
    EXPECT_EQ(cellAt(page, 2, 1).part, pc98::CellPart::WideLeft);
    EXPECT_EQ(cellAt(page, 3, 1).part, pc98::CellPart::WideRight);
    EXPECT_EQ(cellAt(page, 4, 1).code, 0xB1);  // ｱ
    // Nothing past the last column, and no character cut in two there.
    window::writeText(page, 79, 2, "ab", 0xE1);
    window::writeText(page, 80, 3, "娘", 0xE1);
    EXPECT_EQ(cellAt(page, 80, 2).code, 'b');
    EXPECT_EQ(cellAt(page, 80, 3).part, pc98::CellPart::Single);
}

// The guide's key by the keycap's letter on any Latin layout, by the US
// place where the keycaps are not Latin, and only with Ctrl and Shift held
// and Alt not.
TEST(GuideKey, TheLetterOnTheKeycapWithCtrlAndShift) {
    const window::Modifiers ctrlShift {.shift = true, .ctrl = true};
    const window::Modifiers withAlt {.shift = true, .ctrl = true, .grph = true};
    const window::Modifiers ctrlOnly {.ctrl = true};
    const window::Modifiers shiftOnly {.shift = true};
    const SDL_Keycode letter = SDLK_a + (guide::WindowGuideLetter - 'A');
    const auto place = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (guide::WindowGuideLetter - 'A'));
    const auto otherPlace = static_cast<SDL_Scancode>(place == SDL_SCANCODE_V ? SDL_SCANCODE_B : SDL_SCANCODE_V);
    struct Case {
        const char* what;
        SDL_Scancode code;
        SDL_Keycode keycap;
        window::Modifiers held;
        bool guide;
    } cases[] = {
        {"US or JIS: the letter at its place", place, letter, ctrlShift, true},
        {"Dvorak: the letter elsewhere", otherPlace, letter, ctrlShift, true},
        {"Dvorak: another letter at the place", place, SDLK_t, ctrlShift, false},
        {"Russian: no Latin keycap, the US place", place, 0x43B /* л */, ctrlShift, true},
        {"Russian: another place", otherPlace, 0x43B, ctrlShift, false},
        {"Alt held too", place, letter, withAlt, false},
        {"Ctrl alone", place, letter, ctrlOnly, false},
        {"Shift alone", place, letter, shiftOnly, false},
    };
    for (const Case& c : cases) EXPECT_EQ(window::isGuideKey(c.code, c.keycap, c.held), c.guide) << c.what;
}
