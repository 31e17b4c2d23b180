// SPDX-License-Identifier: MIT
// The terminal taken over for the game and given back on every way out.
//
// Taking over: raw mode, the alternate screen, the cursor hidden, the keypad
// in application mode (so its keys can be told from the main keys), line
// wrap off, a look at how wide ambiguous-width characters are drawn (see
// ambiguous_width.h), and the kitty keyboard query.  Giving back: the kitty flags
// popped, modifyOtherKeys reset, the keypad, wrap, colours and cursor as
// they were, the alternate screen left, the saved terminal settings put back.
//
// Signals: every signal whose default action ends the process (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, the faults on any thread, SIGUSR1, SIGALRM,
// SIGXCPU and the rest) gives the terminal back and then takes its default
// action; SIGTSTP gives it back and stops, SIGCONT takes it again and asks
// for a full repaint; SIGWINCH asks for a look at the size.  The handlers
// only write, set the terminal attributes, change signal dispositions and
// raise: all async-signal-safe.
//
// Output: a terminal that stops reading (a frozen window, a stalled link)
// never holds the game.  Writes do not wait; what the terminal does not take
// waits for it to read again, and frames are dropped meanwhile, the latest
// one sent once it does.  No signal is held back around a write, and the
// restore on the way out gives up after a bounded wait (dropping what the
// terminal has not read, so that the restore is what it reads next).
#pragma once

#include <cstddef>
#include <cstdint>

namespace term::tty {

// Takes the terminal over; false when there is no terminal.  The kitty
// keyboard query is sent; its answer comes in with the keys.
bool takeOver();
// Gives the terminal back (the normal way out); safe to call twice.
void giveBack();
bool taken();

// Whether the terminal draws characters of ambiguous East Asian width two
// columns wide, as found when it was taken over.
bool ambiguousWide();
// Whether the answer to that look is still due (none came in time).
bool cursorReportDue();

// Whether the terminal is the Linux console (its shift state can be polled).
bool linuxConsole();
// The Linux console's shift state: SHIFT, CTRL, ALT held.
bool pollShiftState(bool& shift, bool& ctrl, bool& alt);

// The protocols switched on once the terminal has said what it speaks; the
// strings for taking over again and giving back follow them.
void pushKittyFlags(int flags);
void enableModifyOtherKeys();

// Writes what the terminal takes now; the rest goes when it reads again.
void writeAll(const char* bytes, std::size_t length);
// Sends what the terminal has not taken yet, without waiting; true when
// nothing is left (a new frame may be begun).
bool flushOutput();

// The terminal's size; 80 x 25 when it does not say.
void size(int& columns, int& rows);

// Waits until input can be read or the monotonic clock reaches deadlineUs
// (UINT64_MAX: no deadline), and reads what there is.  Returns the bytes
// read (0 for none); a signal that asks for attention, or the terminal
// taking the rest of a frame, also ends the wait.
// The terminal gone (hang-up) ends the process.
std::size_t waitAndRead(std::uint64_t deadlineUs, char* buffer, std::size_t capacity);

// Set by the signal handlers, cleared by these.
bool takeResized();
bool takeRepaint();
// Whether either is set, or the rest of a frame has gone out, without
// clearing it.
bool attentionWanted();

std::uint64_t monotonicUs();

}  // namespace term::tty
