// SPDX-License-Identifier: MIT
// The game's machine operations, carried out on the shared PC-98 model.
//
// Screen and keyboard operations act on the model directly; the back end is
// asked to act only where the host must: to show the screen before the game
// waits, to bring in keys, to sleep, to sound the speaker and to speak.  Tone
// changes and delays keep to the model's beeper timeline (pc98::Beeper).
#include "platform/services.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/readout.h"

// The two views of the machine agree: what the game is told (platform.h) and
// what the model holds.
static_assert(pc98::Columns == ScreenColumns && pc98::Rows == ScreenRows);
static_assert(sizeof(pc98::Cell) * pc98::Cells == ScreenBufferBytes);
static_assert(pc98::FunctionKeys == FunctionKeyCount && pc98::DefinitionBytes == KeyDefinitionBytes);

namespace {

pc98::Machine* machine = nullptr;

pc98::Frontend& frontend() { return *machine->host.frontend; }

void beeperSet(bool sounding, std::uint16_t counter) {
    machine->beeper.set(*machine->host.speaker, frontend(), sounding, counter);
}

// Whether the game has said words of its own since it last waited for a key.
bool saidSinceKeyWait = false;

// Before the game waits in a delay: the words asked for while keys were
// still to be taken, and the speech driver sends what it was handed.
void beforeWaiting() {
    readout::answerWaiting(*machine);
    machine->host.speech->handOver();
}

// Before the game waits for a key: the fuller words for what the last key
// did, after the game's own, then everything sent.
void beforeKeyWait() {
    readout::beforeKeyWait(*machine->host.speech, saidSinceKeyWait);
    saidSinceKeyWait = false;
    beforeWaiting();
}

// How long a look at an empty key buffer waits for input: until the clock
// reaches its next whole second (and a millisecond more), when the play
// loop has a new second to show.  A key ends the wait at once.
int msToNextSecond() {
    std::uint64_t intoSecond = frontend().monotonicUs() % 1000000;
    return static_cast<int>((1000000 - intoSecond) / 1000) + 1;
}

}  // namespace

namespace services {

void attach(pc98::Machine& m) {
    machine = &m;
    saidSinceKeyWait = false;
    readout::reset();
}

}  // namespace services

// ---- Console ----------------------------------------------------------------

void clearScreen() { machine->console.clear(); }
void moveCursor(int column, int row) { machine->console.moveCursor(column, row); }
int cursorColumn() { return machine->console.column(); }
int cursorRow() { return machine->console.row(); }
void setColour(Colour colour) { machine->console.setTextColour(colour); }
void setAttribute(int attribute) { machine->console.setTextAttribute(attribute); }
void writeText(const char* text) { machine->console.writeText(text, std::strlen(text)); }
void writeConsole(const char* text) { machine->console.writeConsole(text, std::strlen(text)); }
void saveScreen(std::uint8_t* buffer) { machine->console.save(buffer); }
void restoreScreen(const std::uint8_t* buffer) { machine->console.restore(buffer); }

// ---- Keyboard ---------------------------------------------------------------

std::uint16_t peekKey() {
    if (machine->keyboard.empty()) {
        // Nothing typed: show the screen and sleep until a key comes or the
        // clock has a new second, so an idle game wakes once a second, yet
        // answers a key at once.
        beforeKeyWait();
        frontend().present();
        frontend().waitForInput(msToNextSecond());
    }
    return machine->keyboard.peek();
}

void flushKeys() { machine->keyboard.flush(); }

int readKeyNoWait() { return machine->keyboard.take(); }

int readKey() {
    while (machine->keyboard.empty()) {
        beforeKeyWait();
        frontend().present();
        frontend().waitForInput(-1);
    }
    return machine->keyboard.take();
}

std::uint8_t modifierState() { return machine->keyboard.keyState(); }

void getKeyDefinition(int keyNumber, std::uint8_t* buffer) { machine->keyboard.getDefinition(keyNumber, buffer); }

void setKeyDefinition(int keyNumber, const std::uint8_t* definition) {
    machine->keyboard.setDefinition(keyNumber, definition);
}

// ---- Sound and time -----------------------------------------------------------

void toneOn(unsigned hertz) { beeperSet(true, pc98::beeperCounter(hertz)); }

void toneOff() { beeperSet(false, machine->beeper.counter()); }

void delayMs(unsigned milliseconds) {
    beforeWaiting();
    frontend().present();
    frontend().sleepUntilUs(machine->beeper.delay(frontend(), milliseconds));
}

std::int32_t secondsNow() { return static_cast<std::int32_t>(frontend().monotonicUs() / 1000000); }

void exitProgram(int code) {
    beforeWaiting();
    frontend().present();
    machine->host.speaker->drain();
    frontend().exitProcess(code);
    std::abort();  // not reached: exitProcess ends the process
}

// ---- Speech driver --------------------------------------------------------------

void speechDriverSignature(std::uint8_t* signature) {
    bool there = machine->host.speech->available();
    // With no driver the bytes before the handler are whatever memory holds;
    // zeros stand for that.
    static constexpr std::uint8_t present[SpeechSignatureBytes] = {'V', 'D', 'M', '1', '0', '0'};
    for (int i = 0; i < SpeechSignatureBytes; ++i) {
        signature[i] = there ? present[i] : 0;
    }
}

void callSpeechDriver(const char* text) {
    saidSinceKeyWait = true;
    machine->host.speech->say(text);
}
