// SPDX-License-Identifier: MIT
// Every tune of the game on the beeper, and the error alarm.  Each tune is
// played whole before the caller goes on and ends with the beeper silent.
#pragma once

#include <cstdint>

struct ToneStep {
    std::uint16_t hertz;
    std::uint16_t milliseconds;
};

// A list of steps played `repeats` times over, then silence.
struct Tune {
    const ToneStep* steps;
    int stepCount;
    int repeats;
};

void playTune(const Tune& tune);

// The beeper left quiet with its pitch at 2000 Hz; the end of every tune.
void silence();

void tuneSingle();    // 2300 Hz 100 ms: notebook layout 1; play goes on after the quit dialog
void tuneDouble();    // 2300, 2600 Hz: notebook layout 2
void tuneClick();     // 6000 Hz 10 ms: a course drawn, an empty cell picked, CTRL held
void tuneConfirm();   // 1750, 1400 Hz: play starts, the panic screen is left, a win
void tuneFarewell();  // 712, 950, 1425, 1900 Hz: the program ends
void tuneMoveRight();
void tuneMoveLeft();
void tuneMoveUp();
void tuneMoveDown();
void tunePanic();  // 880, 1550, 1760 Hz five times: the panic screen opens
// A rising sweep from 500 to 1500 Hz in 2 Hz steps of 2 ms: the quit dialog.
void tuneSweep();
// Two notes from a key's character code: key * 50 Hz, then key * 75 Hz.
void tunePanicKey(std::uint16_t key);

// The answer to a key that is not valid where it is pressed: " ＥＲＲＯＲ"
// in red on row 25, a warble, every key typed ahead thrown away, a blank
// spoken.
void errorAlarm();
