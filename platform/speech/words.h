// SPDX-License-Identifier: MIT
// The words a voice is given, in Japanese or in English, for every program
// that speaks: the speech server's client and the web page.
//
// - The game's own words (Shift-JIS, as the game hands them to its speech
//   driver): in Japanese as they stand (the move count as a Japanese speaker
//   reads it), in English by the one table of their translations (ﾑｽﾒ
//   "daughter", ｲﾄﾞｰ "moved", 6ｶｲ "6 moves", ...).
// - The words a player asks for (the board, the picked piece, one cell, the
//   state of play) and the fuller words said after the game's own, put
//   together from what the game answers (platform/readout.h): the names of
//   the pieces are the game's words, translated by the same table.
//
// Places in the box are rows 1 to 5 from the top and columns 1 to 4 from the
// left.  Texts come out as UTF-8; the Japanese ones are katakana and digits,
// which a Japanese voice (espeak-ng's among them) reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace words {

enum class Language { Japanese, English };

// The language a setting names: English for "en" and its regional forms
// ("en_GB.UTF-8", "en-US"), in any case; Japanese for anything else, unset
// included.
Language languageOf(const char* setting);
// The language's code for a speech server or a page: "ja" or "en".
const char* languageCode(Language language);
// Whether a setting (ZOMO_WORDS) asks for fuller words: "full", in any case.
// Anything else ("pc98", unset) keeps to the game's own words.
bool fullerWordsOf(const char* setting);

// A word of the game as a voice is given it; "" for the game's blank, which
// says nothing (it only cuts off the word being said).
std::string spoken(std::string_view sjisWord, Language language);

// ---- What the platform puts together -------------------------------------------

struct Place {
    int row;
    int column;
    friend bool operator==(const Place&, const Place&) = default;
};

// The four ways, in the order the game slides them.
enum class Way { Right, Left, Up, Down };

// Pieces of one name and size, at their places (each its top-left cell): the
// apprentices together, the empty cells together.  name: the game's word.
struct Group {
    std::string name;
    int columns = 1;
    int rows = 1;
    std::vector<Place> places;
};

// The board: the daughter's group first, then the others; and where the
// daughter stands from her place above the exit (rows above it, columns to
// its right; negative to its left).
struct Board {
    std::vector<Group> groups;
    int rowsAboveExit = 0;
    int columnsRightOfExit = 0;
};
std::string boardText(const Board& board, Language language);

// The picked piece (or empty cell), and the ways it can slide now.
struct Picked {
    Group piece;  // one place
    bool empty = false;
    bool ways[4] = {};
};
std::string pickedText(const Picked& picked, Language language);

// One cell under the exploring cursor: its place, the name of what covers
// it, and whether that is the picked piece.  The cursor at the box's edge.
std::string cellText(Place place, std::string_view name, bool picked, Language language);
std::string edgeText(Language language);

// The state: the course in play (or on show in course selection), the moves,
// the seconds played and the game's word for the key layout in force.
struct State {
    bool playing = false;
    int course = 1;
    int moves = 0;
    int seconds = 0;
    std::string layoutWord;
};
std::string stateText(const State& state, Language language);

// The fuller words.
std::string slidText(std::string_view name, Way way, Language language);
std::string refusedAtEdgeText(Way way, Language language);
std::string refusedByText(Way way, std::string_view name, Language language);
std::string nothingPickedText(Language language);
std::string layoutText(int layout, Language language);  // 0 desktop, 1 F5, 2 F6 top left
std::string courseText(int course, Language language);
std::string coursePromptText(Language language);
std::string quitQuestionText(Language language);
std::string playGoesOnText(Language language);
std::string timeShownText(int seconds, Language language);  // the time SHIFT+SPACE shows
std::string wonText(int course, int moves, int seconds, Language language);

// Texts said one after another as one: joined with the language's pause.
std::string joined(const std::vector<std::string>& texts, Language language);

}  // namespace words
