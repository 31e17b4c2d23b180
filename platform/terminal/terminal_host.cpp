// The host hooks on a real terminal: the console model drawn by the
// renderer, keys decoded into the machine's keyboard, the monotonic clock,
// and the terminal given back on the way out.
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "key_decoder.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "renderer.h"
#include "terminal_host.h"
#include "tty.h"

namespace {

// The kitty keyboard flags asked for: disambiguate (1), event types (2),
// alternate keys (4), every key as an escape code (8), the text typed (16).
constexpr int KittyFlags = 31;
constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();

term::KeyDecoder decoder;
term::Renderer renderer;
std::vector<term::InputEvent> events;
std::string frame;
int columns = 80;
int rows = 25;
std::uint64_t shownGeneration = 0;
bool forceFrame = true;
bool kittyPushed = false;
bool otherKeysOn = false;

// The key that brought SHIFT or GRPH with it, as a place in the key buffer
// (1 = the head); 0 when there is none.
int heldPlace = 0;
int bufferCount = 0;

// Puts the decoded events into the machine; true when a key or a change of
// the key state came in.
bool apply() {
    pc98::Keyboard& keyboard = machine::keyboard();
    bool any = false;
    bool keyStruck = false;
    for (const term::InputEvent& e : events) {
        switch (e.kind) {
        case term::InputEvent::Kind::Key:
            keyboard.setKeyState(e.keyState);
            keyboard.press(e.scan, e.character);
            keyStruck = true;
            any = true;
            break;
        case term::InputEvent::Kind::KeyState:
            keyboard.setKeyState(e.keyState);
            any = true;
            break;
        case term::InputEvent::Kind::KittySupported:
            if (!kittyPushed) {
                kittyPushed = true;
                term::tty::pushKittyFlags(KittyFlags);
                decoder.setKittyActive(true);
            }
            break;
        case term::InputEvent::Kind::DeviceAttributes:
            // No kitty answer came before it: xterm's modifyOtherKeys at
            // least tells SHIFT+SPACE from SPACE.
            if (!kittyPushed && !otherKeysOn && !term::tty::linuxConsole()) {
                otherKeysOn = true;
                term::tty::enableModifyOtherKeys();
            }
            break;
        }
    }
    events.clear();
    if (keyStruck) {
        heldPlace = decoder.keyModifiersHeld() ? keyboard.count() : 0;
    }
    bufferCount = keyboard.count();
    return any;
}

// Keys taken from the buffer since the last look: once the key that brought
// SHIFT or GRPH is gone, they are let go.
void noteKeysTaken() {
    int count = machine::keyboard().count();
    if (heldPlace > 0) {
        int taken = bufferCount - count;
        if (taken > 0) heldPlace -= taken;
        if (heldPlace <= 0) {
            heldPlace = 0;
            decoder.releaseKeyModifiers(events);
            apply();
        }
    }
    bufferCount = count;
}

void pollConsole() {
    bool shift = false, ctrl = false, alt = false;
    if (term::tty::pollShiftState(shift, ctrl, alt)) {
        decoder.setPolledModifiers(shift, ctrl, alt, events);
    }
}

// Reads input until the deadline or, with stopAtInput, until something came.
void readInput(std::uint64_t deadlineUs, bool stopAtInput) {
    char buffer[4096];
    for (;;) {
        pollConsole();
        if (apply() && stopAtInput) return;
        std::uint64_t now = term::tty::monotonicUs();
        if (now >= deadlineUs) return;
        std::uint64_t wake = decoder.nextDeadlineUs();
        if (wake > deadlineUs) wake = deadlineUs;
        std::size_t n = term::tty::waitAndRead(wake, buffer, sizeof buffer);
        now = term::tty::monotonicUs();
        if (n > 0) {
            decoder.feed(buffer, n, now, events);
        } else {
            decoder.tick(now, events);
        }
        if (apply() && stopAtInput) return;
        if (term::tty::attentionWanted() && stopAtInput) return;
    }
}

}  // namespace

namespace term {

bool start() {
    if (!tty::takeOver()) {
        return false;
    }
    const char* name = std::getenv("TERM");
    bool console = tty::linuxConsole() || (name != nullptr && std::string(name) == "linux");
    decoder = KeyDecoder(DecoderOptions {console});
    renderer.setColourMode(tty::linuxConsole() ? ColourMode::Basic
                                               : colourModeFor(name, std::getenv("COLORTERM")));
    tty::size(columns, rows);
    renderer.invalidate();
    forceFrame = true;
    return true;
}

}  // namespace term

namespace host {

void present() {
    if (!term::tty::taken()) return;
    noteKeysTaken();
    if (term::tty::takeResized()) {
        term::tty::size(columns, rows);
        renderer.invalidate();
        forceFrame = true;
    }
    if (term::tty::takeRepaint()) {
        term::tty::size(columns, rows);
        renderer.invalidate();
        forceFrame = true;
    }
    pc98::TextConsole& console = machine::console();
    std::vector<pc98::SecretRun> hidden = console.takeSecretRuns();
    if (!forceFrame && hidden.empty() && console.generation() == shownGeneration) {
        return;
    }
    frame.clear();
    renderer.render(console, hidden, columns, rows, frame);
    shownGeneration = console.generation();
    forceFrame = false;
    if (!frame.empty()) {
        term::tty::writeAll(frame.data(), frame.size());
    }
}

void waitForInput(int timeoutMs) {
    noteKeysTaken();
    std::uint64_t deadline = timeoutMs < 0 ? Never
                                           : term::tty::monotonicUs() + static_cast<std::uint64_t>(timeoutMs) * 1000;
    readInput(deadline, true);
}

std::uint64_t monotonicUs() { return term::tty::monotonicUs(); }

void sleepUntilUs(std::uint64_t deadlineUs) {
    noteKeysTaken();
    readInput(deadlineUs, false);
}

void exitProcess(int code) {
    term::tty::giveBack();
    std::exit(code);
}

}  // namespace host
