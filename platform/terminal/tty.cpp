// SPDX-License-Identifier: MIT
// The terminal's descriptors and modes: taking it over and giving it back,
// the strings that do so, the width probe, input and output that never
// wait on a terminal that stopped reading.  The signal handlers are in
// tty_signals.cpp.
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
#include <limits>
#include <string>

#include "ambiguous_width.h"
#include "tty_parts.h"

namespace term::tty {

volatile sig_atomic_t parts::isTaken = 0;
volatile sig_atomic_t parts::leaving = 0;

using parts::isTaken;
using parts::leaving;

namespace {

int inFd = -1;
int outFd = -1;
// The game's own descriptor of the terminal for writing, non-blocking, so
// that a terminal that stops reading cannot hold the game (the shell's
// descriptor is shared with it and stays as it was).
int writeFd = -1;
struct termios savedSettings;
struct termios rawSettings;
bool isLinuxConsole = false;

volatile sig_atomic_t terminalGone = 0;

// How long the way out waits for the terminal to take the restore string
// before it drops what the terminal has not read yet and tries once more.
constexpr std::uint64_t RestoreWaitUs = 250000;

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
// The probe was sent and no answer came in time: it is still due.
bool widthAnswerDue = false;

// What the terminal has not taken yet: the rest of a frame it stopped
// reading in the middle of.  Sent as soon as it reads again; until then no
// new frame is begun.
std::string pending;
bool drained = false;

sigset_t waitMask;  // the mask while waiting for input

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

// Async-signal-safe.  Writes until everything is written or the monotonic
// clock reaches deadlineUs (0: no waiting at all); returns how much was
// written.
std::size_t writeUntil(const char* bytes, std::size_t length, std::uint64_t deadlineUs) {
    std::size_t done = 0;
    while (done < length && !terminalGone) {
        ssize_t n = ::write(writeFd, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            std::uint64_t now = monotonicUs();
            if (now >= deadlineUs) break;
            struct pollfd p = {writeFd, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>((deadlineUs - now + 999) / 1000));
        } else {
            terminalGone = 1;
        }
    }
    return done;
}

// Async-signal-safe.  The strings of taking over and giving back, which
// must not hold the way out either.
void writeBounded(const char* bytes, int length) {
    writeUntil(bytes, static_cast<std::size_t>(length), monotonicUs() + RestoreWaitUs);
}

// The game's own non-blocking descriptor of the terminal behind fd; fd
// itself (whose writes may block) where the terminal cannot be opened anew.
int openForWriting(int fd) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    int opened = ::open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        if (const char* name = ::ttyname(fd)) {
            opened = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        }
    }
    if (opened >= 0 && !::isatty(opened)) {
        ::close(opened);
        opened = -1;
    }
    return opened >= 0 ? opened : fd;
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
    writeBounded(ambiguous::Probe, sizeof ambiguous::Probe - 1);
    int columns = 0, rows = 0;
    size(columns, rows);
    const int row = ambiguous::answerRow(rows);
    widthAnswerDue = true;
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
        width = ambiguous::takeAnswer(earlyInput, row);
        if (width != Width::Unknown) {
            widthAnswerDue = false;
            return width == Width::Wide;
        }
    }
    return false;
}

// The terminal's descriptors: input from stdin or /dev/tty, output to
// stdout, the input's descriptor or /dev/tty, whichever is a terminal that
// can be written; the settings to give back.
bool openTerminal() {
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
    writeFd = openForWriting(outFd);
    char shiftState = TIOCL_GETSHIFTSTATE;
    isLinuxConsole = ::ioctl(inFd, TIOCLINUX, &shiftState) == 0;
    return true;
}

// Raw mode: every byte as it comes, no echo, no signals from keys, no
// output processing.
struct termios rawFrom(const struct termios& settings) {
    struct termios raw = settings;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace

void parts::leaveTerminal() {
    const Strings& s = strings[currentStrings];
    auto length = static_cast<std::size_t>(s.leaveLength);
    if (writeUntil(s.leave, length, monotonicUs() + RestoreWaitUs) < length && !terminalGone) {
        // The terminal has stopped reading: what it has not read of the
        // game's frames is dropped, and the restore string is what it reads
        // when it reads again (its CAN ends whatever sequence was cut).
        ::tcflush(outFd, TCOFLUSH);
        writeBounded(s.leave, s.leaveLength);
    }
    // TCSANOW: a terminal that no longer reads must not hold the way out.
    ::tcsetattr(inFd, TCSANOW, &savedSettings);
}

void parts::enterRawMode() { ::tcsetattr(inFd, TCSANOW, &rawSettings); }

void parts::enterTerminal() {
    enterRawMode();
    const Strings& s = strings[currentStrings];
    writeBounded(s.enter, s.enterLength);
}

bool takeOver() {
    if (!openTerminal()) {
        return false;
    }
    rawSettings = rawFrom(savedSettings);
    rebuildStrings();

    // The idle game wakes once a second, for its clock; a millisecond of
    // slack lets the kernel wake it together with other timers.  Delays
    // keep their length: they end on absolute deadlines.
    ::prctl(PR_SET_TIMERSLACK, 1000000UL, 0, 0, 0);

    parts::installSignalHandlers(waitMask);

    // Taken before the settings change: a signal in between gives back
    // what was not yet taken, which does no harm.  No signal is held back
    // while the terminal is written to.
    isTaken = 1;
    parts::enterTerminal();
    ambiguousIsWide = probeAmbiguousWidth();
    // Which keyboard protocol the terminal speaks: kitty's answers the first
    // query; every terminal answers the second (device attributes).
    static const char query[] = "\x1b[?u\x1b[c";
    writeBounded(query, sizeof query - 1);
    return true;
}

void giveBack() {
    if (isTaken) {
        // Still taken while the restore is written: a signal meanwhile
        // writes it whole itself before it ends the process.
        leaving = 1;
        pending.clear();
        parts::leaveTerminal();
        isTaken = 0;
        // Keys typed after the last one the game read, and late answers of
        // the terminal, are the game's: they must not reach the shell.
        ::tcflush(inFd, TCIFLUSH);
    }
}

bool taken() { return isTaken != 0; }

bool ambiguousWide() { return ambiguousIsWide; }

bool cursorReportDue() { return widthAnswerDue; }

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

// The restore strings change before the protocol is switched on: a signal
// in between pops flags never pushed, which does no harm.
void pushKittyFlags(int flags) {
    char push[16];
    int n = std::snprintf(push, sizeof push, "\x1b[>%du", flags);
    kittyFlags = flags;
    rebuildStrings();
    writeAll(push, static_cast<std::size_t>(n));
}

void enableModifyOtherKeys() {
    static const char enable[] = "\x1b[>4;2m";
    modifyOtherKeys = true;
    rebuildStrings();
    writeAll(enable, sizeof enable - 1);
}

bool flushOutput() {
    drained = false;
    if (!pending.empty()) {
        std::size_t n = writeUntil(pending.data(), pending.size(), 0);
        pending.erase(0, n);
        if (terminalGone) pending.clear();
    }
    return pending.empty();
}

void writeAll(const char* bytes, std::size_t length) {
    if (!isTaken) return;
    std::size_t n = 0;
    if (flushOutput()) {
        n = writeUntil(bytes, length, 0);
    }
    if (!terminalGone) {
        pending.append(bytes + n, length - n);
    }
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
    // The terminal's input, and its output while it owes the game a read.
    struct pollfd p[2] = {{inFd, POLLIN, 0}, {writeFd, POLLOUT, 0}};
    nfds_t count = pending.empty() ? 1 : 2;
    struct timespec timeout;
    struct timespec* limit = nullptr;
    if (deadlineUs != std::numeric_limits<std::uint64_t>::max()) {
        std::uint64_t now = monotonicUs();
        std::uint64_t left = deadlineUs > now ? deadlineUs - now : 0;
        timeout.tv_sec = static_cast<time_t>(left / 1000000);
        timeout.tv_nsec = static_cast<long>(left % 1000000) * 1000;
        limit = &timeout;
    }
    int r = ::ppoll(p, count, limit, &waitMask);
    if (r <= 0) {
        return 0;  // time up, or a signal
    }
    if (count == 2 && p[1].revents != 0) {
        // It reads again: the rest of the frame goes, then the latest one.
        if (flushOutput()) drained = true;
    }
    if (!(p[0].revents & POLLIN)) {
        if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hangUp();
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

bool attentionWanted() { return parts::signalPending() || drained; }

std::uint64_t monotonicUs() {
    struct timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000u;
}

}  // namespace term::tty
