// SPDX-License-Identifier: MIT
// The keyboard in play: what each key of each layout does, the N key's
// layout cycle, SHIFT and CTRL as the key-state byte reports them, and the
// game's own function-key definitions while it runs and after it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/game_state.h"
#include "support.h"

using namespace zomotest;
using headless::Key;
using headless::Result;
using headless::Script;
namespace keys = headless::keys;

namespace {

// Key-state bits that the case tables hand to the script. They are combined with |, so Kana |
// Shift stands for both held at once, as for the small kana.
constexpr std::uint8_t Shift = pc98::StateShift;
constexpr std::uint8_t Kana = pc98::StateKana;

// Course 1 at its start: the anchor and the spoken name of each cell.
constexpr int courseOneAnchor[21] = {0, 1, 2, 2, 4, 1, 2, 2, 4, 9, 10, 11, 12, 9, 14, 15, 12, 17, 18, 19, 20};
// clang-format off
const char* const courseOneName[21] = {
    "",
    "ﾁﾁ", "ﾑｽﾒ", "ﾑｽﾒ", "ﾊﾊ",
    "ﾁﾁ", "ﾑｽﾒ", "ﾑｽﾒ", "ﾊﾊ",
    "ｹﾞｼﾞｮ", "ｺｿﾞｰ", "ｺｿﾞｰ", "ｹﾞﾅﾝ",
    "ｹﾞｼﾞｮ", "ｺｿﾞｰ", "ｺｿﾞｰ", "ｹﾞﾅﾝ",
    "ｺｿﾞｰ", "ｱｷ", "ｱｷ", "ｺｿﾞｰ",
};
// clang-format on

const std::vector<std::string> layoutArguments[3] = {{"1"}, {"1", "/F5"}, {"1", "/F6"}};

// Refused and NamesNothing both speak a single blank and leave the selection at cell 18 with no
// move counted. What separates them is the alarm and the error text on row 25, which only Refused
// expects, so a new case has to pick the right one of the two.
enum class Outcome { Refused, Slides, PicksCell, NamesNothing };

// One row of a mapping table. How value is read depends on outcome, and for Refused and
// NamesNothing it is not read at all. The member order matters because the helpers below fill the
// struct by position; layout comes last with a default so that they can leave it out and
// inLayout() can set it afterwards.
struct KeyCase {
    const char* name;
    Key key;
    std::uint8_t state;  // the key-state byte while the key is typed
    Outcome outcome;
    int value;  // PicksCell: the cell; Slides: the Direction
    int layout = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The helpers take the key state last and default it to 0, so a table row mentions modifiers only
// where the key needs them.
KeyCase refused(const char* name, Key key, std::uint8_t state = 0) { return {name, key, state, Outcome::Refused, 0}; }
KeyCase nothing(const char* name, Key key, std::uint8_t state = 0) {
    return {name, key, state, Outcome::NamesNothing, 0};
}
// cell is the cell the key names, not the anchor of the piece there. For example Pad7 is listed
// with cell 5, and the test looks up anchor 1 for it.
KeyCase picks(const char* name, Key key, int cell, std::uint8_t state = 0) {
    return {name, key, state, Outcome::PicksCell, cell};
}
KeyCase slides(const char* name, Key key, Direction d, std::uint8_t state = 0) {
    return {name, key, state, Outcome::Slides, d};
}

// Takes the cases by value, stamps each with the layout and returns them. The number serves twice
// in the test: as the index into layoutArguments and as the value expected in gameState.keyLayout,
// so it has to be 0, 1 or 2.
std::vector<KeyCase> inLayout(int layout, std::vector<KeyCase> cases) {
    for (KeyCase& c : cases) c.layout = layout;
    return cases;
}

// Course 1 offers one slide for each direction once the right piece is
// picked: the picking keys, and where the piece's anchor ends up.
struct SlideSetUp {
    // These are cell numbers rather than keys, because the key that names a cell changes with the
    // layout; the test turns them into keys with cellKey().
    std::vector<int> cells;   // cells picked first
    std::vector<Key> before;  // then these slides, before the key under test
    int anchorAfter;
    int movesAfter;
};

// Cells are numbered four to a row, so right and left change the anchor by one and down adds four:
// 17 to 18, 20 to 19, 14 to 18. Cells 18 and 19 are the empty ones when the course starts, which
// is why the right, left and down slides all end in one of them.
SlideSetUp slideSetUp(Direction d) {
    switch (d) {
    case DirectionRight: return {{17}, {}, 18, 1};  // the apprentice into cell 18
    case DirectionLeft: return {{20}, {}, 19, 1};   // the apprentice into cell 19
    case DirectionDown: return {{14}, {}, 18, 1};   // the apprentice above cell 18
    // Covers DirectionUp. The piece is first slid down from 14 to 18 so that the cell above it is
    // free, and the key under test then takes it back to 14. That makes two moves, and the anchor
    // alone would look as if nothing had happened, so the move count is what proves both slides.
    default: return {{14}, {keys::Down}, 14, 2};    // down, then back up
    }
}

// Counts the notes that sound at the beeper counter for 750 Hz. Comparing counters rather than
// frequencies matches what the run recorded without any rounding back to Hz. A refused key is
// expected to give 40 such notes, and the other outcomes none.
int alarmNotes(const Result& run) {
    // Held in a local so that begin() and end() below belong to the same container.
    std::vector<headless::Note> notes = run.notes();
    return static_cast<int>(std::count_if(notes.begin(), notes.end(), [](const headless::Note& n) {
        return n.sounding && n.counter == pc98::beeperCounter(750);
    }));
}

// The words spoken after "ﾌﾟﾚｲ", the first word of play.
std::vector<std::string> wordsAfterStart(const Result& run) {
    // The start word is dropped only if it really comes first. Any other beginning stays in the
    // list and makes the caller's comparison fail instead of being hidden.
    std::vector<std::string> words = spokenWords(run);
    if (!words.empty() && words.front() == "ﾌﾟﾚｲ") words.erase(words.begin());
    return words;
}

// Carries no state of its own; the three tables below instantiate the same test, one for each
// layout.
class KeyMapping : public testing::TestWithParam<KeyCase> {};

}  // namespace

// Plays course 1 from the start for each case: any picks and slides the case needs, then the key
// under test, then a stop. The checks read the screen, the tune and speech record of the run, and
// the global gameState as the run left it, so nothing may start another run before them.
TEST_P(KeyMapping, KeyHasItsMeaningInTheLayout) {
    const KeyCase& c = GetParam();
    Script script;
    SlideSetUp setUp {};
    // Only a slide needs preparation. The set-up keys go into the script before the state byte is
    // changed, so they are typed without the modifiers of the case.
    if (c.outcome == Outcome::Slides) {
        setUp = slideSetUp(static_cast<Direction>(c.value));
        // The same cell has a different key in each layout: cell 17 is Pad0 in layout 0 but M in
        // layouts 1 and 2.
        for (int cell : setUp.cells) script.key(cellKey(c.layout, cell));
        for (Key k : setUp.before) script.key(k);
    }
    // The state byte is put back to 0 right after the key, so the modifier covers this one key and
    // nothing later in the script.
    script.state(c.state).key(c.key).state(0).stop();
    Result run = headless::play(layoutArguments[c.layout], script, withSpeechDriver());
    ASSERT_EQ(run.end, Result::End::Stopped);
    // Guards the rest of the test: if the argument did not select the layout, the key's result
    // would be judged against the wrong table.
    ASSERT_EQ(gameState.keyLayout, c.layout);

    switch (c.outcome) {
    case Outcome::Refused:
        EXPECT_EQ(rowBytes(25), " ＥＲＲＯＲ"_sj);
        // Column 2, because the text starts with a blank in column 1.
        EXPECT_EQ(colourAt(2, 25), 2) << "the error text is red";
        EXPECT_EQ(alarmNotes(run), 40);
        EXPECT_EQ(wordsAfterStart(run), std::vector<std::string> {" "});
        // 18 is the anchor the game starts with, so this says that the key changed nothing.
        EXPECT_EQ(gameState.selection.anchorCell, 18);
        EXPECT_EQ(gameState.moveCount, 0);
        break;
    // The braces are needed: words is initialised inside this case, and C++ does not allow the
    // jump to a later label to pass over that initialisation.
    case Outcome::Slides: {
        EXPECT_EQ(gameState.selection.anchorCell, setUp.anchorAfter);
        // The anchor is not enough by itself. After a right or down slide it is 18, the same as at
        // the start of the game, so the count shows that a slide took place.
        EXPECT_EQ(gameState.moveCount, setUp.movesAfter);
        EXPECT_EQ(alarmNotes(run), 0);
        std::vector<std::string> words = wordsAfterStart(run);
        // Stops the test before back() is called on an empty vector.
        ASSERT_FALSE(words.empty());
        // Only the last word is compared, since the words before it come from the set-up picks and
        // differ with the direction.
        EXPECT_EQ(words.back(), "ｲﾄﾞｰ");
        break;
    }
    case Outcome::PicksCell:
        // Picking any cell of a piece selects its anchor: cell 16 gives 12, and cell 13 gives 9.
        // The table describes the start of the course, which holds here because no slide comes
        // before the pick.
        EXPECT_EQ(gameState.selection.anchorCell, courseOneAnchor[c.value]);
        // For cell 18 this is the check that tells a pick from no effect, as the anchor is 18
        // either way.
        EXPECT_EQ(wordsAfterStart(run), std::vector<std::string> {courseOneName[c.value]});
        EXPECT_EQ(rowBytes(25), "");
        EXPECT_EQ(alarmNotes(run), 0);
        EXPECT_EQ(gameState.moveCount, 0);
        break;
    case Outcome::NamesNothing:
        // The blank is spoken here as well as for a refused key, so the empty row and the silent
        // alarm below make the difference.
        EXPECT_EQ(wordsAfterStart(run), std::vector<std::string> {" "});
        EXPECT_EQ(rowBytes(25), "") << "the row is cleared for the key and nothing is written";
        EXPECT_EQ(alarmNotes(run), 0);
        EXPECT_EQ(gameState.selection.anchorCell, 18);
        EXPECT_EQ(gameState.moveCount, 0);
        break;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Desktop, KeyMapping, testing::ValuesIn(inLayout(0, {
    refused("F1", keys::function(1)),
    refused("F5", keys::function(5)),
    refused("F10", keys::function(10)),
    refused("ShiftF1", keys::function(1), Shift),
    picks("HomeClr", keys::HomeClr, 1),
    picks("Help", keys::Help, 2),
    picks("PadMinus", keys::pad('-'), 3),
    picks("PadSlash", keys::pad('/'), 4),
    picks("Pad7", keys::pad('7'), 5),
    picks("Main7", keys::main('7'), 5),
    picks("PadStar", keys::pad('*'), 8),
    picks("MainStar", keys::main('*'), 8),
    picks("Pad5", keys::pad('5'), 10),
    picks("Main6", keys::main('6'), 11),
    picks("PadPlus", keys::pad('+'), 12),
    picks("Main1", keys::main('1'), 13),
    picks("PadEquals", keys::pad('='), 16),
    picks("MainEquals", keys::main('='), 16),
    picks("Pad0", keys::pad('0'), 17),
    picks("PadComma", keys::pad(','), 18),
    picks("MainComma", keys::main(','), 18),
    picks("PadFullStop", keys::pad('.'), 19),
    picks("Return", keys::Return, 20),
    nothing("U", keys::main('u')),
    nothing("S", keys::main('S')),
    nothing("RollUp", keys::RollUp),
    nothing("Vf1", Key {pc98::scan::Vf1, 0}),
    nothing("ShiftHomeClr", keys::HomeClr, Shift),
    slides("ArrowRight", keys::Right, DirectionRight),
    slides("ArrowLeft", keys::Left, DirectionLeft),
    slides("ArrowUp", keys::Up, DirectionUp),
    slides("ArrowDown", keys::Down, DirectionDown),
    slides("LetterA", keys::main('A'), DirectionRight),
    slides("LetterSmallA", keys::main('a'), DirectionRight),
    slides("LetterF", keys::main('F'), DirectionRight),
    slides("LetterSmallF", keys::main('f'), DirectionRight),
    slides("LetterD", keys::main('D'), DirectionLeft),
    slides("LetterSmallD", keys::main('d'), DirectionLeft),
    slides("LetterR", keys::main('R'), DirectionUp),
    slides("LetterSmallV", keys::main('v'), DirectionDown),
    slides("KanaA", keys::kana(0x03, 0xB1), DirectionRight, Kana),
    slides("KanaHa", keys::kana(0x20, 0xCA), DirectionRight, Kana),
    slides("KanaShi", keys::kana(0x1F, 0xBC), DirectionLeft, Kana),
    slides("KanaSmallTsu", keys::kana(0x29, 0xAF), DirectionLeft, Kana | Shift),
    slides("KanaSu", keys::kana(0x13, 0xBD), DirectionUp, Kana),
    slides("KanaHi", keys::kana(0x2C, 0xCB), DirectionDown, Kana),
})), [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(NotebookF5, KeyMapping, testing::ValuesIn(inLayout(1, {
    picks("F5", keys::function(5), 1),
    picks("F6", keys::function(6), 2),
    picks("F7", keys::function(7), 3),
    picks("F8", keys::function(8), 4),  // # becomes / and is not looked up again
    nothing("F1", keys::function(1)),
    nothing("F2", keys::function(2)),
    nothing("F3", keys::function(3)),
    nothing("F4", keys::function(4)),
    nothing("F9", keys::function(9)),
    nothing("F10", keys::function(10)),
    nothing("ShiftF1", keys::function(1), Shift),
    picks("ShiftF10TypesZero", keys::function(10), 8, Shift),
    nothing("Main1", keys::main('1')),
    nothing("Main2", keys::main('2')),
    nothing("Main3", keys::main('3')),
    nothing("Main4", keys::main('4')),
    nothing("Main5", keys::main('5')),
    nothing("ShiftMain1", keys::main('!'), Shift),
    nothing("ShiftMain2", keys::main('"'), Shift),
    nothing("ShiftMain3", keys::main('#'), Shift),
    nothing("ShiftMain4", keys::main('$'), Shift),
    nothing("ShiftMain5", keys::main('%'), Shift),
    nothing("KanaMain1", keys::kana(0x01, 0xC7), Kana),
    nothing("KanaMain5", keys::kana(0x05, 0xB4), Kana),
    nothing("Main6", keys::main('6')),
    nothing("Minus", keys::main('-')),
    nothing("Equals", keys::main('='), Shift),
    nothing("Star", keys::main('*'), Shift),
    nothing("S", keys::main('s')),
    picks("Main7", keys::main('7'), 5),
    picks("Apostrophe", keys::main('\''), 5, Shift),
    picks("KanaYa", keys::kana(0x07, 0xD4), 5, Kana),
    picks("KanaSmallYa", keys::kana(0x07, 0xAC), 5, Kana | Shift),
    picks("Main8", keys::main('8'), 6),
    picks("OpenParenthesis", keys::main('('), 6, Shift),
    picks("Main9", keys::main('9'), 7),
    picks("CloseParenthesis", keys::main(')'), 7, Shift),
    picks("Main0", keys::main('0'), 8),
    picks("KanaWa", keys::kana(0x0A, 0xDC), 8, Kana),
    picks("KanaWo", keys::kana(0x0A, 0xA6), 8, Kana | Shift),
    picks("U", keys::main('u'), 9),
    picks("CapitalU", keys::main('U'), 9),
    picks("KanaNa", keys::kana(0x16, 0xC5), 9, Kana),
    picks("I", keys::main('i'), 10),
    picks("O", keys::main('o'), 11),
    picks("P", keys::main('p'), 12),
    picks("J", keys::main('j'), 13),
    picks("K", keys::main('k'), 14),
    picks("L", keys::main('l'), 15),
    picks("Semicolon", keys::main(';'), 16),
    picks("Plus", keys::main('+'), 16, Shift),
    picks("M", keys::main('m'), 17),
    picks("Comma", keys::main(','), 18),
    picks("LessThan", keys::main('<'), 18, Shift),
    picks("FullStop", keys::main('.'), 19),
    picks("GreaterThan", keys::main('>'), 19, Shift),
    picks("Slash", keys::main('/'), 20),
    picks("QuestionMark", keys::main('?'), 20, Shift),
    picks("KanaMe", keys::kana(0x32, 0xD2), 20, Kana),
    picks("KanaMiddleDot", keys::kana(0x32, 0xA5), 20, Kana | Shift),
    refused("Return", keys::Return),
    refused("HomeClr", keys::HomeClr),
    refused("Help", keys::Help),
    refused("PadMinus", keys::pad('-')),
    refused("Pad7", keys::pad('7')),
    refused("Pad0", keys::pad('0')),
    refused("PadFullStop", keys::pad('.')),
    slides("ArrowRight", keys::Right, DirectionRight),
    slides("LetterA", keys::main('A'), DirectionRight),
    slides("LetterSmallA", keys::main('a'), DirectionRight),
    slides("LetterF", keys::main('F'), DirectionRight),
    slides("LetterSmallF", keys::main('f'), DirectionRight),
    slides("LetterD", keys::main('d'), DirectionLeft),
    slides("LetterR", keys::main('r'), DirectionUp),
    slides("LetterV", keys::main('v'), DirectionDown),
    slides("KanaAOnMain3", keys::kana(0x03, 0xB1), DirectionRight, Kana),
})), [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(NotebookF6, KeyMapping, testing::ValuesIn(inLayout(2, {
    nothing("F5", keys::function(5)),
    picks("F6", keys::function(6), 1),
    picks("F7", keys::function(7), 2),
    picks("F8", keys::function(8), 3),
    picks("F9", keys::function(9), 4),
    nothing("F10", keys::function(10)),
    nothing("F1", keys::function(1)),
    nothing("Main5", keys::main('5')),
    nothing("ShiftMain1", keys::main('!'), Shift),
    nothing("Main6", keys::main('6')),
    nothing("S", keys::main('s')),
    picks("Main7", keys::main('7'), 5),
    picks("Main0", keys::main('0'), 8),
    picks("M", keys::main('m'), 17),
    picks("Slash", keys::main('/'), 20),
    refused("Return", keys::Return),
    refused("HomeClr", keys::HomeClr),
    refused("Pad7", keys::pad('7')),
    slides("LetterA", keys::main('a'), DirectionRight),
    slides("LetterSmallF", keys::main('f'), DirectionRight),
    slides("KanaAOnMain3", keys::kana(0x03, 0xB1), DirectionRight, Kana),
    slides("ArrowLeft", keys::Left, DirectionLeft),
})), [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });
// clang-format on

// ---- the N key -------------------------------------------------------------

namespace {

// The parameter is the N key itself, in each form in which the keyboard can deliver it.
class LayoutCycle : public testing::TestWithParam<Key> {};

}  // namespace

// The game starts in layout 0, so three presses give 1, 2 and 0 again. Each step is checked by its
// note on row 25, its tune and its spoken word.
TEST_P(LayoutCycle, ThreePressesGoRoundTheLayouts) {
    const Key n = GetParam();
    // Each change of row 25 or of the layout, as the player would see it.
    std::vector<std::pair<int, std::string>> seen;
    headless::Options options = withSpeechDriver();
    // Called during play, so it can catch notes that are overwritten before the run ends. Repeated
    // pictures are dropped, and only a change of layout or text adds an entry.
    options.onPresent = [&seen] {
        std::pair<int, std::string> now {gameState.keyLayout, rowBytes(25)};
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    };
    // 0xD0 is the kana form of the key, so the state byte has to report KANA for it, as the kana
    // cases of the mapping tables do.
    std::uint8_t state = n.character == 0xD0 ? Kana : 0;
    Script script;
    script.state(state).keys({n, n, n}).state(0).stop();
    Result run = headless::play({"1"}, script, options);
    ASSERT_EQ(run.end, Result::End::Stopped);

    // Named first: clang 14 crashes when this text stands in the list itself.
    const std::string f5Note = "  １０個のファンクションキーを持つ、ノートパソコン用  (左上角＝Ｆ５)"_sj;
    const std::vector<std::pair<int, std::string>> notes {
        {1, f5Note},
        {2, "  １２個のファンクションキーを持つ、ノートパソコン用  (左上角＝Ｆ６)"_sj},
        {0, "  ２０キーを持つデスクトップパソコン用"_sj},  // the note's trailing blanks are trimmed
    };
    // Has to come before the line below, where end() - 3 would be invalid on a shorter vector.
    ASSERT_GE(seen.size(), 3u);
    // Only the last three entries count, since pictures shown before the first press may have
    // added others. The parentheses matter: with braces this would build a vector of two
    // iterators.
    EXPECT_EQ(std::vector(seen.end() - 3, seen.end()), notes);
    EXPECT_EQ(gameState.keyLayout, LayoutDesktop);

    // Expected twice below: once when the course is drawn, and once for the return to the desktop
    // layout.
    const std::string click = expectedTune({{6000, 10}});
    EXPECT_EQ(tunesHeard(run), (std::vector<std::string> {
                                   click,  // the course drawn
                                   expectedTune({{2300, 100}}),
                                   expectedTune({{2300, 70}, {2600, 70}}),
                                   click,
                               }));
    EXPECT_EQ(spokenWords(run), (std::vector<std::string> {"ﾌﾟﾚｲ", "ﾉｰﾄｲﾁ", "ﾉｰﾄﾆ", "ﾃﾞｽｸﾄｯﾌﾟ"}));
    // Board, selection and count untouched.
    EXPECT_EQ(gameState.selection.anchorCell, 18);
    EXPECT_EQ(gameState.moveCount, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, LayoutCycle,
                         testing::Values(keys::main('n'), keys::main('N'), keys::kana(0x2E, 0xD0)),
                         [](const testing::TestParamInfo<Key>& info) {
                             // GoogleTest needs distinct names of letters, digits and underscores,
                             // so the characters are spelled out. The default branch names the
                             // kana form, the only other value in the list.
                             switch (info.param.character) {
                             case 'n': return std::string("SmallN");
                             case 'N': return std::string("CapitalN");
                             default: return std::string("KanaMi");
                             }
                         });
// clang-format on

// ---- SHIFT, CTRL and lost bytes ----------------------------------------------

namespace {

// shift is what the game should make of the whole byte, not whether bit 1 is set in it. States 3
// and 9 count as SHIFT, but 11, which joins their bits, does not, so a plain test of one bit would
// fail these cases.
struct ModifierCase {
    std::uint8_t state;
    bool shift;
};

// The cast prints a number; streamed directly, a std::uint8_t would come out as a character.
void PrintTo(const ModifierCase& c, std::ostream* os) { *os << "key state " << int(c.state); }

class ShiftWithSpace : public testing::TestWithParam<ModifierCase> {};

}  // namespace

// SPACE with SHIFT shows the elapsed time on row 25; otherwise the move count
// is spoken.  Only SHIFT with the locks, or with GRPH alone, counts as SHIFT.
TEST_P(ShiftWithSpace, KeyStateDecidesBetweenTimeAndCount) {
    const ModifierCase& c = GetParam();
    Script script;
    // The state holds only while SPACE is typed and is cleared before the stop.
    script.state(c.state).key(keys::Space).state(0).stop();
    Result run = headless::play({"1"}, script, withSpeechDriver());
    ASSERT_EQ(run.end, Result::End::Stopped);
    if (c.shift) {
        // The script waits nowhere, so the clock still stands at zero minutes and zero seconds.
        EXPECT_EQ(rowBytes(25), "  ０分０秒経過"_sj);
        // With SHIFT the time is written but not spoken, so no word may follow the start word.
        EXPECT_EQ(wordsAfterStart(run), std::vector<std::string> {});
    } else {
        EXPECT_EQ(rowBytes(25), "");
        EXPECT_EQ(wordsAfterStart(run), std::vector<std::string> {"0ｶｲ"});
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(States, ShiftWithSpace, testing::Values(
    ModifierCase {1, true}, ModifierCase {3, true}, ModifierCase {5, true}, ModifierCase {7, true},
    ModifierCase {9, true},
    ModifierCase {0, false}, ModifierCase {2, false}, ModifierCase {4, false}, ModifierCase {8, false},
    ModifierCase {11, false}, ModifierCase {13, false}, ModifierCase {15, false}, ModifierCase {17, false},
    ModifierCase {24, false}),
    [](const testing::TestParamInfo<ModifierCase>& info) { return "State" + std::to_string(info.param.state); });
// clang-format on

TEST(KeyRead, ByteFFIsLostAsIfNoKeyWasPressed) {
    // The list of words is compared as a whole, so a single extra word caused by the first key
    // would fail the test.
    Script script;
    script.key(Key {0x35, 0xFF}).key(keys::pad('5')).stop();
    Result run = headless::play({"1"}, script, withSpeechDriver());
    ASSERT_EQ(run.end, Result::End::Stopped);
    // Neither a blank (a key naming nothing) nor the alarm: the next key is
    // the first one the game sees.
    EXPECT_EQ(wordsAfterStart(run), std::vector<std::string> {"ｺｿﾞｰ"});
    EXPECT_EQ(alarmNotes(run), 0);
    EXPECT_EQ(gameState.selection.anchorCell, 10);
}

// ---- function keys -------------------------------------------------------------

namespace {

// What one key types on the machine as it stands.
std::string typed(std::uint8_t scan, bool shift) {
    // This is the machine as the last run left it, so the result depends on that run: the game's
    // definitions if it was stopped during play, the restored ones if the game exited.
    pc98::Keyboard& keyboard = machine::keyboard();
    // Drops keys still waiting, which would otherwise be read as part of this key's text.
    keyboard.flush();
    // Set before the press, because SHIFT can select another definition: F10 types % without it
    // and 0 with it.
    keyboard.setKeyState(shift ? Shift : 0);
    keyboard.press(scan, 0);
    std::string out;
    while (!keyboard.empty()) out += static_cast<char>(keyboard.take());
    // Cleared so that SHIFT does not stay held for whatever uses the keyboard next.
    keyboard.setKeyState(0);
    return out;
}

// The scan codes of the function-key service's 41 keys (with SHIFT and
// without).
std::vector<std::uint8_t> serviceScanCodes() {
    std::vector<std::uint8_t> out;
    // This range includes its last key, Help, while the two below stop before first + 5 and first
    // + 10. The loops count in int and cast on storing.
    for (int s = pc98::scan::RollUp; s <= pc98::scan::Help; ++s) out.push_back(static_cast<std::uint8_t>(s));
    for (int s = pc98::scan::Vf1; s < pc98::scan::Vf1 + 5; ++s) out.push_back(static_cast<std::uint8_t>(s));
    for (int s = pc98::scan::F1; s < pc98::scan::F1 + 10; ++s) out.push_back(static_cast<std::uint8_t>(s));
    return out;
}

}  // namespace

// The script stops without quitting, so the game has had no chance to put the old definitions back
// and typed() sees its own.
TEST(FunctionKeys, WhileTheGameRunsEachKeyTypesTheGamesCharacter) {
    Result run = headless::play({"1"}, Script().stop());
    ASSERT_EQ(run.end, Result::End::Stopped);
    struct Case {
        const char* key;
        std::uint8_t scan;
        bool shift;
        std::string types;
    };
    // Different keys may share a character: ROLL UP and DEL both type 04, and VF1 and SHIFT VF5
    // both type CD. The byte alone therefore does not identify the key.
    const Case cases[] = {
        {"F1", pc98::scan::F1, false, "1"},
        {"F5", pc98::scan::F1 + 4, false, "5"},
        {"F6", pc98::scan::F1 + 5, false, "!"},
        {"F8", pc98::scan::F1 + 7, false, "#"},
        {"F10", pc98::scan::F1 + 9, false, "%"},
        {"SHIFT F1", pc98::scan::F1, true, "1"},
        {"SHIFT F10", pc98::scan::F1 + 9, true, "0"},
        {"up", pc98::scan::Up, false, "\x0B"},
        {"left", pc98::scan::Left, false, "\x07"},
        {"right", pc98::scan::Right, false, "\x0C"},
        {"down", pc98::scan::Down, false, "\x0A"},
        {"HOME/CLR", pc98::scan::HomeClr, false, "\x1A"},
        {"HELP", pc98::scan::Help, false, "\x1F"},
        {"SHIFT HOME/CLR", pc98::scan::HomeClr, true, "\x1E"},
        {"ROLL UP", pc98::scan::RollUp, false, "\x04"},
        {"DEL", pc98::scan::Del, false, "\x04"},
        {"VF1", pc98::scan::Vf1, false, "\xCD"},
        {"VF5", pc98::scan::Vf1 + 4, false, "\x1B"},
        {"SHIFT VF5", pc98::scan::Vf1 + 4, true, "\xCD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typed(c.scan, c.shift), c.types) << c.key;
    }
    // Every one of the 41 keys types exactly one character; the user's
    // longer definitions (F1's ESC S among them) do not reach the game.
    std::set<int> keyNumbers;
    for (std::uint8_t scan : serviceScanCodes()) {
        for (bool shift : {false, true}) {
            // A set, because some keys have the same number with and without SHIFT. Two calls for
            // each scan code make an even total, so 41 distinct numbers can only come out if at
            // least one repeats.
            keyNumbers.insert(pc98::Keyboard::functionKeyNumber(scan, shift));
            EXPECT_EQ(typed(scan, shift).size(), 1u) << "scan " << int(scan) << (shift ? " with SHIFT" : "");
        }
    }
    EXPECT_EQ(keyNumbers.size(), 41u);
}

// VF5 types 1B, the ESC character, while the game runs. The script has no stop() because RETURN in
// the dialog ends the program by itself.
TEST(FunctionKeys, Vf5OpensTheQuitDialogLikeEsc) {
    Result run = headless::play({"1"}, Script().key(keys::Vf5).key(keys::Return));
    EXPECT_EQ(run.end, Result::End::Exited);
    EXPECT_EQ(run.exitCode, 1);
}

TEST(FunctionKeys, F1ToF5ChooseTheCourseInCourseSelection) {
    for (int n = 1; n <= 5; ++n) {
        // No course number is given, so the game opens with the course selection. There F1 to F5
        // type the digits 1 to 5, and RETURN confirms the choice.
        Result run = headless::play({}, Script().key(keys::function(n)).key(keys::Return).stop());
        ASSERT_EQ(run.end, Result::End::Stopped);
        EXPECT_EQ(gameState.course, n) << "F" << n;
    }
}

// Quits through the dialog instead of stopping the script, so that the game's shut-down runs, then
// compares all definitions byte for byte. Key numbers start at 1.
TEST(FunctionKeys, ShutDownGivesEveryKeyItsDefinitionFromBeforeTheGame) {
    // A newly constructed keyboard serves as the reference, so it must not be touched by the run.
    const pc98::Keyboard before;  // what the machine holds when the game starts
    Result run = headless::play({"1"}, Script().key(keys::Esc).key(keys::Return));
    ASSERT_EQ(run.end, Result::End::Exited);
    for (int key = 1; key <= pc98::FunctionKeys; ++key) {
        std::uint8_t expected[pc98::DefinitionBytes];
        std::uint8_t now[pc98::DefinitionBytes];
        before.getDefinition(key, expected);
        machine::keyboard().getDefinition(key, now);
        // The whole buffer is compared, including whatever follows the text of a short definition.
        EXPECT_TRUE(std::equal(expected, expected + pc98::DefinitionBytes, now)) << "key number " << key;
    }
    // Two characters, ESC and S: the hex escape ends before S, which is no hex digit. During play
    // the same key types 1, and the left arrow types 07 instead of 08, so these two lines also
    // show that the game's own definitions are gone.
    EXPECT_EQ(typed(pc98::scan::F1, false), "\x1BS");
    EXPECT_EQ(typed(pc98::scan::Left, false), "\x08");
}
