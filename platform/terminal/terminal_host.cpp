// SPDX-License-Identifier: MIT
// The terminal front end: the session (decoder and renderer) fed
// from the tty, the monotonic clock, and the terminal given back on the way
// out.
#include "terminal_host.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "platform/readout.h"
#include "session.h"
#include "tty.h"

namespace {

constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();
// The Linux console tells SHIFT and CTRL only when asked: while the game
// waits there, it asks this often.
constexpr std::uint64_t ConsoleShiftPollUs = 50000;

pc98::Machine* machine = nullptr;
std::unique_ptr<term::Session> session;
std::string frame;

void switchProtocols() {
    switch (session->takeProtocolChange()) {
    case term::Session::Protocol::Kitty: term::tty::pushKittyFlags(term::Session::KittyFlags); break;
    case term::Session::Protocol::ModifyOtherKeys: term::tty::enableModifyOtherKeys(); break;
    case term::Session::Protocol::None: break;
    }
}

bool pollConsole() {
    bool shift = false, ctrl = false, alt = false;
    if (term::tty::pollShiftState(shift, ctrl, alt)) {
        return session->modifiersPolled(shift, ctrl, alt);
    }
    return false;
}

// The words asked for by the keys just read, said while the game waits.
void answerRequests() {
    for (char letter : session->takeRequests()) {
        if (std::optional<readout::Request> request = readout::requestOf(static_cast<char32_t>(letter))) {
            readout::ask(*machine, *request);
        }
    }
}

// Reads input until the deadline or, with stopAtInput, until something came
// (or a signal asks for a repaint, or the terminal has taken the rest of a
// frame).
void readInput(std::uint64_t deadlineUs, bool stopAtInput) {
    char buffer[4096];
    for (;;) {
        if (pollConsole() && stopAtInput) return;
        std::uint64_t now = term::tty::monotonicUs();
        if (now >= deadlineUs) return;
        std::uint64_t wake = session->nextDeadlineUs();
        if (term::tty::linuxConsole()) wake = std::min(wake, now + ConsoleShiftPollUs);
        if (wake > deadlineUs) wake = deadlineUs;
        std::size_t n = term::tty::waitAndRead(wake, buffer, sizeof buffer);
        now = term::tty::monotonicUs();
        bool got = n > 0 ? session->input(buffer, n, now) : session->tick(now);
        switchProtocols();
        answerRequests();
        if (stopAtInput && (got || term::tty::attentionWanted())) return;
    }
}

// The host's screen, keyboard, clock and way out, on the terminal.
class TerminalFrontend final : public pc98::Frontend {
public:
    void present() override;
    void waitForInput(int timeoutMs) override;
    std::uint64_t monotonicUs() override { return term::tty::monotonicUs(); }
    void sleepUntilUs(std::uint64_t deadlineUs) override;
    [[noreturn]] void exitProcess(int code) override;
};

TerminalFrontend theFrontend;

}  // namespace

namespace term {

pc98::Frontend* start(pc98::Machine& m) {
    if (!tty::takeOver()) {
        return nullptr;
    }
    machine = &m;
    const char* name = std::getenv("TERM");
    bool console = tty::linuxConsole() || (name != nullptr && std::string(name) == "linux");
    ColourMode colours = tty::linuxConsole() ? ColourMode::Basic : colourModeFor(name, std::getenv("COLORTERM"));
    session = std::make_unique<Session>(m.console, m.keyboard, DecoderOptions {console}, colours);
    session->setAmbiguousWide(tty::ambiguousWide());
    // The answers to the queries just sent are answers when they come, not keys.
    session->awaitAnswers(tty::cursorReportDue(), tty::monotonicUs());
    return &theFrontend;
}

}  // namespace term

namespace {

void TerminalFrontend::present() {
    if (!session || !term::tty::taken()) return;
    // The terminal has not read the last frame whole: this one is dropped,
    // the latest goes once it reads again.
    if (!term::tty::flushOutput()) return;
    static int columns = 0;
    static int rows = 0;
    bool repaint = term::tty::takeRepaint();
    repaint = term::tty::takeResized() || repaint;
    if (repaint || columns == 0) {
        term::tty::size(columns, rows);
    }
    frame.clear();
    session->frame(columns, rows, repaint, frame);
    if (!frame.empty()) {
        term::tty::writeAll(frame.data(), frame.size());
    }
}

void TerminalFrontend::waitForInput(int timeoutMs) {
    if (!session) return;
    session->noteKeysTaken();
    // A key held back behind CTRL may have gone into the buffer just now.
    if (!machine->keyboard.empty()) return;
    std::uint64_t deadline =
        timeoutMs < 0 ? Never : term::tty::monotonicUs() + static_cast<std::uint64_t>(timeoutMs) * 1000;
    readInput(deadline, true);
}

void TerminalFrontend::sleepUntilUs(std::uint64_t deadlineUs) {
    if (!session) return;
    session->noteKeysTaken();
    readInput(deadlineUs, false);
}

void TerminalFrontend::exitProcess(int code) {
    term::tty::giveBack();
    std::exit(code);
}

}  // namespace
