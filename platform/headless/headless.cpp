// SPDX-License-Identifier: MIT
// The headless front end: a host that runs on a virtual clock, takes keys
// from a script and records what the speaker and the speech driver were given.
#include "headless.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <ostream>
#include <utility>

#include "platform/pc98/jis_keys.h"
#include "platform/platform.h"
#include "platform/services.h"
#include "virtual_clock.h"

namespace headless {

// ---- Keys ---------------------------------------------------------------------

Key keys::main(char c) {
    auto k = [c](int scan) { return Key {static_cast<std::uint8_t>(scan), static_cast<std::uint8_t>(c)}; };
    // The table of typing characters is asked first, and only a character it lacks reaches the
    // switch below, which knows Return, Tab and Esc.
    if (pc98::JisKey key = pc98::jisKeyOf(static_cast<unsigned char>(c)); key.found) {
        return k(key.scan);  // SHIFT characters keep the key state as it is
    }
    switch (c) {
    case '\r': return k(pc98::scan::Return);
    case '\t': return k(pc98::scan::Tab);
    case 0x1B: return k(pc98::scan::Esc);
    // A character with no key still becomes a key press: scan code 0 with the character's byte
    // kept, so text() drops nothing.
    default: return Key {0, static_cast<std::uint8_t>(c)};
    }
}

void PrintTo(const Key& key, std::ostream* os) {
    char text[40];
    std::snprintf(text, sizeof text, "scan 0x%02X, character 0x%02X", key.scan, key.character);
    *os << text;
}

Key keys::pad(char c) {
    // The table's order is the order of the scan codes, so a character's index is its distance
    // from PadMinus: the character at index 3 gets PadMinus + 3. A character that is not on the
    // pad gets scan code 0.
    for (int i = 0; i < pc98::PadKeys; ++i) {
        if (pc98::PadCharacters[i] == c) {
            return Key {static_cast<std::uint8_t>(pc98::scan::PadMinus + i), static_cast<std::uint8_t>(c)};
        }
    }
    return Key {0, static_cast<std::uint8_t>(c)};
}

Key keys::kana(std::uint8_t scan, std::uint8_t katakana) { return Key {scan, katakana}; }

// ---- Script -------------------------------------------------------------------

Script& Script::add(Step step) {
    // Every step passes through here and takes the time left by at(), which is then used up. In
    // at(500).key(a).key(b), a gets 500 and b gets -1, so b waits for the game to ask for input.
    step.atMs = pendingAt_;
    pendingAt_ = -1;
    steps_.push_back(step);
    return *this;
}

Script& Script::key(Key k) { return add(Step {Step::Kind::Key, k}); }

// After at(), only the first key of the list is timed; the others are typed one at each later wait
// for input. The same holds for the characters of text().
Script& Script::keys(std::initializer_list<Key> ks) {
    for (Key k : ks) key(k);
    return *this;
}

Script& Script::text(const char* characters) {
    for (const char* c = characters; *c; ++c) key(keys::main(*c));
    return *this;
}

Script& Script::state(std::uint8_t keyState) {
    Step step {Step::Kind::KeyState};
    step.state = keyState;
    return add(step);
}

Script& Script::idle(std::uint64_t milliseconds) {
    Step step {Step::Kind::Idle};
    step.idleMs = milliseconds;
    return add(step);
}

Script& Script::act(std::function<void()> action) {
    Step step {Step::Kind::Action};
    step.action = std::move(action);
    return add(std::move(step));
}

// Adds no step, only a time for the next one, so a second at() in a row replaces the first. A
// negative time leaves the step untimed, as the host tests for atMs >= 0.
Script& Script::at(std::int64_t milliseconds) {
    pendingAt_ = milliseconds;
    return *this;
}

Script& Script::stop() { return add(Step {Step::Kind::Stop}); }

std::vector<Note> Result::notes() const {
    std::vector<Note> out;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        // A tone lasts until the next change. The last has no next change and gets duration 0:
        // changes at 0, 500 and 800 give durations of 500, 300 and 0.
        std::uint64_t until = i + 1 < tones.size() ? tones[i + 1].atUs : tones[i].atUs;
        out.push_back(Note {tones[i].sounding, tones[i].counter, until - tones[i].atUs});
    }
    return out;
}

// ---- The run in progress ---------------------------------------------------------

namespace {

// Thrown by the host to unwind the game's calls back to runOnMachine, so that an exit of the game
// ends the run and not the test process.
struct ProgramExit {
    int code;
};
// Ends the run from inside a wait or a sleep: stopped is true for a stop step, false when the
// script is used up or the game is stuck.
struct ScriptEnd {
    bool stopped;
};

// How long the game may go on without asking for input while the script has
// nothing timed to bring, before the run is called stuck: a held CTRL that is
// never let go clicks for ever and never looks for keys.
constexpr std::uint64_t StuckAfterUs = 10ull * 60 * 1000000;

// The state of one run. It lives on the stack of runOnMachine, and its pointers borrow that run's
// script, options and result, so none of them may be kept after the run.
struct Session {
    const std::vector<Script::Step>* steps = nullptr;
    std::size_t next = 0;
    VirtualClock clock;  // the machine's clock, from the run's start
    // Holds a meaningful value only while idleStarted is true.
    std::uint64_t idleEndUs = 0;
    bool idleStarted = false;
    bool speech = false;
    const Options* options = nullptr;
    const std::function<void()>* onPresent = nullptr;
    const std::function<bool()>* onInputWait = nullptr;
    bool record = true;
    std::uint64_t lastWaitUs = 0;  // when the game last asked for input, on the clock
    Result* run = nullptr;
};

// Set for the length of a run and null outside it. The host's methods use it without a check, so
// they may be called only during a run, and one run may not start inside another.
Session* session = nullptr;

// The host of the headless machine: the run in progress.
class HeadlessHost final : public pc98::Frontend, public pc98::Speaker, public pc98::SpeechDriver {
public:
    void present() override;
    void waitForInput(int timeoutMs) override;
    std::uint64_t monotonicUs() override { return session->clock.nowUs(); }
    void sleepUntilUs(std::uint64_t deadlineUs) override;
    [[noreturn]] void exitProcess(int code) override { throw ProgramExit {code}; }

    void start() override {}
    void change(bool sounding, std::uint16_t counter, std::uint64_t atUs) override;
    void drain() override {}

    bool available() override { return session->speech; }
    void say(const char* sjisText) override;
    void sayText(const char* utf8Text, bool follows) override;
    const char* language() override { return session->options->language.c_str(); }
    bool fullerWords() override { return session->options->fullerWords; }
};

HeadlessHost theHost;

// The one machine of the headless runs, reset before each.
pc98::Machine theMachine;

const Script::Step* head() {
    if (session->next >= session->steps->size()) return nullptr;
    return &(*session->steps)[session->next];
}

void apply(const Script::Step& step) {
    if (step.kind == Script::Step::Kind::Key) {
        theMachine.keyboard.press(step.key.scan, step.key.character);
    } else if (step.kind == Script::Step::Kind::KeyState) {
        theMachine.keyboard.setKeyState(step.state);
    } else if (step.kind == Script::Step::Kind::Action) {
        // The script moves on only after the action returns. An action must therefore not wait for
        // input itself: it would meet its own step again.
        step.action();
    }
    ++session->next;
    // Lets a following idle step measure its stretch from its own beginning.
    session->idleStarted = false;
}

std::uint64_t idleEnd(const Script::Step& step) {
    // The end is fixed when the step is first looked at, so one stretch can span several waits.
    // With idle(250) and waits of 100 ms, the first two waits time out at 100 and 200, and the
    // third reaches the end at 250 and goes on to the next step.
    if (!session->idleStarted) {
        session->idleStarted = true;
        session->idleEndUs = session->clock.nowUs() + step.idleMs * 1000;
    }
    return session->idleEndUs;
}

// The moment a timed step falls due, on the clock.
std::uint64_t dueAt(const Script::Step& step) {
    // Only for steps with atMs >= 0; the cast would turn -1 into a huge time.
    return session->clock.startUs() + static_cast<std::uint64_t>(step.atMs) * 1000;
}

void checkStuck() {
    const Script::Step* step = head();
    // An untimed key, action or stop does not count, because only a wait for input can reach it. A
    // game that never waits thus ends as ScriptRanOut even with a stop step next.
    bool timeWillBringSomething = step != nullptr && (step->atMs >= 0 || step->kind == Script::Step::Kind::Idle);
    if (!timeWillBringSomething && session->clock.nowUs() > session->lastWaitUs + StuckAfterUs) {
        throw ScriptEnd {false};
    }
}

// Steps due while the game sleeps until limitUs: timed steps, the end of an
// idle stretch, and changes of the key state (hands on the keyboard, not
// keys typed).
void passTime(std::uint64_t limitUs) {
    session->clock.runUntil(
        limitUs,
        []() -> std::uint64_t {
            // Looked up afresh on each call, since applying a step moves the head on.
            const Script::Step* step = head();
            if (step == nullptr) return UINT64_MAX;
            if (step->atMs >= 0) return dueAt(*step);
            if (step->kind == Script::Step::Kind::Idle) return idleEnd(*step);
            if (step->kind == Script::Step::Kind::KeyState) return 0;  // at once
            // Untimed keys, actions and stops never fall due in a sleep; they stay for
            // waitForInput.
            return UINT64_MAX;
        },
        [] { apply(*head()); });
}

}  // namespace

pc98::Machine& machine() { return theMachine; }

namespace {

Result runOnMachine(const Script& script, Options options, const std::function<void()>& body) {
    Result run;
    Session s;
    s.steps = &script.steps();
    s.clock = VirtualClock(options.startSeconds * 1000000);
    s.lastWaitUs = s.clock.startUs();
    s.speech = options.speechPresent;
    s.options = &options;
    s.record = options.record;
    // An empty function becomes a null pointer, so the host tests only the pointer.
    s.onPresent = options.onPresent ? &options.onPresent : nullptr;
    s.onInputWait = options.onInputWait ? &options.onInputWait : nullptr;
    s.run = &run;
    // Must come before anything that can call the host, the beforeStart hook included. The reset
    // precedes that hook so that what the hook puts on the machine is still there when the game
    // starts.
    session = &s;
    theMachine.reset();
    theMachine.host = pc98::Host {&theHost, &theHost, &theHost};
    services::attach(theMachine);
    if (options.beforeStart) options.beforeStart();
    try {
        body();
        run.end = Result::End::Returned;
    } catch (const ProgramExit& e) {
        run.end = Result::End::Exited;
        run.exitCode = e.code;
    } catch (const ScriptEnd& e) {
        run.end = e.stopped ? Result::End::Stopped : Result::End::ScriptRanOut;
    }
    run.elapsedUs = s.clock.elapsedUs();
    // The session is about to go out of scope, so the pointer must not outlive it.
    session = nullptr;
    return run;
}

}  // namespace

Result play(const std::vector<std::string>& arguments, const Script& script, Options options) {
    std::vector<std::string> words {"zomo"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must be complete before this loop and
    // unchanged until the game returns. The closing null is not counted: {"3"} gives argc 2 and
    // argv "zomo", "3", null.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return runOnMachine(script, options, [&] { runGame(static_cast<int>(words.size()), argv.data()); });
}

Result call(void (*procedure)(), const Script& script, Options options) {
    return runOnMachine(script, options, [procedure] { procedure(); });
}

}  // namespace headless

// ---- The host ---------------------------------------------------------------------

namespace headless {

namespace {

void HeadlessHost::present() {
    ++session->run->presents;
    if (session->onPresent) (*session->onPresent)();
}

void HeadlessHost::waitForInput(int timeoutMs) {
    // The game asked for input: time that passes inside the wait (an idle
    // stretch) is not the game's own.
    struct NoteWait {
        // A destructor runs on every way out, the early returns and the throws alike, and reads
        // the clock after it has advanced.
        ~NoteWait() { session->lastWaitUs = session->clock.nowUs(); }
    } noteWait;
    // When the hook gave input, neither the clock nor the script moves.
    if (session->onInputWait && (*session->onInputWait)()) {
        return;
    }
    // A negative timeout waits without limit: no due time can exceed the largest value, so the
    // comparisons below never time out.
    std::uint64_t limit = timeoutMs < 0 ? std::numeric_limits<std::uint64_t>::max()
                                        : session->clock.nowUs() + static_cast<std::uint64_t>(timeoutMs) * 1000;
    for (;;) {
        const Script::Step* step = head();
        // This holds for a short poll too: the first wait after the last step ends the run,
        // whatever its timeout.
        if (step == nullptr) {
            throw ScriptEnd {false};
        }
        using Kind = Script::Step::Kind;
        if (step->kind == Kind::Stop) {
            throw ScriptEnd {true};
        }
        if (step->atMs >= 0) {
            std::uint64_t t = dueAt(*step);
            // Too late for this wait: it times out with no input and the step stays at the head. A
            // wait of 40 ms with the step due in 100 ms returns after 40, leaving 60.
            if (t > limit) {
                session->clock.advanceTo(limit);
                return;
            }
            session->clock.advanceTo(t);
            apply(*step);
            return;
        }
        if (step->kind == Kind::Idle) {
            std::uint64_t end = idleEnd(*step);
            if (end > limit) {
                session->clock.advanceTo(limit);
                return;
            }
            session->clock.advanceTo(end);
            apply(*step);
            // The end of an idle stretch is no input, so the same wait goes on to the next step,
            // still under its first limit.
            continue;
        }
        // An untimed step happens at once and takes no virtual time. Returning after one step lets
        // the game read each key before the next is typed.
        apply(*step);
        return;
    }
}

void HeadlessHost::sleepUntilUs(std::uint64_t deadlineUs) {
    // A deadline before the run's start is raised to the start. The stuck check follows the sleep,
    // so steps that fell due during it have already been applied.
    passTime(std::max(deadlineUs, session->clock.startUs()));
    checkStuck();
}

void HeadlessHost::change(bool sounding, std::uint16_t counter, std::uint64_t atUs) {
    if (!session->record) return;
    // Times are kept relative to the run's start. The subtraction is unsigned, so atUs must be a
    // reading of this clock, not earlier than the start.
    session->run->tones.push_back(ToneEvent {atUs - session->clock.startUs(), sounding, counter});
}

void HeadlessHost::say(const char* sjisText) {
    if (!session->record) return;
    // The game's words go into both lists, while the platform's own go into said alone, which
    // therefore keeps the order between the two.
    session->run->words.emplace_back(sjisText);
    session->run->said.push_back(Said {sjisText, false, false});
}

void HeadlessHost::sayText(const char* utf8Text, bool follows) {
    if (!session->record) return;
    session->run->said.push_back(Said {utf8Text, true, follows});
}

}  // namespace

}  // namespace headless
