// SPDX-License-Identifier: MIT
// A million random keys, headless, with the game checked whenever it waits
// for the next one: the cell table whole, the screen showing exactly its
// pieces, the selection on a piece of the table, and the move count equal to
// the slides seen.  The random player never quits, so it is one session.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "invariants.h"
#include "puzzle/board.h"
#include "support.h"

using namespace zomotest;
namespace keys = headless::keys;

namespace {

// A player's hands: mostly picks and slides in all three layouts, now and
// then a command, a course key, a key of no meaning, a held SHIFT, CAPS,
// KANA or CTRL.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}

    // The next key to strike, given where the game stands.
    headless::Key next(bool quitQuestion, bool winShown, bool panicShown) {
        if (winShown) return keys::Return;  // play again, never leave
        // TAB changes course from the quit dialog, and leaves the panic
        // screen; without a push the player would stay there long.
        if ((quitQuestion || panicShown) && below(3) == 0) return keys::Tab;
        headless::Key k = pick();
        // RETURN would end the game from the quit dialog; any character 13
        // does that.
        while (quitQuestion && k.character == 0x0D) k = pick();
        return k;
    }

    // A new key-state byte, or -1 to leave it as it is.
    int nextKeyState() {
        if (below(40) != 0) return -1;
        // clang-format off
        static const std::uint8_t states[] = {
            0, 0, 0, pc98::StateShift, pc98::StateCaps, pc98::StateKana, pc98::StateShift | pc98::StateKana,
            pc98::StateGrph, pc98::StateShift | pc98::StateGrph, pc98::StateCtrl, pc98::StateCtrl | pc98::StateKana,
            pc98::StateShift | pc98::StateCtrl,
        };
        // clang-format on
        return states[below(std::size(states))];
    }

    unsigned below(std::size_t n) {
        ++draws_;
        return static_cast<unsigned>(random_() % n);
    }

    // Goes on from where a player that had drawn this often would be.
    void skip(std::uint64_t draws) {
        random_.discard(draws);
        draws_ += draws;
    }
    std::uint64_t draws() const { return draws_; }

private:
    headless::Key pick() {
        unsigned r = below(100);
        if (r < 30) return direction();
        if (r < 70) return cellKey(static_cast<int>(below(3)), static_cast<int>(below(BoardCells)) + 1);
        if (r < 74) return keys::main("123456"[below(6)]);
        if (r < 76) return keys::function(static_cast<int>(below(10)) + 1);
        if (r < 78) return keys::main('n');
        if (r < 80) return keys::Space;
        if (r < 82) return keys::Tab;
        if (r < 85) return keys::Esc;
        if (r < 87) return keys::Return;
        if (r < 93) return keys::main("asdfgzxcvbqwert@[]:-^\\"[below(22)]);
        // Anything at all: any scan code with any character.
        return headless::Key {static_cast<std::uint8_t>(below(0x80)), static_cast<std::uint8_t>(below(256))};
    }

    headless::Key direction() {
        // clang-format off
        static const headless::Key all[] = {
            keys::Up, keys::Down, keys::Left, keys::Right, keys::main('a'), keys::main('F'), keys::main('d'),
            keys::main('r'), keys::main('V'), keys::kana(0x03, 0xB1), keys::kana(0x20, 0xBC),
            keys::kana(0x13, 0xBD), keys::kana(0x2C, 0xCB),
        };
        // clang-format on
        return all[below(std::size(all))];
    }

    std::mt19937_64 random_;
    std::uint64_t draws_ = 0;
};

struct Watch {
    RandomPlayer player {20261220};
    long keysLeft = 0;
    long keysTyped = 0;
    std::string fault;  // the first fault, with the key it followed
    CellTable lastTable {};
    bool tableKnown = false;
    int slides = 0;        // slides seen since the present game began
    int ctrlPresents = 0;  // how long CTRL is still held, in screen updates
    std::uint8_t keyState = 0;
    long wins = 0, courseChanges = 0, panics = 0;

    void startRun(long keys) {
        keysLeft = keys;
        tableKnown = false;
        slides = 0;
        ctrlPresents = 0;
        keyState = 0;
        queued.clear();
    }

    void check() {
        std::string f = cellTableFault(cellTable);
        if (f.empty()) f = selectionFault(cellTable, gameState.selection);
        if (f.empty()) f = screenFault(cellTable, gameState.selection);
        if (f.empty()) f = countFault();
        if (!f.empty() && fault.empty()) fault = "after key " + std::to_string(keysTyped) + ": " + f;
    }

    std::string countFault() {
        if (courseSelectionShown()) {
            slides = 0;
        } else if (tableKnown && std::memcmp(lastTable, cellTable, sizeof lastTable) != 0) {
            if (!oneSlideApart(lastTable, cellTable)) return "the table changed by more than one slide";
            ++slides;
        }
        std::memcpy(lastTable, cellTable, sizeof lastTable);
        tableKnown = true;
        if (gameState.moveCount != slides) {
            return "move count " + std::to_string(gameState.moveCount) + " after " + std::to_string(slides) + " slides";
        }
        return "";
    }

    bool onInputWait() {
        check();
        if (!fault.empty() || keysLeft == 0) return false;  // the script's stop ends the run
        if (!queued.empty()) {
            headless::Key k = queued.front();
            queued.pop_front();
            return type(k);
        }
        if (ctrlPresents == 0) {
            int state = player.nextKeyState();
            if (state >= 0 && state != keyState) {
                keyState = static_cast<std::uint8_t>(state);
                machine::keyboard().setKeyState(keyState);
                // CTRL is let go after a few clicks.
                if (keyState & pc98::StateCtrl) ctrlPresents = static_cast<int>(player.below(6)) + 1;
                return true;
            }
        }
        bool winShown = cellTable[18] == PieceDaughterBottomLeft;
        bool quitQuestion = quitQuestionShown();
        bool panicShown = panicScreenShown();
        headless::Key k = player.next(quitQuestion, winShown, panicShown);
        if (winShown) ++wins;
        if (quitQuestion && k.character == 0x09) ++courseChanges;
        if (panicShown) ++panics;
        if (courseSelectionShown() && k.character == 0x0D && player.below(8) == 0) {
            // Now and then the player knows the way: the course on show is
            // played to the win with the solver's moves, hands off SHIFT.
            keyState = 0;
            machine::keyboard().setKeyState(0);
            headless::Script moves;
            appendMoves(moves, solution(gameState.course), gameState.keyLayout);
            for (const headless::Script::Step& step : moves.steps()) queued.push_back(step.key);
        }
        return type(k);
    }

    bool type(headless::Key k) {
        machine::keyboard().press(k.scan, k.character);
        --keysLeft;
        ++keysTyped;
        return true;
    }

    std::deque<headless::Key> queued;  // a solution being played
    std::vector<solver::Move> solutions[CourseCount];

    const std::vector<solver::Move>& solution(int course) {
        if (solutions[course - 1].empty()) solutions[course - 1] = solver::solveCourse(course).moves;
        return solutions[course - 1];
    }

    void onPresent() {
        if (ctrlPresents > 0 && --ctrlPresents == 0) {
            keyState = static_cast<std::uint8_t>(keyState & ~pc98::StateCtrl);
            machine::keyboard().setKeyState(keyState);
        }
    }
};

}  // namespace

// A run keeps every tone and word it heard, so the million keys are typed
// in ten runs of the program, the player going on from one to the next.
// Each run is a test of its own, so that they run side by side: a run takes
// the player's random stream up where the run before it left it, at the draw
// counted here when the ten are played one after another.
constexpr int Runs = 10;
constexpr long KeysPerRun = 100000;
constexpr std::uint64_t DrawsBeforeRun[Runs] = {
    0, 315010, 622248, 924904, 1240733, 1558596, 1861535, 2173111, 2485701, 2799738,
};

class AMillionKeys : public testing::TestWithParam<int> {};

TEST_P(AMillionKeys, KeepTableScreenSelectionAndCountInStep) {
    int n = GetParam();
    Watch watch;
    watch.player.skip(DrawsBeforeRun[n]);
    watch.startRun(KeysPerRun);
    headless::Options options;
    options.onInputWait = [&watch] { return watch.onInputWait(); };
    options.onPresent = [&watch] { watch.onPresent(); };
    headless::Script script;
    script.stop();
    headless::Result run = headless::play({}, script, options);
    ASSERT_EQ(watch.fault, "");
    ASSERT_EQ(run.end, headless::Result::End::Stopped) << "after key " << watch.keysTyped;
    EXPECT_EQ(watch.keysLeft, 0);
    EXPECT_GT(watch.wins, 0);
    EXPECT_GT(watch.courseChanges, 0);
    EXPECT_GT(watch.panics, 0);
    if (n + 1 < Runs && watch.player.draws() != DrawsBeforeRun[n + 1]) {
        // Still a hundred thousand random keys, but no longer those of the
        // session played straight through: the table above wants updating.
        std::printf("run %d ended at draw %llu, not %llu\n", n + 1,
                    static_cast<unsigned long long>(watch.player.draws()),
                    static_cast<unsigned long long>(DrawsBeforeRun[n + 1]));
    }
    std::printf("%ld keys, %ld wins, %ld course changes, %ld keys on the panic screen, %.1f virtual hours\n",
                watch.keysTyped, watch.wins, watch.courseChanges, watch.panics, run.elapsedUs / 3.6e9);
}

INSTANTIATE_TEST_SUITE_P(RandomSession, AMillionKeys, testing::Range(0, Runs),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Run" + std::to_string(info.param + 1);
                         });

// The checks themselves find what they look for: a game just started, then
// one thing put wrong.
struct Corruption {
    const char* name;
    void (*spoil)();
    const char* fault;  // part of the message expected
};

// Its name in test listings and failures.
void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }

class InvariantChecks : public testing::TestWithParam<Corruption> {};

TEST_P(InvariantChecks, FindTheFault) {
    headless::Script script;
    script.key(keys::Return).stop();
    headless::play({}, script);
    ASSERT_EQ(cellTableFault(cellTable), "");
    ASSERT_EQ(selectionFault(cellTable, gameState.selection), "");
    ASSERT_EQ(screenFault(cellTable, gameState.selection), "");
    GetParam().spoil();
    std::string all = cellTableFault(cellTable) + selectionFault(cellTable, gameState.selection) +
                      screenFault(cellTable, gameState.selection);
    EXPECT_NE(all.find(GetParam().fault), std::string::npos) << all;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Corruptions, InvariantChecks,
    testing::Values(
        Corruption {"ThirdEmptyCell", [] { cellTable[17] = PieceEmpty; }, "3 empty cells"},
        Corruption {"HalfAFather", [] { cellTable[5] = PieceApprentice; }, "cell 5 holds 9, not code 2"},
        Corruption {"StrayPart", [] { cellTable[18] = PieceMotherBottom; }, "cell 18 holds code 4, which covers it for no piece"},
        Corruption {"PieceOutOfTheBox", [] { cellTable[4] = PieceHeadClerkLeft; }, "reaches out of the box"},
        Corruption {"SelectionOffItsPlace", [] { gameState.selection.row = 4; }, "placed at column 33, row 4"},
        Corruption {"SelectionOnAPart", [] { gameState.selection = Selection {6, 33, 8, ShapeSquare}; },
                    "no piece's anchor"},
        Corruption {"PieceNotOnScreen",
                    [] {
                        cellTable[18] = PieceApprentice;
                        cellTable[20] = PieceEmpty;
                    },
                    "piece on cell 18"},
        Corruption {"WrongFrameColour",
                    [] {
                        moveCursor(25, 4);
                        setAttribute(512);
                        setColour(Colour::White);
                        writeText("\x86\xAE");
                        setAttribute(15);
                    },
                    "frame at column 25, row 4 in colour 7"},
        Corruption {"LeftoverOnAnEmptyCell",
                    [] {
                        moveCursor(45, 22);
                        writeText("x");
                    },
                    "empty cell 19 not blank"}),
    [](const testing::TestParamInfo<Corruption>& info) { return std::string(info.param.name); });
// clang-format on
