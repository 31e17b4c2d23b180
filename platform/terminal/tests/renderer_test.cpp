// SPDX-License-Identifier: MIT
// The renderer against a real terminal emulator: its output fed to libvterm
// must show every cell as the console's memory says, frame after frame.
#include "renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "console_text.h"
#include "platform/pc98/text_console.h"
#include "platform/sjis_literal.h"
#include "vterm_screen.h"

namespace {

using term::ColourMode;
using term::Renderer;

// A console, a renderer and a terminal, kept in step by draw().
struct Rig {
    explicit Rig(ColourMode mode, int rows = 25, int columns = 80) : mode(mode), renderer(mode), screen(rows, columns) {
        // What the terminal held before the game: it must not show through.
        screen.feed("old output left on the terminal\r\n$ zomo");
        renderer.invalidate();
    }

    // Renders what changed and feeds it to the terminal; returns the bytes.
    std::string draw() {
        std::string out;
        std::vector<pc98::SecretRun> hidden = console.takeSecretRuns();
        renderer.render(console, hidden, screen.columns(), screen.rows(), out);
        screen.feed(out);
        return out;
    }

    void text(int column, int row, const char* sjis, int gameColour = 7, bool reverse = false) {
        writeTextAt(console, column, row, sjis, gameColour, reverse);
    }
    void write(const char* sjis) { console.writeConsole(sjis, std::strlen(sjis)); }

    ColourMode mode;
    pc98::TextConsole console;
    Renderer renderer;
    vtest::Screen screen;
};

// A screen with every kind of cell the game writes: colours, reverse video,
// full-width and half-width text, the NEC box glyphs, secret text.
void drawGameLikeScreen(Rig& rig) {
    rig.text(1, 1, "  ゲーム ゾモラキ  (ZOMO.EXE) 娘を出口まで動かしてください  ＥＳＣ＝終了"_sj, 3);
    static const char box[] = {'\x86', '\xae', '\x86', '\xa2', '\x86', '\xa2', '\x86', '\xb2', 0};
    static const char sides[] = {'\x86', '\xa4', ' ', ' ', ' ', ' ', '\x86', '\xa4', 0};
    static const char bottom[] = {'\x86', '\xb6', '\x86', '\xa2', '\x86', '\xa2', '\x86', '\xba', 0};
    rig.text(23, 3, box, 6);
    rig.text(23, 4, sides, 6);
    rig.text(23, 5, bottom, 6);
    rig.text(25, 4, "娘"_sj, 2, true);
    rig.text(33, 4, "父親"_sj, 4, true);
    rig.text(60, 3, "移動回数１２"_sj, 5);
    rig.text(60, 5, "ｲﾄﾞｰ ﾑｽﾒ"_sj, 1);
    rig.text(1, 25, " テンキーかＦキーの１から５で、チャレンジコースを選ぶことができます。"_sj, 7);
    rig.write("\x1b[10;5H\x1b[21m黄色\x1b[20m緑\x1b[m白\x1b[16m見えない\x1b[m");
    rig.text(80, 20, "X", 7, true);  // the last column, reversed
}

class RendererModes : public ::testing::TestWithParam<ColourMode> {};

TEST_P(RendererModes, FirstFrameShowsEveryCell) {
    Rig rig(GetParam());
    drawGameLikeScreen(rig);
    rig.draw();
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
    EXPECT_EQ(rig.screen.scrolledLines(), 0);
}

TEST_P(RendererModes, ChangesFrameAfterFrame) {
    Rig rig(GetParam());
    drawGameLikeScreen(rig);
    rig.draw();
    // A piece erased and drawn one cell on, a colour changed, a row cleared.
    rig.write("\x1b[4;25H    ");
    rig.text(27, 4, "娘"_sj, 2, true);
    rig.draw();
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
    rig.text(33, 4, "父親"_sj, 7, true);
    rig.write("\x1b[25;1H\x1b[0K");
    rig.draw();
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
    rig.console.clear();
    rig.draw();
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
    EXPECT_EQ(rig.screen.scrolledLines(), 0);
}

}  // namespace

namespace term {
// The mode's name in test listings and failures.
[[maybe_unused]] static void PrintTo(ColourMode mode, std::ostream* os) {
    switch (mode) {
    case ColourMode::TrueColour: *os << "TrueColour"; return;
    case ColourMode::Palette256: *os << "Palette256"; return;
    case ColourMode::Basic: *os << "Basic"; return;
    }
}
}  // namespace term

namespace {

INSTANTIATE_TEST_SUITE_P(Colours, RendererModes,
                         ::testing::Values(ColourMode::TrueColour, ColourMode::Palette256, ColourMode::Basic),
                         [](const ::testing::TestParamInfo<ColourMode>& info) {
                             switch (info.param) {
                             case ColourMode::TrueColour: return std::string("TrueColour");
                             case ColourMode::Palette256: return std::string("Palette256");
                             case ColourMode::Basic: return std::string("Basic");
                             }
                             return std::string();
                         });

// Overwriting part of a wide character: the model turns the other half into
// a blank; the terminal must end up the same, whatever it had drawn.
struct Overwrite {
    const char* name;
    const char* first;  // written at column 10
    int column;
    const char* second;
};

// Its name in test listings and failures.
void PrintTo(const Overwrite& c, std::ostream* os) { *os << c.name; }

class WideOverwrites : public ::testing::TestWithParam<Overwrite> {};

TEST_P(WideOverwrites, TerminalMatchesTheModel) {
    const Overwrite& o = GetParam();
    Rig rig(ColourMode::TrueColour);
    rig.text(10, 8, o.first, 6);
    rig.draw();
    rig.text(o.column, 8, o.second, 4, o.column % 2 == 0);
    std::string out = rig.draw();
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "") << ::testing::PrintToString(out);
}

const Overwrite overwrites[] = {
    {"RightHalfBySingle", "あいう", 11, "x"},
    {"LeftHalfBySingle", "あいう", 12, "x"},
    {"StraddlingTwoWide", "あいう", 11, "ん"},
    {"WideOverSingles", "abcd", 11, "ん"},
    {"SinglesOverWide", "あいう", 10, "xyz"},
    {"BoxGlyphOverWide", "あいう", 11, "\x86\xa2"},
    {"HalfWidthKanaOverWide", "あいう", 11, "ｱｲ"},
    {"WideAtTheRightEdge", "あいう", 79, "ん"},  // moves on to the next row
    {"SameCharacterOtherColour", "あいう", 12, "い"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WideOverwrites, ::testing::ValuesIn(overwrites),
                         [](const ::testing::TestParamInfo<Overwrite>& info) { return std::string(info.param.name); });

TEST(Renderer, SendsOnlyWhatChanged) {
    Rig rig(ColourMode::TrueColour);
    drawGameLikeScreen(rig);
    std::string full = rig.draw();
    EXPECT_EQ(rig.draw(), "");  // nothing new, nothing sent
    rig.text(60, 3, "移動回数１３"_sj, 5);
    std::string counter = rig.draw();
    EXPECT_FALSE(counter.empty());
    EXPECT_LT(counter.size(), 40u) << ::testing::PrintToString(counter);
    EXPECT_EQ(counter.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
    EXPECT_GT(full.size(), 10 * counter.size());
}

// Hidden words: written in black and erased at once, they still reach the
// terminal's output stream, and nothing of them stays visible.
TEST(Renderer, HiddenWordsReachTheStreamAndLeaveNothing) {
    Rig rig(ColourMode::TrueColour);
    drawGameLikeScreen(rig);
    rig.draw();
    rig.text(1, 2, "row two stays", 7);
    rig.draw();
    rig.write("\x1b[2;1H\x1b[16m ﾌﾟﾚｲ\r\x1b[m\x1b[K"_sj);
    rig.text(1, 2, "row two stays", 7);
    std::string out = rig.draw();
    EXPECT_NE(out.find("ﾌﾟﾚｲ"), std::string::npos) << ::testing::PrintToString(out);
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
    EXPECT_EQ(rig.screen.rowText(1).substr(0, 13), "row two stays");

    // Two words before one flush, both in the stream, in order.
    rig.write("\x1b[2;1H\x1b[16m0ｶｲ\r\x1b[m\x1b[K"_sj);
    rig.write("\x1b[2;1H\x1b[16mﾑｽﾒ\r\x1b[m\x1b[K"_sj);
    out = rig.draw();
    std::size_t first = out.find("0ｶｲ");
    std::size_t second = out.find("ﾑｽﾒ");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
}

// A terminal of exactly 24 rows (xterm's and GNOME Terminal's first size,
// a tmux pane of an 80 x 25 window): rows 1 and 3 to 25, nothing scrolled,
// and the hidden words of row 2 still in the stream, over row 3 and drawn
// over at once; changes frame after frame land one row higher.
TEST(Renderer, TwentyFourRowsShowAllButRowTwo) {
    for (ColourMode mode : {ColourMode::TrueColour, ColourMode::Basic}) {
        Rig rig(mode, 24, 80);
        drawGameLikeScreen(rig);
        rig.text(1, 25, "  ＰＬＡＹ"_sj, 7);
        rig.draw();
        EXPECT_FALSE(rig.renderer.showingSizeMessage());
        EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
        EXPECT_EQ(rig.screen.rowText(23).substr(0, 14), "  ＰＬＡＹ");
        EXPECT_EQ(rig.screen.scrolledLines(), 0);

        rig.write("\x1b[2;1H\x1b[16m ﾌﾟﾚｲ\r\x1b[m\x1b[K"_sj);
        rig.text(60, 3, "移動回数１３"_sj, 5);
        rig.text(1, 25, "  ＥＲＲＯＲ"_sj, 7);
        std::string out = rig.draw();
        EXPECT_NE(out.find("ﾌﾟﾚｲ"), std::string::npos) << ::testing::PrintToString(out);
        EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
        EXPECT_EQ(rig.screen.rowText(1).find("ﾌﾟﾚｲ"), std::string::npos);
        EXPECT_EQ(rig.screen.scrolledLines(), 0);

        // grown to 25 rows, everything in its own place again
        rig.screen.resize(25, 80);
        rig.draw();
        EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
    }
}

// A larger terminal: the screen at the top left, nothing of old output
// around it.
TEST(Renderer, LargerTerminalShowsNothingElse) {
    Rig rig(ColourMode::TrueColour, 40, 120);
    rig.screen.feed("\x1b[30;100Hjunk far away\x1b[1;90Hmore");
    drawGameLikeScreen(rig);
    rig.draw();
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
    EXPECT_TRUE(vtest::outsideIsBlank(rig.screen));
}

// A terminal too small: a message asking for 80 x 24 that fits in it; when
// it is large enough again, the whole screen is drawn afresh.
TEST(Renderer, SmallTerminalGetsAMessageUntilItGrows) {
    for (auto [rows, columns] :
         {std::pair {20, 60}, std::pair {25, 79}, std::pair {23, 80}, std::pair {5, 12}, std::pair {1, 1}}) {
        Rig rig(ColourMode::TrueColour, rows, columns);
        drawGameLikeScreen(rig);
        rig.draw();
        EXPECT_TRUE(rig.renderer.showingSizeMessage());
        std::string all;
        for (int r = 0; r < rows; ++r) all += rig.screen.rowText(r) + "\n";
        if (columns >= 20) {
            EXPECT_NE(all.find("80"), std::string::npos) << all;
            EXPECT_NE(all.find("24"), std::string::npos) << all;
        }
        EXPECT_EQ(rig.screen.scrolledLines(), 0) << rows << "x" << columns;

        // the game goes on meanwhile; nothing new to send for an unchanged size
        rig.text(60, 3, "移動回数１３"_sj, 5);
        EXPECT_EQ(rig.draw(), "");

        rig.screen.resize(25, 80);
        rig.draw();
        EXPECT_FALSE(rig.renderer.showingSizeMessage());
        EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
    }
}

// Screen memory that the console would never produce (a saved screen handed
// back with anything in it): still nothing outside the 80 x 25 screen, no
// scrolling, and a clean screen afterwards draws exactly.
TEST(Renderer, ArbitraryScreenMemoryStaysInsideTheScreen) {
    std::mt19937 random(2024);
    Rig rig(ColourMode::TrueColour, 30, 100);
    for (int round = 0; round < 200; ++round) {
        std::uint8_t raw[pc98::Columns * pc98::Rows * 4];
        for (int i = 0; i < pc98::Columns * pc98::Rows; ++i) {
            pc98::Cell cell;
            std::uint32_t r = random();
            switch (r % 6) {
            case 0: cell.code = static_cast<std::uint16_t>(r >> 8); break;  // anything at all
            case 1: cell.code = static_cast<std::uint16_t>(0x8140 + (r >> 8) % 0x6000); break;
            case 2: cell.code = static_cast<std::uint16_t>((r >> 8) % 0x20); break;  // control codes
            case 3: cell.code = static_cast<std::uint16_t>(0x86A2 + (r >> 8) % 0x20); break;
            default: cell.code = static_cast<std::uint16_t>(0x20 + (r >> 8) % 0xE0); break;
            }
            cell.attribute = static_cast<std::uint8_t>(random());
            cell.part = static_cast<pc98::CellPart>(random() % 3);
            std::memcpy(raw + i * 4, &cell, 4);
        }
        rig.console.restore(raw);
        rig.draw();
        ASSERT_EQ(rig.screen.scrolledLines(), 0) << "round " << round;
        ASSERT_TRUE(vtest::outsideIsBlank(rig.screen)) << "round " << round;
    }
    rig.console.clear();
    drawGameLikeScreen(rig);
    rig.draw();
    EXPECT_EQ(vtest::compare(rig.screen, rig.console, rig.mode), "");
}

TEST(Renderer, ColourModeFromTheEnvironment) {
    EXPECT_EQ(term::colourModeFor("linux", nullptr), ColourMode::Basic);
    EXPECT_EQ(term::colourModeFor("xterm-256color", "truecolor"), ColourMode::TrueColour);
    EXPECT_EQ(term::colourModeFor("xterm-kitty", "24bit"), ColourMode::TrueColour);
    EXPECT_EQ(term::colourModeFor("screen", nullptr), ColourMode::Palette256);
    EXPECT_EQ(term::colourModeFor(nullptr, nullptr), ColourMode::Palette256);
}

}  // namespace
