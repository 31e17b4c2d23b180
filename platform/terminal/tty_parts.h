// SPDX-License-Identifier: MIT
// What the terminal's two rooms share: tty.cpp (the descriptors, the modes,
// the strings that take the terminal and give it back, input and output)
// and tty_signals.cpp (the handlers of every signal that ends, stops,
// continues or resizes the game).
#pragma once

#include <signal.h>

namespace term::tty::parts {

// tty.cpp.  The terminal is taken; giveBack has begun.  Set and read by
// the handlers too.
extern volatile sig_atomic_t isTaken;
extern volatile sig_atomic_t leaving;
// Async-signal-safe: gives the terminal back (the restore string, the
// saved settings); takes it again (raw mode, the string that takes it);
// puts raw mode back alone.
void leaveTerminal();
void enterTerminal();
void enterRawMode();

// tty_signals.cpp.  Installs the handlers; waitMask becomes the signal
// mask to wait for input under (SIGWINCH and SIGCONT let in).
void installSignalHandlers(sigset_t& waitMask);
// A resize or a repaint was asked for and not yet taken.
bool signalPending();

}  // namespace term::tty::parts
