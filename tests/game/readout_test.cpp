// SPDX-License-Identifier: MIT
// The words a player asks for, on the headless machine: the board read back
// into a box matches the cell table for every course, at its start and after
// each of the fewest moves that win it; the picked piece's ways are the
// slides the rules allow; the exploring cursor names each cell it crosses
// and never picks; the state tells the course, moves, time and layout; and
// none of it touches the screen, the keys or the game.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/readout.h"
#include "puzzle/selection.h"
#include "puzzle/slide_rules.h"
#include "solver/solver.h"
#include "support.h"
#include "tests/support/readout_words.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
using readout::Request;
namespace keys = headless::keys;

namespace {

using Table = std::array<PieceCode, BoardCells + 1>;

Table tableNow() {
    Table t {};
    for (int cell = 1; cell <= BoardCells; ++cell) t[cell] = cellTable[cell];
    return t;
}

// A request made when the game next waits for input, as a front end's key
// would make it.
void ask(Script& script, Request request) {
    script.act([request] { readout::ask(headless::machine(), request); });
}

headless::Options speaking(words::Language language, bool fuller = false) {
    headless::Options options;
    options.speechPresent = true;
    options.language = words::languageCode(language);
    options.fullerWords = fuller;
    return options;
}

// The platform's words of a run, in order.
std::vector<std::string> platformWords(const Result& run) {
    std::vector<std::string> out;
    for (const headless::Said& s : run.said) {
        if (s.platform) out.push_back(s.text);
    }
    return out;
}

const words::Language languages[] = {words::Language::Japanese, words::Language::English};

std::string nameOf(words::Language language) { return language == words::Language::Japanese ? "ja" : "en"; }

class EveryCourse : public testing::TestWithParam<std::tuple<int, words::Language>> {};

// The board asked for at the start and after every move of the fewest that
// win, and the picked piece after every pick: the words read back give the
// cell table's box, and the ways the slide rules allow.
TEST_P(EveryCourse, TheBoardAndThePickAgreeWithTheCellTable) {
    auto [course, language] = GetParam();
    solver::Solution solution = solver::solveCourse(course);
    ASSERT_TRUE(solution.found);
    std::vector<Table> tables;
    struct Pick {
        Table table;
        int anchor;
    };
    std::vector<Pick> picks;
    auto snapshot = [&] { tables.push_back(tableNow()); };
    auto askBoard = [&](Script& s) {
        s.act([&] {
            snapshot();
            readout::ask(headless::machine(), Request::Board);
        });
    };
    Script script;
    askBoard(script);
    int pieceAt = 0;
    for (const solver::Move& m : solution.moves) {
        if (m.anchor != pieceAt) {
            script.key(cellKey(0, m.anchor));
            script.act([&picks] {
                picks.push_back(Pick {tableNow(), gameState.selection.anchorCell});
                readout::ask(headless::machine(), Request::Picked);
            });
        }
        script.key(directionKey(m.direction));
        askBoard(script);
        pieceAt = m.anchor + anchorStep[m.direction];
    }
    script.stop();
    Result run = headless::play({std::to_string(course)}, script, speaking(language));
    ASSERT_EQ(run.end, Result::End::Stopped);
    ASSERT_EQ(gameState.waitingFor, GameWait::ReplayAnswer) << "the last move wins";

    std::vector<std::string> said = platformWords(run);
    ASSERT_EQ(said.size(), tables.size() + picks.size());
    std::size_t board = 0, pick = 0;
    for (const std::string& text : said) {
        if (text.starts_with(language == words::Language::Japanese ? "センタク" : "picked")) {
            const Pick& p = picks[pick++];
            gametest::HeardPicked heard = gametest::heardPicked(text, language);
            ASSERT_EQ(heard.fault, "") << text;
            Shape shape = shapeOf(p.table[p.anchor]);
            for (int d = 0; d < DirectionCount; ++d) {
                EXPECT_EQ(heard.ways[d], slideAllowed(p.table.data(), p.anchor, static_cast<Direction>(d), shape))
                    << text << " (way " << d << ")";
            }
            continue;
        }
        EXPECT_EQ(gametest::boardFault(text, language, tables[board++].data()), "") << text;
    }
    EXPECT_EQ(board, solution.moves.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Courses, EveryCourse,
                         testing::Combine(testing::Range(1, CourseCount + 1), testing::ValuesIn(languages)),
                         [](const testing::TestParamInfo<std::tuple<int, words::Language>>& info) {
                             return "Course" + std::to_string(std::get<0>(info.param)) + "_" +
                                    nameOf(std::get<1>(info.param));
                         });

// The board's words in full for course 1's start, as a listener hears them.
TEST(Readout, TheBoardOfCourseOneInBothLanguages) {
    struct Case {
        words::Language language;
        const char* text;
    } cases[] = {
        {words::Language::Japanese,
         "ﾑｽﾒ、1ギョー 2レツ、デグチ ノ 3ギョー ウエ。ﾁﾁ タテ、1ギョー 1レツ。ﾊﾊ タテ、1ギョー 4レツ。"
         "ｹﾞｼﾞｮ タテ、3ギョー 1レツ。ｺｿﾞｰ、3ギョー 2レツ、3ギョー 3レツ、4ギョー 2レツ、4ギョー 3レツ、"
         "5ギョー 1レツ、5ギョー 4レツ。ｹﾞﾅﾝ タテ、3ギョー 4レツ。ｱｷ、5ギョー 2レツ、5ギョー 3レツ"},
        {words::Language::English,
         "daughter, row 1 column 2, 3 rows above the exit. father tall, row 1 column 1. mother tall, row 1 "
         "column 4. maid tall, row 3 column 1. apprentice, row 3 column 2, row 3 column 3, row 4 column 2, row 4 "
         "column 3, row 5 column 1, row 5 column 4. manservant tall, row 3 column 4. empty, row 5 column 2, row 5 "
         "column 3"},
    };
    for (const Case& c : cases) {
        Script script;
        ask(script, Request::Board);
        script.stop();
        Result run = headless::play({"1"}, script, speaking(c.language));
        EXPECT_EQ(platformWords(run), std::vector<std::string> {c.text});
    }
}

// Where the daughter stands from the exit, in each place she can stand in:
// the board read back says it as her cells show it.
TEST(Readout, TheDaughtersPlaceFromTheExit) {
    for (words::Language language : languages) {
        for (int anchor : {1, 2, 3, 5, 7, 13, 14, 15}) {
            Table table {};
            for (int cell = 1; cell <= BoardCells; ++cell) table[cell] = PieceApprentice;
            for (int part : {0, 1, 4, 5})
                table[anchor + part] = static_cast<PieceCode>(PieceDaughterTopLeft + (part % 4) + (part / 4) * 2);
            int empties = 0;
            for (int cell = BoardCells; empties < 2; --cell) {
                if (table[cell] == PieceApprentice) {
                    table[cell] = PieceEmpty;
                    ++empties;
                }
            }
            ASSERT_EQ(cellTableFault(table.data()), "") << anchor;
            Script script;
            script
                .act([&] {
                    for (int cell = 1; cell <= BoardCells; ++cell) cellTable[cell] = table[cell];
                    readout::ask(headless::machine(), Request::Board);
                })
                .stop();
            Result run = headless::play({"1"}, script, speaking(language));
            std::vector<std::string> said = platformWords(run);
            ASSERT_EQ(said.size(), 1u);
            gametest::HeardBoard heard = gametest::heardBoard(said[0], language);
            ASSERT_EQ(heard.fault, "") << said[0];
            gametest::HeardBoard truth = gametest::boardOf(table.data());
            EXPECT_EQ(heard.anchor, truth.anchor) << said[0];
            EXPECT_EQ(heard.rowsAboveExit, truth.rowsAboveExit) << said[0];
            EXPECT_EQ(heard.columnsRightOfExit, truth.columnsRightOfExit) << said[0];
        }
    }
}

// The exploring cursor starts on the picked piece (the empty cell 18 at the
// start), stops at the edges, names each cell it comes to, says which is
// picked, and never picks: the selection, the screen and the keys stay.
TEST(Readout, TheCursorWalksTheBoxWithoutPicking) {
    struct Step {
        Request request;
        int cell;  // where the cursor then stands; 0: at the edge, it stays
    } walk[] = {
        {Request::CursorCell, 18}, {Request::CursorDown, 0},  {Request::CursorUp, 14},   {Request::CursorUp, 10},
        {Request::CursorUp, 6},    {Request::CursorUp, 2},    {Request::CursorUp, 0},    {Request::CursorLeft, 1},
        {Request::CursorLeft, 0},  {Request::CursorDown, 5},  {Request::CursorRight, 6}, {Request::CursorRight, 7},
        {Request::CursorRight, 8}, {Request::CursorRight, 0}, {Request::CursorDown, 12}, {Request::CursorDown, 16},
        {Request::CursorDown, 20}, {Request::CursorLeft, 19}, {Request::CursorCell, 19},
    };
    for (words::Language language : languages) {
        Script script;
        for (const Step& s : walk) ask(script, s.request);
        script.stop();
        Result run = headless::play({"1"}, script, speaking(language));
        ASSERT_EQ(run.end, Result::End::Stopped);
        std::vector<std::string> said = platformWords(run);
        ASSERT_EQ(said.size(), std::size(walk));
        EXPECT_EQ(gameState.selection.anchorCell, ExitCell) << "the cursor picks nothing";
        for (std::size_t i = 0; i < std::size(walk); ++i) {
            int cell = walk[i].cell;
            if (cell == 0) {
                EXPECT_EQ(said[i], words::edgeText(language)) << i;
                continue;
            }
            bool picked = cell == ExitCell;
            words::Place place {(cell - 1) / 4 + 1, (cell - 1) % 4 + 1};
            EXPECT_EQ(said[i], words::cellText(place, pieceName(cellTable[cell]), picked, language)) << i;
        }
    }
}

// With the maid picked (cells 9, 13): the cursor starts on her.
TEST(Readout, TheCursorStartsOnThePickedPiece) {
    Script script;
    script.key(keys::pad('1'));  // cell 13, the maid's lower half
    ask(script, Request::CursorCell);
    script.stop();
    Result run = headless::play({"1"}, script, speaking(words::Language::English));
    EXPECT_EQ(platformWords(run), std::vector<std::string> {"row 3 column 1, maid, picked"});
}

// The state: in course selection the course on show; in play the course,
// the moves, the time as SHIFT+SPACE shows it, and the layout.
TEST(Readout, TheStateInEveryPhase) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::function<void(Script&)> play;
        const char* japanese;
        const char* english;
    } cases[] = {
        {"course selection",
         {},
         [](Script& s) { s.text("3"); },
         "チャレンジ 3 ヲ ヒョージチュー、ﾃﾞｽｸﾄｯﾌﾟ",
         "course 3 on show, not started, desktop layout"},
        {"play's start",
         {"2"},
         [](Script&) {},
         "チャレンジ 2、ゼロカイ、0ビョー、ﾃﾞｽｸﾄｯﾌﾟ",
         "course 2, 0 moves, 0 seconds, desktop layout"},
        {"after moves and time, another layout",
         {"1"},
         [](Script& s) {
             s.keys({keys::pad('2'), keys::Down, keys::Up, keys::Down}).idle(65000).key(keys::main('n'));
             s.idle(10);  // a poll, so the clock is measured
         },
         "チャレンジ 1、サンカイ、イップン 5ビョー、ﾉｰﾄｲﾁ",
         "course 1, 3 moves, 1 minute 5 seconds, notebook one layout"},
        {"ten minutes",
         {"1"},
         [](Script& s) { s.idle(600000).idle(10); },
         "チャレンジ 1、ゼロカイ、ジュップン、ﾃﾞｽｸﾄｯﾌﾟ",
         "course 1, 0 moves, 10 minutes, desktop layout"},
    };
    for (const Case& c : cases) {
        for (words::Language language : languages) {
            Script script;
            c.play(script);
            ask(script, Request::State);
            script.stop();
            Result run = headless::play(c.arguments, script, speaking(language));
            ASSERT_EQ(run.end, Result::End::Stopped) << c.what;
            std::vector<std::string> said = platformWords(run);
            ASSERT_FALSE(said.empty()) << c.what;
            EXPECT_EQ(said.back(), language == words::Language::Japanese ? c.japanese : c.english) << c.what;
        }
    }
}

// Asking changes nothing: the same keys with every request between them give
// the same screen, the same tones at the same moments and the same words of
// the game; nothing goes into the key buffer, and nothing is said on the
// decoy page or without a speech driver.
TEST(Readout, AskingTouchesNeitherTheGameNorTheScreen) {
    const std::vector<headless::Key> keysPlayed = {keys::pad('2'), keys::Down, keys::pad('8'), keys::Up,
                                                   keys::Space,    keys::Tab,  keys::Tab};
    auto play = [&](bool asking, bool driver) {
        Script script;
        for (headless::Key k : keysPlayed) {
            script.key(k);
            if (asking) {
                for (const readout::RequestKey& r : readout::requestKeys) {
                    script.act([request = r.request] {
                        std::size_t keysBefore = machine::keyboard().count();
                        readout::ask(headless::machine(), request);
                        EXPECT_EQ(machine::keyboard().count(), keysBefore);
                    });
                }
            }
        }
        script.stop();
        headless::Options options = speaking(words::Language::English);
        options.speechPresent = driver;
        return headless::play({"1"}, script, options);
    };
    for (bool driver : {true, false}) {
        Result quiet = play(false, driver);
        std::vector<std::string> screen;
        for (int row = 1; row <= pc98::Rows; ++row) screen.push_back(rowText(row));
        std::vector<std::string> hidden = takeHiddenTexts();
        Result asked = play(true, driver);
        for (int row = 1; row <= pc98::Rows; ++row) EXPECT_EQ(rowText(row), screen[row - 1]) << row;
        EXPECT_EQ(takeHiddenTexts(), hidden);
        EXPECT_EQ(asked.words, quiet.words);
        ASSERT_EQ(asked.tones.size(), quiet.tones.size());
        for (std::size_t i = 0; i < quiet.tones.size(); ++i) {
            EXPECT_EQ(asked.tones[i].atUs, quiet.tones[i].atUs) << i;
            EXPECT_EQ(asked.tones[i].counter, quiet.tones[i].counter) << i;
        }
        std::size_t requests = std::size(readout::requestKeys);
        // Each key's requests answered, but for the decoy page's (after the
        // first TAB); none without a driver.
        EXPECT_EQ(platformWords(asked).size(), driver ? requests * (keysPlayed.size() - 1) : 0u);
    }
}

// The letters: one table, each letter one request, in either case; the
// letters browsers keep for themselves and the page's own (L, F) left out.
TEST(Readout, TheRequestKeys) {
    std::string letters;
    for (const readout::RequestKey& r : readout::requestKeys) {
        letters += r.letter;
        EXPECT_EQ(readout::requestOf(static_cast<char32_t>(r.letter)), r.request) << r.letter;
        EXPECT_EQ(readout::requestOf(static_cast<char32_t>(r.letter - 'A' + 'a')), r.request) << r.letter;
    }
    for (char kept : std::string("NWTQRIJCVLF")) {
        EXPECT_EQ(letters.find(kept), std::string::npos) << kept;
        EXPECT_FALSE(readout::requestOf(static_cast<char32_t>(kept)).has_value()) << kept;
    }
    EXPECT_FALSE(readout::requestOf(U'1').has_value());
}

}  // namespace
