// SPDX-License-Identifier: MIT
// Fuller words (ZOMO_WORDS=full) on the headless machine: each case said in
// Japanese and English, after the game's own word for the same key (queued
// behind it, not cutting it off) or, where the key has no word of the
// game's, on their own; and the game's words, tones, moments and screen the
// same as without them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/readout.h"
#include "platform/speech/words.h"
#include "puzzle/slide_rules.h"
#include "solver/solver.h"
#include "support.h"
#include "tests/support/case_names.h"

using namespace zomotest;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

// Sets only what these tests vary. A driver is present by default here; the comparison of whole
// sessions below switches it off for half of its runs.
headless::Options speaking(words::Language language, bool fuller) {
    headless::Options options;
    options.speechPresent = true;
    options.language = words::languageCode(language);
    options.fullerWords = fuller;
    return options;
}

// What the driver was handed, one line each: "game ｲﾄﾞｰ" for a word of the
// game's, "after ..." for fuller words that follow it, "alone ..." for
// words that cut off what was being said.
std::vector<std::string> handed(const Result& run) {
    // Keeps the order of run.said, which the tests rely on to tell what follows what. The game's
    // words go through utf8() to be comparable with the literals here; the platform's words are
    // used as they stand.
    std::vector<std::string> lines;
    for (const headless::Said& s : run.said) {
        if (!s.platform) {
            lines.push_back("game " + utf8(s.text));
        } else {
            // The follows flag alone decides between the two prefixes: set, the words queue behind
            // the word before them; clear, they cut it off.
            lines.push_back((s.follows ? "after " : "alone ") + s.text);
        }
    }
    return lines;
}

// Takes the moves from the solver, so no key list has to be kept here. It has the signature of
// Case::keys and serves directly as the keys of the case "the win". Course 1 must be in play at
// its start when this is typed.
void winCourseOne(Script& s) { appendMoves(s, solver::solveCourse(1).moves, 0); }

// One situation, played once in each language. The keys function only appends to the script; the
// test adds the stop.
struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::function<void(Script&)> keys;
    // The last things handed over, in Japanese and in English.
    std::vector<std::string> japanese;
    // Only the end of what was handed over is compared, so a case may leave out earlier lines such
    // as the start word, but nothing may come after its last line.
    std::vector<std::string> english;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const Case cases[] = {
    {"a slide",
     {"1"},
     [](Script& s) {
         // The first key picks the apprentice and the second slides it. The word for the pick
         // comes before the two lines listed and is not compared.
         s.keys({keys::pad('2'), keys::Down});
     },
     {"game ｲﾄﾞｰ", "after ｺｿﾞｰ シタ"},
     {"game ｲﾄﾞｰ", "after apprentice down"}},
    {"a slide up refused at the edge",
     {"1"},
     [](Script& s) {
         // A refused slide up hands over two blanks of the game's before the fuller words; a
         // refused slide sideways, as in the next case, hands over one.
         s.keys({keys::HomeClr, keys::Up});
     },
     {"game  ", "game  ", "after ウエ ハ ハコ ノ ハシ"},
     {"game  ", "game  ", "after cannot slide up, edge of the box"}},
    {"a slide left refused at the edge",
     {"1"},
     [](Script& s) {
         // With a single blank here, the third line from the end is already ﾁﾁ, the word for the
         // piece picked by HOME CLR.
         s.keys({keys::HomeClr, keys::Left});
     },
     {"game ﾁﾁ", "game  ", "after ヒダリ ハ ハコ ノ ハシ"},
     {"game ﾁﾁ", "game  ", "after cannot slide left, edge of the box"}},
    {"a slide refused by the apprentice in the way",
     {"1"},
     [](Script& s) {
         s.keys({keys::pad('2'), keys::Up});
     },
     {"game  ", "game  ", "after ウエ ニ ｺｿﾞｰ ガ イル"},
     {"game  ", "game  ", "after cannot slide up, apprentice in the way"}},
    {"a slide refused by the daughter in the way",
     {"1"},
     [](Script& s) {
         // The picked piece is ﾁﾁ, yet the words name the daughter: it is the piece in the way
         // that is told, not the one that was to move.
         s.keys({keys::pad('7'), keys::Right});
     },
     {"game ﾁﾁ", "game  ", "after ミギ ニ ﾑｽﾒ ガ イル"},
     {"game ﾁﾁ", "game  ", "after cannot slide right, daughter in the way"}},
    {"a slide key with an empty cell picked",
     {"1"},
     [](Script& s) {
         // Picking an empty cell is allowed and has its own word, ｱｷ. Only the slide key after it
         // is refused, and for want of a piece, not because of an edge or a neighbour.
         s.keys({keys::pad('.'), keys::Right});
     },
     {"game ｱｷ", "game  ", "after ナニモ エランデ イナイ"},
     {"game ｱｷ", "game  ", "after nothing picked"}},
    {"the layouts in turn",
     {"1"},
     [](Script& s) { s.text("nnn"); },
     {"game ﾉｰﾄｲﾁ", "after ノートパソコン ヨー、ヒダリウエ ハ エフゴ", "game ﾉｰﾄﾆ",
      "after ノートパソコン ヨー、ヒダリウエ ハ エフロク", "game ﾃﾞｽｸﾄｯﾌﾟ", "after テンキー ノ デスクトップ ヨー"},
     {"game ﾉｰﾄｲﾁ", "after notebook layout, F5 at the top left", "game ﾉｰﾄﾆ",
      "after notebook layout, F6 at the top left", "game ﾃﾞｽｸﾄｯﾌﾟ", "after desktop layout, the numeric pad"}},
    {"the time shown by SHIFT and SPACE",
     {"1"},
     [](Script& s) { s.idle(65000).state(pc98::StateShift).key(keys::Space).state(0); },
     {"alone イップン 5ビョー ケーカ"},
     {"alone 1 minute 5 seconds played"}},
    {"course selection at the start",
     {},
     [](Script&) {},
     {"alone チャレンジ 1、1 カラ 5 デ コース ヲ エラビ、リターン デ プレイ、エスケープ デ シューリョー"},
     {"alone course 1, 1 to 5 choose the course, RETURN plays it, ESC quits"}},
    {"a course key", {}, [](Script& s) { s.text("3"); }, {"alone チャレンジ 3"}, {"alone course 3"}},
    {"a refused key in course selection",
     {},
     [](Script& s) { s.text("a"); },
     {"alone チャレンジ 1、1 カラ 5 デ コース ヲ エラビ、リターン デ プレイ、エスケープ デ シューリョー", "game  ",
      "game  "},
     {"alone course 1, 1 to 5 choose the course, RETURN plays it, ESC quits", "game  ", "game  "}},
    {"the quit dialog, and play going on",
     {"1"},
     [](Script& s) {
         // The game has no word for either key, so both sentences stand alone.
         s.keys({keys::Esc, keys::Space});
     },
     {"alone シューリョー シテモ ヨロシーデスカ。リターン デ シューリョー、タブ デ コースガエ、ホカノ キー デ ツヅケル",
      "alone ゾモラキ ケーゾク"},
     {"alone quit the game? RETURN quits, TAB changes the course, any other key plays on", "alone playing on"}},
    {"the quit dialog's course change",
     {"1"},
     [](Script& s) {
         // TAB leads back to course selection, which says its whole sentence again, with course 1
         // and not just the short "course 1" of a course key.
         s.keys({keys::Esc, keys::Tab});
     },
     {"alone シューリョー シテモ ヨロシーデスカ。リターン デ シューリョー、タブ デ コースガエ、ホカノ キー デ ツヅケル",
      "alone チャレンジ 1、1 カラ 5 デ コース ヲ エラビ、リターン デ プレイ、エスケープ デ シューリョー"},
     {"alone quit the game? RETURN quits, TAB changes the course, any other key plays on",
      "alone course 1, 1 to 5 choose the course, RETURN plays it, ESC quits"}},
    {"the win",
     {"1"},
     winCourseOne,
     {"game ｲﾄﾞｰ",
      "after ﾑｽﾒ シタ、オメデトー。チャレンジ 1 ヲ ヨンジューロッカイ デ クリア、2ビョー。リターン デ "
      "サイチョーセン、ホカノ キー デ シューリョー"},
     {"game ｲﾄﾞｰ",
      "after daughter down, congratulations. course 1 cleared in 46 moves, 2 seconds. RETURN plays "
      "again, any other key ends"}},
    {"the decoy page says nothing",
     {"1"},
     [](Script& s) {
         // TAB opens the decoy page, 'a' and RETURN are typed behind it, and the second TAB
         // returns to play. The word for the pick made before all this must still be the last
         // thing handed over.
         s.keys({keys::pad('2'), keys::Tab, keys::main('a'), keys::Return, keys::Tab});
     },
     {"game ﾌﾟﾚｲ", "game ｺｿﾞｰ"},
     {"game ﾌﾟﾚｲ", "game ｺｿﾞｰ"}},
};

class FullerWords : public testing::TestWithParam<Case> {};

// Each case runs twice from a fresh script. For the slide case the lines are at least ﾌﾟﾚｲ, ｺｿﾞｰ,
// ｲﾄﾞｰ and the fuller words; two are expected, so the last two are compared.
TEST_P(FullerWords, FollowTheGamesOwnWord) {
    const Case& c = GetParam();
    for (words::Language language : {words::Language::Japanese, words::Language::English}) {
        Script script;
        c.keys(script);
        script.stop();
        Result run = headless::play(c.arguments, script, speaking(language, true));
        ASSERT_EQ(run.end, Result::End::Stopped);
        std::vector<std::string> lines = handed(run);
        const std::vector<std::string>& expected = language == words::Language::Japanese ? c.japanese : c.english;
        // Must be an ASSERT: with fewer lines than expected, the subtraction below would step
        // before the beginning of the vector.
        ASSERT_GE(lines.size(), expected.size());
        EXPECT_EQ(std::vector(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FullerWords, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return gametest::caseName(info.param.what); });

// A session with every case in it, with fuller words and without: the
// game's words, its tones at their moments, its screen and its hidden words
// are the same; without them nothing of the platform's is said; with them,
// whatever follows comes right after a word of the game's.
TEST(FullerWordsLeaveTheGameAlone, TheSameGameWithAndWithout) {
    // The order matters. The three n's go once round the layouts, so the win is typed in the
    // layout the session began with, and ESC with TAB returns to course 1, the course the win's
    // moves were solved for.
    auto session = [](Script& s) {
        s.text("3a2").key(keys::Return);
        s.keys({keys::pad('2'), keys::Down, keys::HomeClr, keys::Up, keys::Left, keys::pad('.'), keys::Right});
        s.text("nnn").keys({keys::Esc, keys::Space, keys::Tab, keys::Tab, keys::Space});
        s.keys({keys::Esc, keys::Tab}).key(keys::Return);
        winCourseOne(s);
        s.stop();
    };
    for (words::Language language : {words::Language::Japanese, words::Language::English}) {
        // Without a driver the game's words go to the screen as hidden texts, so both ways of
        // handing them over are covered, in both languages.
        for (bool driver : {true, false}) {
            Script script;
            session(script);
            headless::Options plain = speaking(language, false);
            headless::Options full = speaking(language, true);
            plain.speechPresent = full.speechPresent = driver;
            Result without = headless::play({}, script, plain);
            std::vector<std::string> screen;
            // Screen and hidden texts are read from the machine, not from the Result, so they have
            // to be saved before the second run draws over them.
            for (int row = 1; row <= pc98::Rows; ++row) screen.push_back(rowText(row));
            std::vector<std::string> hidden = takeHiddenTexts();
            Result with = headless::play({}, script, full);
            ASSERT_EQ(with.end, Result::End::Stopped);
            // Waiting for the replay answer proves that the session got as far as the win; two
            // runs stuck at the same earlier point would otherwise compare equal.
            EXPECT_EQ(gameState.waitingFor, GameWait::ReplayAnswer);
            for (int row = 1; row <= pc98::Rows; ++row) EXPECT_EQ(rowText(row), screen[row - 1]) << row;
            EXPECT_EQ(takeHiddenTexts(), hidden);
            EXPECT_EQ(with.words, without.words);
            // Equal sizes are asserted first because the loop indexes both lists with the same i.
            ASSERT_EQ(with.tones.size(), without.tones.size());
            for (std::size_t i = 0; i < with.tones.size(); ++i) {
                // The moments are compared exactly, in microseconds, so fuller words may not delay
                // the game even slightly.
                ASSERT_EQ(with.tones[i].atUs, without.tones[i].atUs) << i;
                ASSERT_EQ(with.tones[i].counter, without.tones[i].counter) << i;
            }
            int follows = 0, alone = 0;
            for (std::size_t i = 0; i < without.said.size(); ++i) EXPECT_FALSE(without.said[i].platform) << i;
            for (std::size_t i = 0; i < with.said.size(); ++i) {
                if (!with.said[i].platform) continue;
                ASSERT_TRUE(driver) << "nothing is said without a driver";
                if (with.said[i].follows) {
                    ++follows;
                    // Guards said[i - 1] below: words that follow something cannot be the first
                    // thing said.
                    ASSERT_GT(i, 0u);
                    // The word directly before must be the game's own, so two fuller sentences may
                    // not queue behind one word.
                    EXPECT_FALSE(with.said[i - 1].platform) << with.said[i].text << " follows no word of the game";
                } else {
                    ++alone;
                }
            }
            if (driver) {
                // The win alone is 46 moves, each with words after it. The slide keys before it,
                // moved or refused, and the three layout changes have to bring the count above 50.
                EXPECT_GT(follows, 50);  // the slides of the win among them
                // The refused 'a' and the visit to the decoy page add nothing to this count.
                EXPECT_EQ(
                    alone,
                    7);  // course selection: its keys, 3, 2; twice the quit question; play going on; course 1 again
            }
        }
    }
}

}  // namespace
