// SPDX-License-Identifier: MIT
#include "scripted_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/headless/virtual_clock.h"
#include "platform/pc98/beeper.h"
#include "platform/pc98/machine.h"
#include "platform/platform.h"
#include "platform/services.h"
#include "session.h"
#include "vterm_screen.h"

namespace scripted {

// Runs the whole game against a script instead of a player: the Step builders describe what to do,
// and play() wires a machine, a terminal session and an emulated screen together before calling
// runGame. Control then comes back through ScriptedHost. waitForInput advances the virtual clock
// and takes steps, while present sends each frame to both the recorded output and the emulator,
// then checks it. Everything shares the one Run behind the run pointer, so play() must set that
// before the game calls the host. The first problem found by a check is kept while the game plays
// on, and finish turns it into the exit code.
Step keys(std::string bytes, std::uint64_t idleMs) { return Step {std::move(bytes), idleMs, 0, 0, 0, {}}; }
Step resize(int columns, int rows) { return Step {{}, 0, columns, rows, 0, {}}; }
Step shows(int row, std::string text) { return Step {{}, 0, 0, 0, row, std::move(text)}; }
// Step is filled by position, so these initialisers depend on the order of its members. The other
// builders stop at checkText and leave heardHz at 0, which takeStep reads as not being a tone
// check.
Step heard(unsigned hertz) { return Step {{}, 0, 0, 0, 0, {}, hertz}; }

// The direction indexes the table unchecked and must be 0 to 3; 1, for example, gives ESC [ D.
std::string arrowKey(int direction) {
    static const char* const arrows[4] = {"\x1b[C", "\x1b[D", "\x1b[A", "\x1b[B"};
    return arrows[direction];
}

namespace {

struct Run {
    std::vector<Step> steps;
    std::size_t next = 0;
    headless::VirtualClock clock {1000000000};
    // Kept across calls of waitForInput, together with stepWaiting, so that a step's idle time can
    // span several short waits of the game.
    std::uint64_t stepStartUs = 0;  // when the player began waiting for the next step
    bool stepWaiting = false;
    Options options;
    int columns = 80;
    int rows = 25;
    std::unique_ptr<term::Session> session;
    std::unique_ptr<vtest::Screen> screen;
    std::string output;
    std::string problem;
    int frames = 0;
    std::vector<std::uint16_t> tones;  // the counter of every tone sounded
    std::size_t tonesBefore = 0;       // how many had sounded when the last step was taken
};

Run* run = nullptr;

// The host of the machine: the script, the virtual clock and libvterm.
class ScriptedHost final : public pc98::Frontend, public pc98::Speaker, public pc98::SpeechDriver {
public:
    void present() override;
    void waitForInput(int timeoutMs) override;
    std::uint64_t monotonicUs() override { return run->clock.nowUs(); }
    void sleepUntilUs(std::uint64_t deadlineUs) override;
    [[noreturn]] void exitProcess(int code) override;

    void start() override {}
    void change(bool sounding, std::uint16_t counter, std::uint64_t) override {
        // Only the start of a tone is logged; a change to silence leaves no entry.
        if (sounding) run->tones.push_back(counter);
    }
    void drain() override {}

    bool available() override { return false; }
    void say(const char*) override {}
};

ScriptedHost theHost;
pc98::Machine theMachine;

[[noreturn]] void finish(int code) {
    if (run->problem.empty()) {
        for (const std::string& text : run->options.mustSend) {
            if (run->output.find(text) == std::string::npos) {
                // The texts are searched for only when no frame or step failed, so a missing text
                // never hides an earlier problem.
                run->problem = "never sent: " + text;
                code = MissingText;
                break;
            }
        }
    } else if (code != ScriptRanOut) {
        // A recorded problem replaces the game's own exit code, even when the game ended normally.
        code = BadFrame;
    }
    if (!run->problem.empty()) {
        std::fprintf(stderr, "%s\n", run->problem.c_str());
    }
    // _exit does not flush stdio buffers, so the message is flushed by hand.
    std::fflush(stderr);
    ::_exit(code);
}

// An erase other than the clear before a full redraw: what it erases takes
// the terminal's default background, or (without background-colour erase)
// none of the pen's.  Returns the sequence, or nothing.
std::string eraseIn(const std::string& out) {
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] != '\x1b' || out[i + 1] != '[') continue;
        std::size_t end = i + 2;
        while (end < out.size() && out[end] >= 0x20 && out[end] <= 0x3F) ++end;
        // A sequence cut off at the end of the output has no final byte to judge, so the search
        // ends there.
        if (end >= out.size()) break;
        std::string sequence = out.substr(i, end + 1 - i);
        char final = out[end];
        bool erase = final == 'X' || final == 'K' || final == 'L' || final == 'M' || final == 'P' || final == '@' ||
                     (final == 'J' && sequence != "\x1b[2J");
        // The ESC is dropped to keep the report printable: ESC [ 2 K comes back as "[2K", and
        // present() writes the word ESC before it.
        if (erase) return sequence.substr(1);
        i = end;
    }
    return {};
}

void passTime(std::uint64_t untilUs) {
    // the decoder's own deadlines (a lone ESC) fall due on the way
    run->clock.runUntil(
        untilUs, [] { return run->session->nextDeadlineUs(); }, [] { run->session->tick(run->clock.nowUs()); });
}

}  // namespace

void play(const std::vector<std::string>& arguments, const std::vector<Step>& steps, Options options) {
    static Run theRun;
    run = &theRun;
    run->steps = steps;
    run->options = options;
    run->columns = options.columns;
    run->rows = options.rows;
    theMachine.reset();
    theMachine.host = pc98::Host {&theHost, &theHost, &theHost};
    services::attach(theMachine);
    term::DecoderOptions decoding;
    decoding.linuxConsole = options.linuxConsole;
    run->session = std::make_unique<term::Session>(theMachine.console, theMachine.keyboard, decoding, options.colours);
    run->screen = std::make_unique<vtest::Screen>(options.rows, options.columns);

    std::vector<std::string> words {"zomo"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here on. The closing
    // null is not counted in the argc passed below.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    runGame(static_cast<int>(words.size()), argv.data());
}

}  // namespace scripted

namespace scripted {

namespace {

void ScriptedHost::present() {
    std::string out;
    run->session->frame(run->columns, run->rows, false, out);
    // A frame that sends nothing is not counted, so the frame numbers in reports count only calls
    // that produced output.
    if (out.empty()) return;
    ++run->frames;
    run->output += out;
    run->screen->feed(out);
    // The emulator has been fed by now even if an earlier frame failed, so its screen stays in
    // step with the output, and the first problem is not overwritten.
    if (!run->problem.empty()) return;
    std::string erase = eraseIn(out);
    if (!erase.empty()) {
        run->problem = "frame " + std::to_string(run->frames) + " erases with ESC" + erase;
        return;
    }
    // Below 80 x 24 the screen is not compared with the console, but the erase and scroll checks
    // still apply.
    if (run->columns >= 80 && run->rows >= 24) {
        std::string report = vtest::compare(*run->screen, theMachine.console, run->options.colours);
        if (!report.empty()) {
            run->problem = "frame " + std::to_string(run->frames) + " differs:\n" + report;
        } else if (!vtest::outsideIsBlank(*run->screen)) {
            run->problem = "frame " + std::to_string(run->frames) + " wrote outside the screen";
        }
    }
    if (run->screen->scrolledLines() > 0 && run->problem.empty()) {
        run->problem = "frame " + std::to_string(run->frames) + " scrolled the terminal";
    }
}

// Nothing left to type: the last keys were read, or a lone ESC is still
// waiting for its timeout (which comes before limit); else the script ran
// out while the game waited for a key.
void scriptDone(std::uint64_t limit) {
    std::uint64_t deadline = run->session->nextDeadlineUs();
    // UINT64_MAX stands for no deadline. It needs its own test because an endless wait has the
    // same value as its limit, and the first comparison alone would accept it.
    if (deadline <= limit && deadline != UINT64_MAX) {
        passTime(deadline);
        return;
    }
    run->problem = "the script ran out while the game waited for a key";
    finish(ScriptRanOut);
}

void checkHeard(const Step& step) {
    // The tones are stored as counters, so the wanted pitch is converted before the search, which
    // begins at the first tone after tonesBefore.
    bool heard = std::find(run->tones.begin() + static_cast<std::ptrdiff_t>(run->tonesBefore), run->tones.end(),
                           pc98::beeperCounter(step.heardHz)) != run->tones.end();
    if (!heard && run->problem.empty()) {
        run->problem = "step " + std::to_string(run->next) + ": no " + std::to_string(step.heardHz) +
                       " Hz tone since the step before";
    }
}

void checkShown(const Step& step) {
    // Steps count rows from 1 and the emulator from 0, so row 25 is read as 24.
    std::string seen = run->screen->rowText(step.checkRow - 1);
    if (seen.find(step.checkText) == std::string::npos && run->problem.empty()) {
        run->problem = "step " + std::to_string(run->next) + ": row " + std::to_string(step.checkRow) + " shows \"" +
                       seen + "\", not \"" + step.checkText + "\"";
    }
}

// Takes a step that has come due; true when it gave the game something to
// look at (keys, a resized terminal).
bool takeStep(const Step& step) {
    // Tone checks come before tonesBefore is moved, so several in a row search the same tones.
    // Every other step moves it, including shows(): a heard() placed after a shows() no longer
    // finds what sounded before that.
    if (step.heardHz > 0) {
        checkHeard(step);
        return false;
    }
    run->tonesBefore = run->tones.size();
    if (step.checkRow > 0) {
        checkShown(step);
        return false;
    }
    if (step.columns > 0) {
        run->columns = step.columns;
        run->rows = step.rows;
        // The emulator takes its new size before the redraw is fed to it, since those bytes are
        // laid out for the new size.
        run->screen->resize(step.rows, step.columns);
        // a resized terminal is drawn afresh
        std::string out;
        run->session->frame(run->columns, run->rows, true, out);
        run->output += out;
        run->screen->feed(out);
        return true;
    }
    bool got = run->session->input(step.bytes.data(), step.bytes.size(), run->clock.nowUs());
    run->session->takeProtocolChange();
    return got;
}

void ScriptedHost::waitForInput(int timeoutMs) {
    run->session->noteKeysTaken();
    // Keys still unread are left for the game before another step is taken.
    if (!theMachine.keyboard.empty()) return;
    std::uint64_t limit =
        timeoutMs < 0 ? UINT64_MAX : run->clock.nowUs() + static_cast<std::uint64_t>(timeoutMs) * 1000;
    for (;;) {
        if (run->next >= run->steps.size()) {
            scriptDone(limit);
            return;
        }
        const Step& step = run->steps[run->next];
        if (!run->stepWaiting) {
            run->stepWaiting = true;
            run->stepStartUs = run->clock.nowUs();
        }
        // With idleMs 300 and back-to-back waits of 100 ms, the first two calls run to their
        // limits and return. In the third, due equals limit and the step is taken.
        std::uint64_t due = run->stepStartUs + step.idleMs * 1000;
        if (due > limit) {
            passTime(limit);
            return;
        }
        passTime(due);
        run->stepWaiting = false;
        ++run->next;
        // A check, or input that yields nothing for the game, does not end the wait; the next step
        // is tried against the same limit.
        if (takeStep(step)) return;
    }
}

void ScriptedHost::sleepUntilUs(std::uint64_t deadlineUs) {
    run->session->noteKeysTaken();
    passTime(deadlineUs);
}

void ScriptedHost::exitProcess(int code) { finish(code); }

}  // namespace

}  // namespace scripted
