// SPDX-License-Identifier: MIT
#include "feedback/tunes.h"

#include "feedback/speech.h"
#include "platform/platform.h"

namespace {

template <std::size_t N>
constexpr Tune tune(const ToneStep (&steps)[N], int repeats = 1) {
    return Tune {steps, N, repeats};
}

constexpr ToneStep singleSteps[] = {{2300, 100}};
constexpr ToneStep doubleSteps[] = {{2300, 70}, {2600, 70}};
constexpr ToneStep clickSteps[] = {{6000, 10}};
constexpr ToneStep confirmSteps[] = {{1750, 80}, {1400, 180}};
constexpr ToneStep farewellSteps[] = {{712, 80}, {950, 80}, {1425, 80}, {1900, 80}};
// The four slides share their first note; the second rises for right and
// up and falls for left and down.
constexpr ToneStep moveRightSteps[] = {{1200, 30}, {1345, 30}};
constexpr ToneStep moveLeftSteps[] = {{1200, 30}, {1070, 30}};
constexpr ToneStep moveUpSteps[] = {{1200, 30}, {1600, 30}};
constexpr ToneStep moveDownSteps[] = {{1200, 30}, {800, 30}};
constexpr ToneStep panicSteps[] = {{880, 25}, {1550, 25}, {1760, 25}};
constexpr ToneStep alarmSteps[] = {{750, 2}, {1000, 2}};
constexpr int AlarmRepeats = 40;

}  // namespace

void playTune(const Tune& t) {
    for (int repeat = 0; repeat < t.repeats; ++repeat) {
        for (int i = 0; i < t.stepCount; ++i) {
            // No gap between notes: the next toneOn changes the pitch.
            toneOn(t.steps[i].hertz);
            delayMs(t.steps[i].milliseconds);
        }
    }
    silence();
}

void silence() {
    toneOn(2000);
    toneOff();
}

void tuneSingle() { playTune(tune(singleSteps)); }
void tuneDouble() { playTune(tune(doubleSteps)); }
void tuneClick() { playTune(tune(clickSteps)); }
void tuneConfirm() { playTune(tune(confirmSteps)); }
void tuneFarewell() { playTune(tune(farewellSteps)); }
void tuneMoveRight() { playTune(tune(moveRightSteps)); }
void tuneMoveLeft() { playTune(tune(moveLeftSteps)); }
void tuneMoveUp() { playTune(tune(moveUpSteps)); }
void tuneMoveDown() { playTune(tune(moveDownSteps)); }
void tunePanic() { playTune(tune(panicSteps, 5)); }

void tuneSweep() {
    for (unsigned hertz = 500; hertz <= 1500; hertz += 2) {
        toneOn(hertz);
        delayMs(2);
    }
    silence();
}

void tunePanicKey(std::uint16_t key) {
    // Formed in 16 bits, as the beeper takes it: at most 19,125 Hz for a byte.
    toneOn(static_cast<std::uint16_t>(key * 50));
    delayMs(100);
    toneOn(static_cast<std::uint16_t>(key * 75));
    delayMs(100);
    silence();
}

void errorAlarm() {
    writeConsole("\033[25;1H\033[0K");
    setColour(Colour::Red);
    writeText(" ＥＲＲＯＲ"_sj);
    setColour(Colour::White);
    for (int repeat = 0; repeat < AlarmRepeats; ++repeat) {
        for (const ToneStep& step : alarmSteps) {
            toneOn(step.hertz);
            delayMs(step.milliseconds);
        }
    }
    // Keys typed during the alarm are thrown away; the last note still sounds.
    while (readKeyNoWait() != -1) {
    }
    silence();
    speak(" ");
}
