// SPDX-License-Identifier: MIT
// The terminal's signals: every signal whose default action ends the
// process gives the terminal back and then takes that action, on whichever
// thread it came; SIGTSTP gives it back and stops, SIGCONT takes it again
// and asks for a repaint, SIGWINCH asks for a look at the size.  The
// handlers only write, set the terminal attributes, change signal
// dispositions and raise: all async-signal-safe.
#include <errno.h>
#include <signal.h>

#include <initializer_list>

#include "tty.h"
#include "tty_parts.h"

namespace term::tty {

using parts::isTaken;
using parts::leaving;

namespace {

volatile sig_atomic_t suspended = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t repaint = 0;

struct sigaction stopAction;

void onTerminate(int signal) {
    int saved = errno;
    if (isTaken) {
        isTaken = 0;
        parts::leaveTerminal();
    }
    // The action is the default again (SA_RESETHAND) and not held back
    // (SA_NODEFER): this ends the process as the signal would have, on
    // whichever thread it came.
    ::raise(signal);
    errno = saved;
}

void onStop(int) {
    int saved = errno;
    bool wasTaken = isTaken;
    if (wasTaken) {
        isTaken = 0;
        parts::leaveTerminal();
    }
    suspended = 1;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(SIGTSTP, &standard, nullptr);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);
    // Continued: take the terminal again and draw everything anew (unless
    // the game was on its way out when it was stopped).
    ::sigaction(SIGTSTP, &stopAction, nullptr);
    if (wasTaken && !leaving) {
        parts::enterTerminal();
        isTaken = 1;
    }
    suspended = 0;
    repaint = 1;
    errno = saved;
}

void onContinue(int) {
    int saved = errno;
    // Stopped from outside (SIGSTOP): the shell may have set the terminal
    // back to its own settings meanwhile.
    if (isTaken && !suspended && !leaving) {
        parts::enterRawMode();
    }
    repaint = 1;
    errno = saved;
}

void onResize(int) { resized = 1; }

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// Every signal whose default action ends the process gives the terminal
// back first.  These the game always handles: asked to end, or a fault (on
// whichever thread).
constexpr int endingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// These it handles unless a library has taken them for itself (a profiler
// its SIGPROF): sent by someone, or a limit reached (SIGXCPU, SIGXFSZ).
// SIGPIPE is not among them: a write to a closed socket fails instead.
constexpr int otherEndingSignals[] = {SIGUSR1, SIGUSR2,   SIGALRM, SIGTRAP, SIGSYS,    SIGXCPU,
                                      SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR,  SIGSTKFLT, SIGIO};

void installEnding(int signal, bool always) {
    struct sigaction current {};
    if (!always && (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                    (current.sa_flags & SA_SIGINFO) != 0)) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onTerminate;
    // SA_ONSTACK: a main thread that ran out of stack still gives the
    // terminal back, on a stack of its own.
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
    // While one gives the terminal back, the others wait: the process ends
    // with the first.
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP}) {
        if (s != signal) sigaddset(&action.sa_mask, s);
    }
    for (int s : otherEndingSignals) {
        if (s != signal) sigaddset(&action.sa_mask, s);
    }
    ::sigaction(signal, &action, nullptr);
}

// The handlers of the ending signals, on a stack of their own.
void installEndingHandlers() {
    static char handlerStack[64 * 1024];
    stack_t alternate {};
    alternate.ss_sp = handlerStack;
    alternate.ss_size = sizeof handlerStack;
    ::sigaltstack(&alternate, nullptr);
    for (int s : endingSignals) {
        installEnding(s, true);
    }
    for (int s : otherEndingSignals) {
        installEnding(s, false);
    }
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
        installEnding(s, false);
    }
}

}  // namespace

void parts::installSignalHandlers(sigset_t& waitMask) {
    // SIGWINCH and SIGCONT only ask for a repaint: they are let in while the
    // game waits for input, so the wait ends at once.
    sigset_t deferred;
    sigemptyset(&deferred);
    sigaddset(&deferred, SIGWINCH);
    sigaddset(&deferred, SIGCONT);
    sigset_t current;
    ::sigprocmask(SIG_BLOCK, &deferred, &current);
    waitMask = current;
    sigdelset(&waitMask, SIGWINCH);
    sigdelset(&waitMask, SIGCONT);

    installEndingHandlers();
    // A write to a closed socket (the speech server gone) fails, rather
    // than ending the game.
    struct sigaction pipeAction {};
    if (::sigaction(SIGPIPE, nullptr, &pipeAction) == 0 && pipeAction.sa_handler == SIG_DFL) {
        ::signal(SIGPIPE, SIG_IGN);
    }
    stopAction = {};
    stopAction.sa_handler = onStop;
    sigemptyset(&stopAction.sa_mask);
    ::sigaction(SIGTSTP, &stopAction, nullptr);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);
}

bool parts::signalPending() { return resized || repaint; }

bool takeResized() {
    if (resized) {
        resized = 0;
        return true;
    }
    return false;
}

bool takeRepaint() {
    if (repaint) {
        repaint = 0;
        return true;
    }
    return false;
}

}  // namespace term::tty
