// SPDX-License-Identifier: MIT
// Words a player asks for at any moment, and the fuller words said after
// the game's own, one rule for every front end.
//
// - Asked for (ask): the board (every piece with its place, the daughter
//   first with where she stands from the exit, then the empty cells), the
//   picked piece with the ways it can slide now, one cell under an exploring
//   cursor that moves over the box without picking, and the state of play
//   (course, moves, time played, key layout).
// - Fuller words (beforeKeyWait), when the speech driver is asked for them:
//   after a slide, which piece went which way; after a refused slide, why
//   (the edge, or which piece stands in the way); a slide key with an empty
//   cell picked, that nothing is picked; the key layout's name after N; the
//   course drawn in course selection (and, on coming there, its keys); the
//   quit dialog's question with its answers, and play going on after it;
//   the time SHIFT+SPACE shows; after a win, the win sentence and the
//   replay question.  They follow the
//   game's own word for the same key, never cutting it off.
//
// Both go to the machine's speech driver alone (and so to the speech server,
// the page's live region and voice): never to the screen or the key buffer,
// and never to the game as a key.  Nothing is said on the decoy page, nor
// without a speech driver.  The game is asked what it holds through the
// platform header (platform.h); the words themselves are put together in
// the driver's language by platform/speech/words.h.
#pragma once

#include <optional>

#include "platform/pc98/machine.h"

namespace readout {

enum class Request { Board, Picked, State, CursorUp, CursorLeft, CursorDown, CursorRight, CursorCell };

// The keys that ask for the words, the same in every front end: Ctrl+Shift
// with the letter (in a terminal that cannot report that, the letter after
// F12 with SHIFT, CTRL or Alt).  None of the letters is one a browser keeps
// for itself (N, W, T, Q, R, I, J, C, V and L are left out), nor one the
// page takes for its own (L hands the keyboard back, F is full screen).  The
// cursor's E, S, D and X stand around the middle of the left hand as up,
// left, right and down do.
struct RequestKey {
    char letter;
    Request request;
    const char* what;  // for a key list or a guide, in English
};
inline constexpr RequestKey requestKeys[] = {
    {'B', Request::Board, "the board: every piece with its place, the daughter first, then the empty cells"},
    {'P', Request::Picked, "the picked piece, its place and the ways it can slide"},
    {'G', Request::State, "the state: course, moves, time played, key layout"},
    {'E', Request::CursorUp, "the exploring cursor one cell up, and what stands there"},
    {'S', Request::CursorLeft, "the exploring cursor one cell left"},
    {'D', Request::CursorRight, "the exploring cursor one cell right"},
    {'X', Request::CursorDown, "the exploring cursor one cell down"},
    {'H', Request::CursorCell, "what stands under the exploring cursor (here)"},
};

// The request of a letter, in either case; none for any other.
constexpr std::optional<Request> requestOf(char32_t letter) {
    if (letter >= 'a' && letter <= 'z') letter = letter - 'a' + 'A';
    for (const RequestKey& key : requestKeys) {
        if (static_cast<char32_t>(key.letter) == letter) return key.request;
    }
    return std::nullopt;
}

// Says the words asked for through the machine's speech driver, cutting off
// what it says.  Call while the game waits (for a key, or in a delay).  With
// keys struck before it still in the key buffer, the words wait until the
// game has taken them (answerWaiting), so that they tell the box as those
// keys left it.
void ask(pc98::Machine& machine, Request request);

// The requests kept back, answered once the key buffer is empty (the
// services call it whenever the game is about to wait).
void answerWaiting(pc98::Machine& machine);

// Before the game waits for a key (the services call it): the fuller words
// for what the last key did and for a question the game has just put, when
// the driver is asked for them.  saidForKey: the game has said words of its
// own since it last waited for a key, which these then follow.
void beforeKeyWait(pc98::SpeechDriver& speech, bool saidForKey);

// A new run of the game: the cursor and what was last told forgotten.
void reset();

}  // namespace readout
