// SPDX-License-Identifier: MIT
// The machine as the game sees it: the PC-98 text console, keyboard BIOS,
// function-key service, beeper, clock, program exit and speech driver.
//
// This is the one header that the game's own directories include.  Every
// operation keeps the effect the PC-98 gave it; how it is carried out on this
// host (a terminal, a sound card, a speech server, or the headless test
// machine) is chosen when the program is linked.
#pragma once

#include <cstdint>

#include "sjis_literal.h"

// ---- Console --------------------------------------------------------------
// One cursor, 1-based: columns 1..80, rows 1..25.  Two ways of writing share
// it: attributed text (colour and reverse video of setColour/setAttribute) and
// console text (PC-98 escape sequences, the console's own attribute).

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
inline constexpr int ScreenCells = ScreenColumns * ScreenRows;
inline constexpr int ScreenBufferBytes = ScreenCells * 4;  // 8,000

void clearScreen();
void moveCursor(int column, int row);
int cursorColumn();
int cursorRow();
// The colours of attributed writes, numbered as the game numbers them.
enum class Colour : std::uint8_t {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Yellow = 6,
    White = 7,
};
// Reverse video is left as it is.
void setColour(Colour colour);
// 512: reverse video on, Colour::Black.  15: reverse video off,
// Colour::White.
void setAttribute(int attribute);
void writeText(const char* text);
void writeConsole(const char* text);
// All 2,000 cells, character and attribute, to and from 8,000 bytes.
void saveScreen(std::uint8_t* buffer);
void restoreScreen(const std::uint8_t* buffer);

// ---- Keyboard -------------------------------------------------------------

// The head of the key buffer as scan code * 256 + character, left in place;
// 0 when the buffer is empty.
std::uint16_t peekKey();
void flushKeys();
// The next character (0..255), taken from the buffer; -1 when there is none.
int readKeyNoWait();
// Waits for the next character and takes it; no echo.
int readKey();
// Key-state byte: bit 0 SHIFT, 1 CAPS, 2 KANA, 3 GRPH, 4 CTRL.
std::uint8_t modifierState();

// Function-key service, key numbers 1..41.
inline constexpr int FunctionKeyCount = 41;
inline constexpr int KeyDefinitionBytes = 18;
void getKeyDefinition(int keyNumber, std::uint8_t* buffer);
void setKeyDefinition(int keyNumber, const std::uint8_t* definition);

// ---- Sound and time -------------------------------------------------------

// Sounds the beeper; 0 or a frequency below the timer's range gives its
// lowest tone.  Calling it again changes the pitch without a gap.
void toneOn(unsigned hertz);
void toneOff();
void delayMs(unsigned milliseconds);
// Date and time as a count of seconds; only differences mean anything.
std::int32_t secondsNow();
[[noreturn]] void exitProgram(int code);

// ---- Speech driver --------------------------------------------------------

inline constexpr int SpeechSignatureBytes = 6;
// The six bytes just before the speech driver's entry point; "VDM100" when a
// driver is there.
void speechDriverSignature(std::uint8_t* signature);
// Hands a NUL-terminated Shift-JIS word to the driver.
void callSpeechDriver(const char* text);

// ---- The game -------------------------------------------------------------

// The game's entry point, with the words of the command line (argv[0] the
// program name).  Never returns: the game leaves only through exitProgram.
[[noreturn]] void runGame(int argc, char** argv);

// ---- What a front end may ask of the game ---------------------------------
// Answered by the game from its own tables, for a front end that turns a
// pointer's taps and drags into keys (platform/pointer.h).  Asked while the
// game waits (for a key, or in a delay), never from inside one of its
// routines; none of them changes the game.

// Whether the play loop is polling for a key, so that a key picks a cell or
// slides the picked piece; false in course selection, the quit dialog, the
// decoy page, the win's question and while a routine of the game runs.
bool playAwaitsKey();
// The size of a cell of the box in text cells.
struct BoxCellSize {
    int columns;
    int rows;
};
BoxCellSize boxCellSize();
// The cell (1..20) of the box that holds the text cell at column, row
// (1-based); 0 outside the box's cells.
int boxCellAt(int column, int row);
// The anchor of the piece covering a cell of the box (the cell itself when
// it is empty); 0 for no cell.
int pieceAnchorAt(int cell);
// The anchor of the piece (or the empty cell) the direction keys slide now.
int pickedAnchor();
// The cell (1..20) that a key, as the key buffer holds it (scan code * 256 +
// character, as peekKey gives it), picks in the key layout in force; 0 when
// it picks none (a key refused, a command, or one that names no cell).
int cellPickedBy(std::uint16_t key);

// ---- What a front end may ask of the game for words -------------------------
// For the words a player asks for at any moment and the fuller words after a
// key (platform/readout.h), answered the same way: from the game's own
// tables and record, while the game waits, changing nothing.

// What the game waits for: the play loop's next key, a course key, the quit
// dialog's answer, the answer to the win's question whether to play again,
// or a key on the decoy page (from TAB until the game is back); Nothing while
// a routine of the game runs.
enum class GameWait : std::int16_t { Nothing, PlayKey, CourseKey, QuitAnswer, ReplayAnswer, DecoyPage };
GameWait gameWaitsFor();
// Whether a course is being played (from its start until the play loop
// returns to course selection).
bool inPlay();
// The course in play or on show (1..5), the moves made in the present game,
// the seconds of play as the clock last measured them, and the key layout in
// force (0 desktop, 1 notebook with F5 top left, 2 with F6).
int courseOnShow();
int movesMade();
int secondsPlayed();
int layoutInForce();
// The game's word for a key layout ("ﾃﾞｽｸﾄｯﾌﾟ", ...), Shift-JIS; "" for none.
const char* layoutWord(int layout);

// The game's name for what covers a cell of the box ("ﾁﾁ", "ｱｷ" for an empty
// cell), Shift-JIS; "" for no cell.
const char* pieceNameAt(int cell);
// The size in cells of the piece covering a cell; 0 x 0 for an empty cell
// (which no piece covers) and for no cell.
struct PieceSize {
    int columns;
    int rows;
};
PieceSize pieceSizeAt(int cell);
// The box's size in cells.
struct BoxSize {
    int columns;
    int rows;
};
BoxSize boxSize();
// The daughter's anchor, and where her anchor stands when she is above the
// exit (the game is won).
int daughterAnchor();
int winningAnchor();

// The four ways a piece slides.
enum class SlideWay : std::int16_t { Right, Left, Up, Down };
inline constexpr int SlideWayCount = 4;
// What stops the picked piece sliding that way now: nothing (SlideFree), the
// edge of the box, nothing picked (an empty cell picked), or else the cell
// (1..20) of the first piece in its way.
inline constexpr int SlideFree = 0;
inline constexpr int SlideAtEdge = -1;
inline constexpr int SlideNothingPicked = -2;
int slideStop(SlideWay way);

// What the last key did that fuller words tell, as the game noted it, and a
// count of the notes taken (so a new note is told from an old one): a slide
// made (value: the piece's new anchor), a slide refused at the edge or by a
// piece in the way (value: that piece's cell), a slide key with nothing
// picked, the key layout changed (value: the new layout), a course drawn in
// course selection (value: the course), play going on after the quit
// dialog, or the time shown by SHIFT+SPACE (value: its seconds).
enum class KeyOutcome : std::int16_t {
    Nothing,
    Slid,
    RefusedAtEdge,
    RefusedByPiece,
    NothingPicked,
    LayoutChanged,
    CourseShown,
    PlayGoesOn,
    TimeShown
};
struct OutcomeNote {
    KeyOutcome outcome;
    SlideWay way;  // for the slides
    int value;
    unsigned count;
};
OutcomeNote lastOutcome();
