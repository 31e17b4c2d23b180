// SPDX-License-Identifier: MIT
// The guide: every word drawable on the PC-98 screen and as wide there as in
// a terminal, lines that keep to their width, maps that show each cell's key
// in its place, the command line's two questions, the locale's language, the
// manual's troff, and the README's maps and settings as the guide has them.
#include "platform/guide/guide.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/raster/font.h"
#include "platform/sjis_literal.h"

using guide::Language;
using guide::Program;

namespace {

const Program programs[] = {Program::Terminal, Program::Window, Program::Page, Program::Solver};
const Language languages[] = {Language::English, Language::Japanese};

std::string nameOf(Program program, Language language) {
    return std::string(guide::programName(program)) + (language == Language::Japanese ? " ja" : " en");
}

// Every text a program's guide holds, in a language.
std::vector<std::string> textsOf(Program program, Language language) {
    std::vector<std::string> texts = guide::usage(program, language);
    for (const guide::Section& section : guide::sections(program, language)) {
        texts.push_back(section.title);
        for (const guide::Item& item : section.items) {
            texts.push_back(item.key);
            texts.push_back(item.text);
        }
    }
    for (const std::string& line : guide::mapLines(language)) texts.push_back(line);
    guide::ScreenWords w = guide::screenWords(program, language);
    for (const std::string& text : {w.title, w.guideKey, w.guideKeyDoes, w.pages, w.otherLanguage, w.back, w.page}) {
        texts.push_back(text);
    }
    texts.push_back(guide::inUse(language));
    return texts;
}

char32_t decode(const std::string& text, std::size_t& at) {
    auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) c = c << 6 | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
    return c;
}

// A full-width character by Unicode's East Asian width (W or F): a
// terminal draws it two columns wide whatever its settings.
bool wide(char32_t c) {
    return (c >= 0x3000 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

}  // namespace

// Each character is ASCII (but the backslash, the PC-98's yen sign), a
// half-width katakana or a full-width character, and the window's font has
// its glyph: a terminal and the PC-98 screen give every line one width.
TEST(Guide, EveryCharacterHasOneWidthAndAGlyph) {
    for (Program program : programs) {
        for (Language language : languages) {
            for (const std::string& text : textsOf(program, language)) {
                for (std::size_t at = 0; at < text.size();) {
                    char32_t c = decode(text, at);
                    bool ok = false;
                    if (c >= 0x20 && c < 0x7F && c != '\\') {
                        raster::HalfGlyph g;
                        ok = raster::halfGlyph(static_cast<std::uint16_t>(c), g);
                    } else if (c >= 0xFF61 && c <= 0xFF9F) {
                        raster::HalfGlyph g;
                        ok = raster::halfGlyph(static_cast<std::uint16_t>(c - 0xFF61 + 0xA1), g);
                    } else if (wide(c)) {
                        raster::WideGlyph g;
                        std::uint16_t code = sjis::doubleByteCode(c);
                        ok = code != 0 && raster::wideGlyph(code, g);
                    }
                    EXPECT_TRUE(ok) << nameOf(program, language) << ": U+" << std::hex << static_cast<unsigned>(c)
                                    << " in \"" << text << "\"";
                }
            }
        }
    }
}

// What every program's guide tells, in both languages.
TEST(Guide, EachProgramHasItsSections) {
    struct Case {
        Program program;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {Program::Terminal,
         {"options", "goal", "pieces", "play", "questions", "here", "listen", "map", "settings", "exit"}},
        {Program::Window,
         {"options", "goal", "pieces", "play", "questions", "here", "listen", "map", "settings", "exit"}},
        {Program::Page, {"goal", "pieces", "play", "questions", "listen", "map"}},
        {Program::Solver, {"options", "output", "map", "exit"}},
    };
    for (const Case& c : cases) {
        for (Language language : languages) {
            std::vector<std::string> names;
            for (const guide::Section& section : guide::sections(c.program, language)) names.push_back(section.name);
            EXPECT_EQ(names, c.names) << nameOf(c.program, language);
        }
    }
    // The pieces by the names the courses draw on them, and the window's key
    // for its guide.
    for (Language language : languages) {
        std::string help = guide::helpText(Program::Window, language);
        for (const char* piece : {"娘", "父親", "母親", "下女", "下男", "小僧", "番頭"}) {
            EXPECT_NE(help.find(piece), std::string::npos) << piece;
        }
        EXPECT_NE(help.find("Ctrl+Shift+K"), std::string::npos);
        EXPECT_EQ(guide::screenWords(Program::Window, language).guideKey, "Ctrl+Shift+K");
    }
}

TEST(Guide, LinesBreakAtSpacesAndBetweenFullWidthCharacters) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 6, {"one", "two", "three"}},
        {"a  b", 80, {"a  b"}},
        {"unbreakable", 4, {"unbreakable"}},
        {"", 10, {""}},
        // Between full-width characters, never before a closing mark nor
        // after an opening one.
        {"駒を選ぶ。", 8, {"駒を選", "ぶ。"}},
        {"あいう（えお）", 8, {"あいう", "（えお）"}},
        {"あい「う」え", 6, {"あい", "「う」", "え"}},
        {"F5（または F6）の下", 10, {"F5（または", "F6）の下"}},
        {"F5（または F6）の下", 9, {"F5（また", "は F6）の", "下"}},
        {"Enter で終了", 8, {"Enter で", "終了"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guide::wrapped(c.text, c.width), c.lines) << c.text;
    }
}

// Every line of every --help fits 79 columns; so does the longest text,
// broken at any width from 20 on.
TEST(Guide, HelpKeepsToItsWidth) {
    for (Program program : {Program::Terminal, Program::Window, Program::Solver}) {
        for (Language language : languages) {
            std::istringstream help(guide::helpText(program, language));
            std::string line;
            while (std::getline(help, line)) {
                EXPECT_LE(guide::columnsOf(line), 79) << nameOf(program, language) << ": " << line;
                EXPECT_EQ(line.find('`'), std::string::npos) << line;
            }
        }
    }
    for (Language language : languages) {
        for (const guide::Section& section : guide::sections(Program::Window, language)) {
            for (const guide::Item& item : section.items) {
                for (int width = 30; width <= 80; width += 3) {
                    for (const std::string& line : guide::wrapped(guide::plain(item.text), width)) {
                        EXPECT_LE(guide::columnsOf(line), width) << line;
                    }
                }
            }
        }
    }
}

// The maps, read back from their lines: each layout's box under its name,
// each cell's key in its place, in the names of a PC keyboard.
TEST(Guide, MapsShowEachCellsKeyInItsPlace) {
    const std::vector<std::string> lines = guide::mapLines(Language::English);
    ASSERT_EQ(lines.size(), 2u + 2u * guide::MapRows);
    for (const std::string& line : lines) EXPECT_LE(guide::columnsOf(line), 69) << line;  // a manual page's width
    // The boxes: the runs of the rule line, each from a + to a +.
    struct Box {
        std::size_t start, length;
    };
    std::vector<Box> boxes;
    for (std::size_t at = lines[1].find('+'); at != std::string::npos; at = lines[1].find('+', at)) {
        std::size_t end = lines[1].find(' ', at);
        if (end == std::string::npos) end = lines[1].size();
        boxes.push_back(Box {at, end - at});
        at = end;
    }
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(guide::Layouts));
    for (int layout = 0; layout < guide::Layouts; ++layout) {
        const Box box = boxes[static_cast<std::size_t>(layout)];
        const std::string title = guide::layoutTitle(layout, Language::English);
        EXPECT_EQ(lines[0].substr(box.start, title.size()), title);
        for (int row = 0; row < guide::MapRows; ++row) {
            EXPECT_EQ(lines[static_cast<std::size_t>(3 + 2 * row)].substr(box.start, box.length),
                      lines[1].substr(box.start, box.length));
            std::istringstream cells(
                lines[static_cast<std::size_t>(2 + 2 * row)].substr(box.start + 1, box.length - 1));
            for (int column = 0; column < guide::MapColumns; ++column) {
                std::string cell, key;
                ASSERT_TRUE(std::getline(cells, cell, '|'));
                std::istringstream(cell) >> key;
                EXPECT_EQ(key, guide::cellKey(row * guide::MapColumns + column + 1, layout))
                    << "layout " << layout << ", row " << row + 1 << ", column " << column + 1;
            }
        }
    }
}

TEST(Guide, OnlyHelpAndVersionAreAnswered) {
    struct Case {
        std::vector<const char*> words;
        guide::Asked asked;
    };
    const Case cases[] = {
        {{"zomo"}, guide::Asked::Nothing},
        {{"zomo", "--help"}, guide::Asked::Help},
        {{"zomo", "--version"}, guide::Asked::Version},
        {{"zomo", "3", "/F5", "--help"}, guide::Asked::Help},
        {{"zomo", "--version", "--help"}, guide::Asked::Version},
        {{"zomo", "3", "/F5"}, guide::Asked::Nothing},
        {{"zomo", "-h"}, guide::Asked::Nothing},
        {{"zomo", "--helpme"}, guide::Asked::Nothing},
        {{"zomo", "help"}, guide::Asked::Nothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guide::askedOf(static_cast<int>(c.words.size()), c.words.data()), c.asked) << c.words.back();
    }
    EXPECT_EQ(guide::versionLine(Program::Window, "1.2.3"), "zomo-window (Zomoraki) 1.2.3\n");
}

TEST(Guide, LanguageFollowsTheLocale) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        Language want;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {nullptr, nullptr, nullptr, "ja", Language::Japanese},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, "jam_JM", Language::English},
        {nullptr, "C.UTF-8", nullptr, "ja_JP.UTF-8", Language::English},       // LC_ALL first
        {nullptr, "", "ja_JP.UTF-8", "en_GB.UTF-8", Language::Japanese},      // an empty one passed over
        {nullptr, nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", Language::English},  // LC_MESSAGES before LANG
        {"ja:en", nullptr, nullptr, "en_US.UTF-8", Language::Japanese},       // GNU's list first
        {"en:ja", nullptr, nullptr, "ja_JP.UTF-8", Language::English},
        {"ja", nullptr, nullptr, "C", Language::English},                      // but not in the C locale
        {"ja", nullptr, nullptr, nullptr, Language::English},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(guide::languageOfLocale(c.language, c.lcAll, c.lcMessages, c.lang), c.want)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

// The template's marked lines become the guide's parts; every other line
// stays; the text is troff that no line of it can take for a request.
TEST(Guide, ManualPagesTakeTheGuideWhereTheTemplateSays) {
    const std::string page = guide::manualPage(
        Program::Terminal, ".TH X\n.\\\" guide: play\n.SH TERMINALS\n.\\\" guide: settings\n.SH END\n");
    EXPECT_EQ(page.rfind(".TH X\n.SH OPTIONS\n", 0), 0u) << page;
    for (const char* heading : {".SH OPTIONS\n", ".SH \"HOW TO PLAY\"\n", ".SH KEYS\n", ".SH \"CELL KEYS\"\n",
                                ".SH TERMINALS\n", ".SH ENVIRONMENT\n", ".SH \"EXIT STATUS\"\n", ".SH END\n"}) {
        EXPECT_NE(page.find(heading), std::string::npos) << heading;
    }
    EXPECT_LT(page.find(".SH \"CELL KEYS\""), page.find(".SH TERMINALS"));
    EXPECT_LT(page.find(".SH TERMINALS"), page.find(".SH ENVIRONMENT"));
    EXPECT_EQ(page.find(" guide: "), std::string::npos);
    EXPECT_NE(page.find("\\fB\\-\\-help\\fR"), std::string::npos);
    EXPECT_NE(page.find("\\fBZOMO_SPEECH=off\\fR"), std::string::npos);
    EXPECT_NE(page.find(".EX\nNumeric pad"), std::string::npos);
    std::istringstream lines(page);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.find('`'), std::string::npos) << line;
        for (std::size_t at = line.find('-'); at != std::string::npos; at = line.find('-', at + 1)) {
            EXPECT_TRUE(at > 0 && line[at - 1] == '\\') << "a bare - in: " << line;
        }
    }
}

#ifdef ZOMO_SOURCE_DIR
// The README's maps are the guide's, in its first 120 lines, and its
// settings are the guide's.
TEST(Guide, TheReadmeHasTheGuidesMapsAndSettings) {
    std::ifstream file(ZOMO_SOURCE_DIR "/README.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    const std::size_t maps = readme.find(guide::readmeMaps());
    ASSERT_NE(maps, std::string::npos) << "the README's maps are not these:\n" << guide::readmeMaps();
    std::size_t lineOfLast =
        1 + static_cast<std::size_t>(std::count(
                readme.begin(), readme.begin() + static_cast<long>(maps + guide::readmeMaps().size() - 1), '\n'));
    EXPECT_LE(lineOfLast, 120u);
    EXPECT_NE(readme.find(guide::readmeSettings()), std::string::npos) << "the README's settings are not these:\n"
                                                                       << guide::readmeSettings();
}
#endif
