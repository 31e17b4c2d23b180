// The game's machine operations, carried out on the shared PC-98 model.
//
// Screen and keyboard operations act on the model directly; the back end is
// asked to act only where the host must: to show the screen before the game
// waits, to bring in keys, to sleep, to sound the speaker and to speak.
//
// Delays run on a timeline of absolute deadlines: each delay ends exactly its
// length after the previous one, however late the host woke, and every tone
// change is stamped with its moment on that timeline.  So a tune's notes last
// their delays to the sample wherever the speaker is rendered.
#include <cstring>

#include "host.h"
#include "machine.h"
#include "platform.h"

namespace {

pc98::TextConsole theConsole;
pc98::Keyboard theKeyboard;

std::uint64_t timelineUs = 0;   // where the last delay ended
std::uint16_t beeperCounterValue = pc98::beeperCounter(2000);
int speechKnown = -1;           // -1 not asked yet, 0 absent, 1 present

// The present moment of the timeline: the end of the last delay, unless the
// game has been busy or idle for longer than the speaker can wait, in which
// case the timeline starts again from now.
std::uint64_t timelineNow() {
    std::uint64_t now = host::monotonicUs();
    if (timelineUs + host::BeeperAnchorSlackUs < now) {
        timelineUs = now;
    }
    return timelineUs;
}

void beeperSet(bool sounding, std::uint16_t counter) {
    beeperCounterValue = counter;
    host::beeperChange(sounding, counter, timelineNow());
}

}  // namespace

namespace machine {

pc98::TextConsole& console() { return theConsole; }
pc98::Keyboard& keyboard() { return theKeyboard; }

void reset() {
    theConsole = pc98::TextConsole();
    theKeyboard = pc98::Keyboard();
    timelineUs = 0;
    beeperCounterValue = pc98::beeperCounter(2000);
    speechKnown = -1;
}

}  // namespace machine

// ---- Console ----------------------------------------------------------------

void clearScreen() { theConsole.clear(); }
void moveCursor(int column, int row) { theConsole.moveCursor(column, row); }
int cursorColumn() { return theConsole.column(); }
int cursorRow() { return theConsole.row(); }
void setColour(int colour) { theConsole.setTextColour(colour); }
void setAttribute(int attribute) { theConsole.setTextAttribute(attribute); }
void writeText(const char* text) { theConsole.writeText(text, std::strlen(text)); }
void writeConsole(const char* text) { theConsole.writeConsole(text, std::strlen(text)); }
void saveScreen(std::uint8_t* buffer) { theConsole.save(buffer); }
void restoreScreen(const std::uint8_t* buffer) { theConsole.restore(buffer); }

// ---- Keyboard ---------------------------------------------------------------

std::uint16_t peekKey() {
    if (theKeyboard.empty()) {
        // Nothing typed: show the screen and wait a moment for a key, so an
        // idle game sleeps instead of spinning, yet answers a key at once.
        host::present();
        host::waitForInput(machine::IdlePollMs);
    }
    return theKeyboard.peek();
}

void flushKeys() { theKeyboard.flush(); }

int readKeyNoWait() { return theKeyboard.take(); }

int readKey() {
    while (theKeyboard.empty()) {
        host::present();
        host::waitForInput(-1);
    }
    return theKeyboard.take();
}

std::uint8_t modifierState() { return theKeyboard.keyState(); }

void getKeyDefinition(int keyNumber, std::uint8_t* buffer) {
    theKeyboard.getDefinition(keyNumber, buffer);
}

void setKeyDefinition(int keyNumber, const std::uint8_t* definition) {
    theKeyboard.setDefinition(keyNumber, definition);
}

// ---- Sound and time -----------------------------------------------------------

void toneOn(unsigned hertz) { beeperSet(true, pc98::beeperCounter(hertz)); }

void toneOff() { beeperSet(false, beeperCounterValue); }

void delayMs(unsigned milliseconds) {
    host::present();
    std::uint64_t start = timelineNow();
    timelineUs = start + static_cast<std::uint64_t>(milliseconds) * 1000;
    host::sleepUntilUs(timelineUs);
}

std::int32_t secondsNow() {
    return static_cast<std::int32_t>(host::monotonicUs() / 1000000);
}

void exitProgram(int code) {
    host::present();
    host::beeperDrain();
    host::exitProcess(code);
}

// ---- Speech driver --------------------------------------------------------------

void speechDriverSignature(std::uint8_t* signature) {
    if (speechKnown < 0) {
        speechKnown = host::speechAvailable() ? 1 : 0;
    }
    // With no driver the bytes before the handler are whatever memory holds;
    // zeros stand for that.
    static constexpr std::uint8_t present[SpeechSignatureBytes] = {'V', 'D', 'M', '1', '0', '0'};
    for (int i = 0; i < SpeechSignatureBytes; ++i) {
        signature[i] = speechKnown ? present[i] : 0;
    }
}

void callSpeechDriver(const char* text) { host::speechSay(text); }
