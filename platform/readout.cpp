// SPDX-License-Identifier: MIT
// Words asked for and fuller words.  See readout.h.
#include "platform/readout.h"

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/speech/words.h"

namespace readout {

namespace {

// Answers a player's requests in words, and adds fuller words to the game's own before it waits
// for a key. ask speaks at once or, while struck keys are unread, stores the request in keptBack,
// which answerWaiting later passes through ask again. beforeKeyWait compares the game's last
// outcome and present wait with toldCount and toldWait, and tells only what changed. Helpers read
// the game afresh on each call, and the words functions make the sentences. Directions are cast
// between the two enums by number, so their values must stay equal.
static_assert(static_cast<int>(words::Way::Right) == static_cast<int>(SlideWay::Right) &&
              static_cast<int>(words::Way::Left) == static_cast<int>(SlideWay::Left) &&
              static_cast<int>(words::Way::Up) == static_cast<int>(SlideWay::Up) &&
              static_cast<int>(words::Way::Down) == static_cast<int>(SlideWay::Down));

// Cells are numbered row by row from the top left, as the game numbers them.
int cellCount() { return boxSize().columns * boxSize().rows; }

// Cells count from 1, hence the shift down and up again: in a box four columns wide, cell 6 gives
// 5 / 4 + 1 = row 2 and 5 % 4 + 1 = column 2. Cell 0 has no place and must not be passed.
words::Place placeOf(int cell) {
    const int columns = boxSize().columns;
    return words::Place {(cell - 1) / columns + 1, (cell - 1) % columns + 1};
}

// The cell of a place; 0 outside the box.
int cellOf(int row, int column) {
    const BoxSize box = boxSize();
    // The column needs its own check, since the formula alone would wrap a step off the right edge
    // onto the next row: with four columns, row 1, column 5 would come out as cell 5, which is row
    // 2, column 1.
    if (row < 1 || row > box.rows || column < 1 || column > box.columns) return 0;
    return (row - 1) * box.columns + column;
}

bool emptyCell(int cell) {
    PieceSize size = pieceSizeAt(cell);
    return size.columns == 0 && size.rows == 0;
}

// Makes a group of one, whose single place is the cell given, so a piece must be passed by its
// anchor. An empty cell reports size 0 by 0 and is told as 1 by 1.
words::Group groupAt(int cell) {
    PieceSize size = pieceSizeAt(cell);
    words::Group group {pieceNameAt(cell), size.columns, size.rows, {placeOf(cell)}};
    if (emptyCell(cell)) group.columns = group.rows = 1;
    return group;
}

// Adds a piece (or an empty cell) to the group of its name and size, or to a
// new group after the others.
void addTo(std::vector<words::Group>& groups, int cell) {
    words::Group piece = groupAt(cell);
    for (words::Group& g : groups) {
        if (g.name == piece.name && g.columns == piece.columns && g.rows == piece.rows) {
            g.places.push_back(piece.places.front());
            return;
        }
    }
    groups.push_back(piece);
}

words::Board board() {
    words::Board b;
    const int daughter = daughterAnchor();
    // With no daughter anchor, both her group and the exit distances are left out.
    if (daughter != 0) {
        b.groups.push_back(groupAt(daughter));
        words::Place at = placeOf(daughter);
        words::Place won = placeOf(winningAnchor());
        // Rows grow downwards, so the subtraction is turned round for the rows: from row 1 to a
        // winning row 4 she is 3 above. A negative column count means she is to the left.
        b.rowsAboveExit = won.row - at.row;
        b.columnsRightOfExit = at.column - won.column;
    }
    for (int cell = 1; cell <= cellCount(); ++cell) {
        // A piece covers several cells but is counted only at its anchor; the daughter is already
        // in the list.
        if (cell != daughter && pieceAnchorAt(cell) == cell && !emptyCell(cell)) addTo(b.groups, cell);
    }
    for (int cell = 1; cell <= cellCount(); ++cell) {
        if (emptyCell(cell)) addTo(b.groups, cell);
    }
    return b;
}

words::Picked picked() {
    words::Picked p;
    const int anchor = pickedAnchor();
    p.piece = groupAt(anchor);
    p.empty = emptyCell(anchor);
    // The index serves as a SlideWay here and follows the same numbering as words::Way. Any stop
    // other than SlideFree counts as closed.
    for (int way = 0; way < SlideWayCount; ++way) {
        p.ways[way] = slideStop(static_cast<SlideWay>(way)) == SlideFree;
    }
    return p;
}

words::State state() {
    words::State s;
    s.playing = inPlay();
    s.course = courseOnShow();
    s.moves = movesMade();
    s.seconds = secondsPlayed();
    s.layoutWord = layoutWord(layoutInForce());
    return s;
}

// The exploring cursor: a cell of the box, 0 until it is first used, when it
// starts on the picked piece.
int cursor = 0;

// Moves the cursor by the given step and tells the cell reached; a step of 0, 0 tells the present
// one. At the edge the cursor stays where it was. On first use the step is already taken from the
// starting cell.
std::string cursorText(int row, int column, words::Language language) {
    if (cursor == 0) cursor = pickedAnchor() >= 1 ? pickedAnchor() : 1;
    words::Place at = placeOf(cursor);
    int cell = cellOf(at.row + row, at.column + column);
    if (cell == 0) return words::edgeText(language);
    cursor = cell;
    // Comparing anchors makes every cell of the picked piece count as picked, not just its anchor
    // cell.
    return words::cellText(placeOf(cell), pieceNameAt(cell), pieceAnchorAt(cell) == pickedAnchor(), language);
}

std::string requestText(Request request, words::Language language) {
    switch (request) {
    case Request::Board: return words::boardText(board(), language);
    case Request::Picked: return words::pickedText(picked(), language);
    case Request::State: return words::stateText(state(), language);
    case Request::CursorUp: return cursorText(-1, 0, language);
    case Request::CursorLeft: return cursorText(0, -1, language);
    case Request::CursorDown: return cursorText(1, 0, language);
    case Request::CursorRight: return cursorText(0, 1, language);
    case Request::CursorCell: return cursorText(0, 0, language);
    }
    return "";
}

// What was told at the last wait for a key: the count of the game's notes
// and what it waited for.
unsigned toldCount = 0;
GameWait toldWait = GameWait::Nothing;

// What note.value holds depends on the outcome: a cell whose piece is named, a layout, a course or
// a time.
std::string outcomeText(const OutcomeNote& note, words::Language language) {
    auto way = static_cast<words::Way>(note.way);
    switch (note.outcome) {
    case KeyOutcome::Slid: return words::slidText(pieceNameAt(note.value), way, language);
    case KeyOutcome::RefusedAtEdge: return words::refusedAtEdgeText(way, language);
    case KeyOutcome::RefusedByPiece: return words::refusedByText(way, pieceNameAt(note.value), language);
    case KeyOutcome::NothingPicked: return words::nothingPickedText(language);
    case KeyOutcome::LayoutChanged: return words::layoutText(note.value, language);
    case KeyOutcome::CourseShown: return words::courseText(note.value, language);
    case KeyOutcome::PlayGoesOn: return words::playGoesOnText(language);
    case KeyOutcome::TimeShown: return words::timeShownText(note.value, language);
    case KeyOutcome::Nothing: break;
    }
    return "";
}

std::string questionText(GameWait wait, words::Language language) {
    switch (wait) {
    case GameWait::CourseKey: return words::coursePromptText(language);
    case GameWait::QuitAnswer: return words::quitQuestionText(language);
    case GameWait::ReplayAnswer: return words::wonText(courseOnShow(), movesMade(), secondsPlayed(), language);
    default: return "";
    }
}

// Requests kept back while keys struck before them wait in the key buffer.
std::vector<Request> keptBack;

}  // namespace

void ask(pc98::Machine& machine, Request request) {
    // This test comes before the driver checks, so a request made behind unread keys is kept even
    // if it later turns out that nothing can be said.
    if (!machine.keyboard.empty()) {
        keptBack.push_back(request);
        return;
    }
    pc98::SpeechDriver* speech = machine.host.speech;
    if (speech == nullptr || gameWaitsFor() == GameWait::DecoyPage || !speech->available()) {
        return;
    }
    std::string text = requestText(request, words::languageOf(speech->language()));
    speech->sayText(text.c_str(), false);
    speech->handOver();
}

void beforeKeyWait(pc98::SpeechDriver& speech, bool saidForKey) {
    OutcomeNote note = lastOutcome();
    GameWait wait = gameWaitsFor();
    // The count is compared, not the outcome, so the same slide made twice is told twice, while
    // repeated waits with no new note stay quiet.
    bool newNote = note.count != toldCount;
    bool newWait = wait != toldWait;
    // Both are recorded before the early return, so that changes passed over while the driver was
    // away or fuller words were off are not told late.
    toldCount = note.count;
    toldWait = wait;
    if ((!newNote && !newWait) || !speech.available() || !speech.fullerWords()) {
        return;
    }
    words::Language language = words::languageOf(speech.language());
    // What the key did comes before the question it led to; either part may be empty.
    std::string text = words::joined(
        {newNote ? outcomeText(note, language) : "", newWait ? questionText(wait, language) : ""}, language);
    if (!text.empty()) {
        speech.sayText(text.c_str(), saidForKey);
    }
}

void answerWaiting(pc98::Machine& machine) {
    if (keptBack.empty() || !machine.keyboard.empty()) {
        return;
    }
    std::vector<Request> requests;
    // The list is emptied before the loop because ask may append to keptBack, which would upset a
    // loop running over it.
    requests.swap(keptBack);
    for (Request request : requests) {
        ask(machine, request);
    }
}

void reset() {
    // Requests left from an earlier run would otherwise be answered about the new one.
    keptBack.clear();
    cursor = 0;
    toldCount = 0;
    toldWait = GameWait::Nothing;
}

}  // namespace readout
