#include "tty.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/tiocl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

#include "ambiguous_width.h"

namespace term::tty {

namespace {

int inFd = -1;
int outFd = -1;
struct termios savedSettings;
struct termios rawSettings;
bool isLinuxConsole = false;

volatile sig_atomic_t isTaken = 0;
volatile sig_atomic_t suspended = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t repaint = 0;

// What takes the terminal over (again, after a stop) and what gives it back.
// Two copies, switched when the protocols change, so that a handler never
// reads one half-written.
struct Strings {
    char enter[128];
    int enterLength;
    char leave[128];
    int leaveLength;
};
Strings strings[2];
volatile sig_atomic_t currentStrings = 0;

int kittyFlags = 0;
bool modifyOtherKeys = false;
bool ambiguousIsWide = false;

// Bytes read while waiting for the width probe's answer: keys typed early,
// the start of other answers.  The game reads them first.
std::string earlyInput;

sigset_t heldDuringWrites;  // the signals whose handlers write the terminal
sigset_t waitMask;          // the mask while waiting for input
struct sigaction stopAction;

void append(char* buffer, int& length, const char* text) {
    std::size_t n = std::strlen(text);
    std::memcpy(buffer + length, text, n);
    length += static_cast<int>(n);
}

void rebuildStrings() {
    int next = 1 - currentStrings;
    Strings& s = strings[next];
    s.enterLength = 0;
    s.leaveLength = 0;
    // Alternate screen, cursor hidden, keypad in application mode, no wrap
    // at the right edge.
    append(s.enter, s.enterLength, "\x1b[?1049h\x1b[?25l\x1b=\x1b[?7l");
    if (kittyFlags != 0) {
        char push[16];
        std::snprintf(push, sizeof push, "\x1b[>%du", kittyFlags);
        append(s.enter, s.enterLength, push);
    }
    if (modifyOtherKeys) {
        append(s.enter, s.enterLength, "\x1b[>4;2m");
    }
    // CAN first: it ends any sequence a signal may have cut short.
    append(s.leave, s.leaveLength, "\x18");
    if (kittyFlags != 0) {
        append(s.leave, s.leaveLength, "\x1b[<u");
    }
    if (modifyOtherKeys) {
        append(s.leave, s.leaveLength, "\x1b[>4m");
    }
    append(s.leave, s.leaveLength, "\x1b[0m\x1b[?7h\x1b>\x1b[?25h");
    // Cleared before the alternate screen is left: a terminal that has
    // none (the Linux console, GNU screen by default) is left clean, the
    // prompt at the top left, and one that has one never shows it.
    append(s.leave, s.leaveLength, "\x1b[H\x1b[2J");
    append(s.leave, s.leaveLength, "\x1b[?1049l");
    currentStrings = next;
}

// Async-signal-safe.
void writeRaw(const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(outFd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            struct pollfd p = {outFd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return;  // the terminal is gone
        }
    }
}

// Async-signal-safe.
void leaveTerminal() {
    const Strings& s = strings[currentStrings];
    writeRaw(s.leave, static_cast<std::size_t>(s.leaveLength));
    // TCSANOW: a terminal that no longer reads must not hold the way out.
    ::tcsetattr(inFd, TCSANOW, &savedSettings);
}

// Async-signal-safe.
void enterTerminal() {
    ::tcsetattr(inFd, TCSANOW, &rawSettings);
    const Strings& s = strings[currentStrings];
    writeRaw(s.enter, static_cast<std::size_t>(s.enterLength));
}

void onTerminate(int signal) {
    int saved = errno;
    if (isTaken) {
        isTaken = 0;
        leaveTerminal();
    }
    // The action is the default again (SA_RESETHAND) and not held back
    // (SA_NODEFER): this ends the process as the signal would have.
    ::raise(signal);
    errno = saved;
}

void onStop(int) {
    int saved = errno;
    bool wasTaken = isTaken;
    if (wasTaken) {
        isTaken = 0;
        leaveTerminal();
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
    // Continued: take the terminal again and draw everything anew.
    ::sigaction(SIGTSTP, &stopAction, nullptr);
    if (wasTaken) {
        enterTerminal();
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
    if (isTaken && !suspended) {
        ::tcsetattr(inFd, TCSANOW, &rawSettings);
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

bool writable(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ((flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR);
}

[[noreturn]] void hangUp() {
    // The terminal is gone; there is nothing left to give back.
    isTaken = 0;
    ::signal(SIGHUP, SIG_DFL);
    ::raise(SIGHUP);
    ::_exit(129);
}

// How wide the terminal draws ambiguous-width characters: as
// ZOMO_AMBIGUOUS says, else as the terminal shows when asked.  No answer
// within 200 ms: one column, as most terminals draw them.
bool probeAmbiguousWidth() {
    using ambiguous::Width;
    earlyInput.clear();
    Width width = ambiguous::fromEnvironment(std::getenv("ZOMO_AMBIGUOUS"));
    if (width != Width::Unknown) {
        return width == Width::Wide;
    }
    writeRaw(ambiguous::Probe, sizeof ambiguous::Probe - 1);
    constexpr int TimeoutMs = 200;
    constexpr std::size_t MaxEarly = 4096;
    struct timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (earlyInput.size() < MaxEarly) {
        struct timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        long elapsedMs = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsedMs >= TimeoutMs) break;
        struct pollfd p = {inFd, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(TimeoutMs - elapsedMs));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || !(p.revents & POLLIN)) break;
        char buffer[256];
        ssize_t n = ::read(inFd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;  // a hang-up shows when the game reads
        earlyInput.append(buffer, static_cast<std::size_t>(n));
        width = ambiguous::takeAnswer(earlyInput);
        if (width != Width::Unknown) {
            return width == Width::Wide;
        }
    }
    return false;
}

}  // namespace

bool takeOver() {
    if (::isatty(STDIN_FILENO)) {
        inFd = STDIN_FILENO;
    } else {
        inFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (inFd < 0) return false;
    }
    if (::isatty(STDOUT_FILENO) && writable(STDOUT_FILENO)) {
        outFd = STDOUT_FILENO;
    } else if (writable(inFd)) {
        outFd = inFd;
    } else {
        outFd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (outFd < 0) return false;
    }
    if (::tcgetattr(inFd, &savedSettings) != 0) {
        return false;
    }
    char shiftState = TIOCL_GETSHIFTSTATE;
    isLinuxConsole = ::ioctl(inFd, TIOCLINUX, &shiftState) == 0;

    rawSettings = savedSettings;
    rawSettings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    rawSettings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    rawSettings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    rawSettings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    rawSettings.c_cflag |= CS8;
    rawSettings.c_cc[VMIN] = 0;
    rawSettings.c_cc[VTIME] = 0;

    rebuildStrings();

    // The idle game wakes a hundred times a second to look for keys; a
    // millisecond of slack lets the kernel wake it together with other
    // timers.  Delays keep their length: they end on absolute deadlines.
    ::prctl(PR_SET_TIMERSLACK, 1000000UL, 0, 0, 0);

    sigemptyset(&heldDuringWrites);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGWINCH, SIGCONT}) {
        sigaddset(&heldDuringWrites, s);
    }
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

    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        install(s, onTerminate, SA_RESETHAND | SA_NODEFER);
    }
    stopAction = {};
    stopAction.sa_handler = onStop;
    sigemptyset(&stopAction.sa_mask);
    ::sigaction(SIGTSTP, &stopAction, nullptr);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);

    sigset_t hold;
    ::sigprocmask(SIG_BLOCK, &heldDuringWrites, &hold);
    ::tcsetattr(inFd, TCSANOW, &rawSettings);
    isTaken = 1;
    const Strings& s = strings[currentStrings];
    writeRaw(s.enter, static_cast<std::size_t>(s.enterLength));
    ambiguousIsWide = probeAmbiguousWidth();
    // Which keyboard protocol the terminal speaks: kitty's answers the first
    // query; every terminal answers the second (device attributes).
    static const char query[] = "\x1b[?u\x1b[c";
    writeRaw(query, sizeof query - 1);
    ::sigprocmask(SIG_SETMASK, &hold, nullptr);
    return true;
}

void giveBack() {
    sigset_t hold;
    ::sigprocmask(SIG_BLOCK, &heldDuringWrites, &hold);
    if (isTaken) {
        isTaken = 0;
        leaveTerminal();
        // Keys typed after the last one the game read, and late answers of
        // the terminal, are the game's: they must not reach the shell.
        ::tcflush(inFd, TCIFLUSH);
    }
    ::sigprocmask(SIG_SETMASK, &hold, nullptr);
}

bool taken() { return isTaken != 0; }

bool ambiguousWide() { return ambiguousIsWide; }

bool linuxConsole() { return isLinuxConsole; }

bool pollShiftState(bool& shift, bool& ctrl, bool& alt) {
    if (!isLinuxConsole) {
        return false;
    }
    char state = TIOCL_GETSHIFTSTATE;
    if (::ioctl(inFd, TIOCLINUX, &state) != 0) {
        return false;
    }
    auto bits = static_cast<unsigned char>(state);
    shift = bits & (1u << 0);  // KG_SHIFT
    ctrl = bits & (1u << 2);   // KG_CTRL
    alt = bits & (1u << 3);    // KG_ALT
    return true;
}

void pushKittyFlags(int flags) {
    char push[16];
    int n = std::snprintf(push, sizeof push, "\x1b[>%du", flags);
    sigset_t hold;
    ::sigprocmask(SIG_BLOCK, &heldDuringWrites, &hold);
    if (isTaken) {
        writeRaw(push, static_cast<std::size_t>(n));
    }
    kittyFlags = flags;
    rebuildStrings();
    ::sigprocmask(SIG_SETMASK, &hold, nullptr);
}

void enableModifyOtherKeys() {
    static const char enable[] = "\x1b[>4;2m";
    sigset_t hold;
    ::sigprocmask(SIG_BLOCK, &heldDuringWrites, &hold);
    if (isTaken) {
        writeRaw(enable, sizeof enable - 1);
    }
    modifyOtherKeys = true;
    rebuildStrings();
    ::sigprocmask(SIG_SETMASK, &hold, nullptr);
}

void writeAll(const char* bytes, std::size_t length) {
    sigset_t hold;
    ::sigprocmask(SIG_BLOCK, &heldDuringWrites, &hold);
    if (isTaken) {
        writeRaw(bytes, length);
    }
    ::sigprocmask(SIG_SETMASK, &hold, nullptr);
}

void size(int& columns, int& rows) {
    struct winsize w {};
    if (::ioctl(outFd, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0) {
        columns = w.ws_col;
        rows = w.ws_row;
    } else {
        columns = 80;
        rows = 25;
    }
}

std::size_t waitAndRead(std::uint64_t deadlineUs, char* buffer, std::size_t capacity) {
    if (!earlyInput.empty()) {
        std::size_t n = earlyInput.size() < capacity ? earlyInput.size() : capacity;
        std::memcpy(buffer, earlyInput.data(), n);
        earlyInput.erase(0, n);
        return n;
    }
    struct pollfd p = {inFd, POLLIN, 0};
    struct timespec timeout;
    struct timespec* limit = nullptr;
    if (deadlineUs != std::numeric_limits<std::uint64_t>::max()) {
        std::uint64_t now = monotonicUs();
        std::uint64_t left = deadlineUs > now ? deadlineUs - now : 0;
        timeout.tv_sec = static_cast<time_t>(left / 1000000);
        timeout.tv_nsec = static_cast<long>(left % 1000000) * 1000;
        limit = &timeout;
    }
    int r = ::ppoll(&p, 1, limit, &waitMask);
    if (r <= 0) {
        return 0;  // time up, or a signal
    }
    if (!(p.revents & POLLIN)) {
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) hangUp();
        return 0;
    }
    ssize_t n = ::read(inFd, buffer, capacity);
    if (n > 0) {
        return static_cast<std::size_t>(n);
    }
    if (n == 0 || errno == EIO) {
        hangUp();
    }
    return 0;
}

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

bool attentionWanted() { return resized || repaint; }

std::uint64_t monotonicUs() {
    struct timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000u;
}

}  // namespace term::tty
