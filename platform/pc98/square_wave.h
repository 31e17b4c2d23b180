// SPDX-License-Identifier: MIT
// The beeper's square wave, band-limited for a 48 kHz sound device.
//
// The PC-98 speaker sounds a square wave of the timer's tone.  Sampled
// naively, the sharp edges of a high tone fold back under half the sample
// rate as loud false tones (a 19 kHz square becomes a 9 kHz whistle).  This
// synthesizer sums the square wave's odd harmonics that lie below the top of
// hearing instead, so nothing folds back at all; a tone whose fundamental is
// itself above hearing is silent.
//
// Every tone is rendered at the same loudness (RMS), whatever its number of
// harmonics: a high note, a pure sine below the ceiling, is no louder than a
// low one.
//
// Pure code: no device, no clock.  The renderer feeds it one tone at a time.
#pragma once

#include <cstdint>

namespace pc98 {

inline constexpr int SampleRate = 48000;

class SquareWave {
public:
    // Harmonics at or above this frequency are left out.
    static constexpr double HarmonicCeilingHz = 20000.0;
    // The RMS level of every tone, in sample units: -20 dBFS, as loud as the
    // words of a speech server.  A square wave's flat top is its RMS level;
    // the band-limited edges overshoot it by about a fifth (Gibbs).
    static constexpr double DefaultRmsLevel = 3276.8;

    explicit SquareWave(double rmsLevel = DefaultRmsLevel);

    // Sounds the tone from the next sample on, or falls silent.  A tone that
    // starts from silence begins at the start of a cycle; a change of pitch
    // while sounding carries the phase on, so notes join without a click.
    void set(bool sounding, double hertz);
    bool sounding() const { return sounding_; }

    // Writes the next count samples.
    void render(std::int16_t* out, int count);

    // How many odd harmonics (1st, 3rd, 5th, ...) of a tone lie below the
    // ceiling: 0 for a tone above hearing.
    static int harmonicCount(double hertz);

private:
    double rmsLevel_;
    double scale_ = 0.0;  // of the Fourier sum, for this tone's harmonics
    bool sounding_ = false;
    double hertz_ = 0.0;
    double phase_ = 0.0;      // in cycles, [0, 1), at the start of the next sample
    double increment_ = 0.0;  // cycles per sample
    int harmonics_ = 0;
};

}  // namespace pc98
