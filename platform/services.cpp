// The game's machine operations, carried out on the shared PC-98 model.
//
// Screen and keyboard operations act on the model directly; the back end is
// asked to act only where the host must: to show the screen before the game
// waits, to bring in keys, to sleep, to sound the speaker and to speak.
//
// Delays run on a timeline of absolute deadlines: each delay ends exactly its
// length after the previous one, however late the host woke, and every tone
// change is stamped with its moment on that timeline.  So a tune's notes last
// their delays to the sample wherever the speaker is rendered.  The timeline
// only starts again from the clock's present reading while the beeper is
// silent: a tune is never stretched by a late wake-up, it starts late as a
// whole at worst.
#include <algorithm>
#include <cstring>

#include "host.h"
#include "machine.h"
#include "platform.h"

namespace {

pc98::TextConsole theConsole;
pc98::Keyboard theKeyboard;

std::uint64_t timelineUs = 0;   // where the last delay ended
std::uint16_t beeperCounterValue = pc98::beeperCounter(2000);
bool beeperSounding = false;
int speechKnown = -1;           // -1 not asked yet, 0 absent, 1 present

// The present moment of the timeline.  While the beeper sounds it is the
// end of the last delay, however late the game woke from it, so the notes of
// a tune follow one another exactly.  While it is silent the timeline keeps
// up with the clock: a tune starts when the game starts it.
std::uint64_t timelineNow() {
    if (!beeperSounding) {
        timelineUs = std::max(timelineUs, host::monotonicUs());
    }
    return timelineUs;
}

void beeperSet(bool sounding, std::uint16_t counter) {
    std::uint64_t at = timelineNow();
    beeperCounterValue = counter;
    beeperSounding = sounding;
    host::beeperChange(sounding, counter, at);
}

// How long a look at an empty key buffer waits for input: until the clock
// reaches its next whole second (and a millisecond more), when the play
// loop has a new second to show.  A key ends the wait at once.
int msToNextSecond() {
    std::uint64_t intoSecond = host::monotonicUs() % 1000000;
    return static_cast<int>((1000000 - intoSecond) / 1000) + 1;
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
    beeperSounding = false;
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
        // Nothing typed: show the screen and sleep until a key comes or the
        // clock has a new second, so an idle game wakes once a second, yet
        // answers a key at once.
        host::present();
        host::waitForInput(msToNextSecond());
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
