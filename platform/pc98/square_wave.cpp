// SPDX-License-Identifier: MIT
#include "square_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pc98 {

namespace {

// 1 / (2h + 1) for every harmonic the lowest tone (37.5 Hz) has.
constexpr int MostHarmonics = 300;
struct Reciprocals {
    double of[MostHarmonics];
    constexpr Reciprocals() : of() {
        for (int h = 0; h < MostHarmonics; ++h) {
            of[h] = 1.0 / (2 * h + 1);
        }
    }
};
constexpr Reciprocals oddReciprocals;

// The RMS of the sum of the first n odd harmonics, sin(k x) / k, of a square
// wave of peak pi / 4: sqrt(sum of 1 / 2k^2).  It grows from 0.707 (the
// fundamental alone) to pi / 4 * 1 = 0.785 (the whole square wave).
double seriesRms(int n) {
    double sum = 0.0;
    for (int h = 0; h < n; ++h) {
        sum += oddReciprocals.of[h] * oddReciprocals.of[h];
    }
    return std::sqrt(sum / 2.0);
}

}  // namespace

SquareWave::SquareWave(double rmsLevel) : rmsLevel_(rmsLevel) {}

int SquareWave::harmonicCount(double hertz) {
    if (!(hertz > 0.0)) {
        return 0;
    }
    // Odd multiples k * hertz below the ceiling: k < ceiling / hertz.
    double count = std::ceil((HarmonicCeilingHz / hertz - 1.0) / 2.0);
    return count > 0.0 ? std::min(static_cast<int>(count), MostHarmonics) : 0;
}

void SquareWave::set(bool sounding, double hertz) {
    if (sounding && !sounding_) {
        phase_ = 0.0;  // the timer starts a fresh cycle when the speaker turns on
    }
    sounding_ = sounding;
    hertz_ = hertz;
    increment_ = hertz / SampleRate;
    int harmonics = harmonicCount(hertz);
    if (harmonics != harmonics_ || scale_ == 0.0) {
        harmonics_ = harmonics;
        scale_ = harmonics > 0 ? rmsLevel_ / seriesRms(harmonics) : 0.0;
    }
}

void SquareWave::render(std::int16_t* out, int count) {
    if (!sounding_ || harmonics_ == 0) {
        std::fill(out, out + count, std::int16_t {0});
        if (sounding_) {
            phase_ += increment_ * count;
            phase_ -= std::floor(phase_);
        }
        return;
    }
    // The Fourier series of a square wave: the sum of sin(k x) / k over odd
    // k, scaled to the tone's level.  sin((k+2)x) = 2 cos(2x) sin(kx) -
    // sin((k-2)x) gives every harmonic from two sines per sample.
    const double scale = scale_;
    for (int i = 0; i < count; ++i) {
        // Each sample stands for the middle of its own stretch of time, so the
        // first sample of a note is already part of the note, never a zero.
        double x = 2.0 * std::numbers::pi * (phase_ + increment_ / 2.0);
        double s1 = std::sin(x);
        double twoCos2x = 2.0 * std::cos(2.0 * x);
        double previous = -s1;  // sin(-x)
        double current = s1;    // sin(x)
        double sum = s1;
        for (int h = 1; h < harmonics_; ++h) {
            double next = twoCos2x * current - previous;
            previous = current;
            current = next;
            sum += next * oddReciprocals.of[h];
        }
        double value = std::round(scale * sum);
        out[i] = static_cast<std::int16_t>(std::clamp(value, -32767.0, 32767.0));
        phase_ += increment_;
        phase_ -= std::floor(phase_);
    }
}

}  // namespace pc98
