// SPDX-License-Identifier: MIT
// Measuring rendered beeper output: where the sound is, how long it lasts to
// the sample, its frequency by zero crossings, and how loud its false tones
// are next to the fundamental.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

inline constexpr double Rate = 48000.0;

// A raw file of signed 16-bit mono samples (what SDL's disk driver writes).
inline std::vector<std::int16_t> readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        auto low = static_cast<std::uint8_t>(bytes[2 * i]);
        auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        samples[i] = static_cast<std::int16_t>(low | high << 8);
    }
    return samples;
}

struct Segment {
    std::size_t start = 0;
    std::size_t length = 0;
};

// Stretches of sound: from a nonzero sample to the last nonzero sample before
// a silence of at least gap samples.  Silence is exact zeros.
inline std::vector<Segment> soundSegments(const std::vector<std::int16_t>& s, std::size_t gap = 240) {
    std::vector<Segment> found;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == 0) {
            ++i;
            continue;
        }
        std::size_t start = i;
        std::size_t last = i;
        while (i < s.size() && i - last < gap) {
            if (s[i] != 0) {
                last = i;
            }
            ++i;
        }
        found.push_back({start, last - start + 1});
        i = last + 1;
    }
    return found;
}

// Positions (with linear interpolation) where the signal changes sign,
// within [start, start + length).
inline std::vector<double> zeroCrossings(const std::vector<std::int16_t>& s, std::size_t start, std::size_t length) {
    std::vector<double> at;
    int previousSample = 0;
    std::size_t previousIndex = 0;
    for (std::size_t i = start; i < start + length && i < s.size(); ++i) {
        if (s[i] == 0) {
            continue;
        }
        if (previousSample != 0 && (previousSample > 0) != (s[i] > 0)) {
            double a = previousSample;
            double b = s[i];
            at.push_back(previousIndex + (i - previousIndex) * (a / (a - b)));
        }
        previousSample = s[i];
        previousIndex = i;
    }
    return at;
}

// Frequency from the zero crossings: half a cycle between neighbours.
inline double crossingFrequency(const std::vector<std::int16_t>& s, std::size_t start, std::size_t length) {
    std::vector<double> at = zeroCrossings(s, start, length);
    if (at.size() < 3) {
        return 0.0;
    }
    return (at.size() - 1) / 2.0 / ((at.back() - at.front()) / Rate);
}

// Magnitudes of a Blackman-Harris windowed FFT of the first 2^bits samples.
inline std::vector<double> spectrum(const std::vector<std::int16_t>& s, int bits) {
    std::size_t n = std::size_t {1} << bits;
    std::vector<std::complex<double>> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = 2.0 * M_PI * i / (n - 1);
        double w = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        x[i] = w * (i < s.size() ? s[i] : 0);
    }
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2.0 * M_PI / len);
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = x[i + k];
                std::complex<double> v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
    std::vector<double> magnitude(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) {
        magnitude[i] = std::abs(x[i]);
    }
    return magnitude;
}

// The windowed level of the one frequency hertz in the first n samples.
inline double levelAt(const std::vector<std::int16_t>& s, double hertz, std::size_t n) {
    std::complex<double> sum = 0.0;
    for (std::size_t i = 0; i < n && i < s.size(); ++i) {
        double t = 2.0 * M_PI * i / (n - 1);
        double w = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        sum += w * s[i] * std::polar(1.0, -2.0 * M_PI * hertz * i / Rate);
    }
    return std::abs(sum);
}

struct ToneSpectrum {
    double fundamentalBin = 0.0;  // where the strongest line near the tone is
    double falseToneDb = -400.0;  // strongest line that is no harmonic, relative to the fundamental
};

// Looks at the spectrum of a steady tone of the given frequency: every line
// that is not one of its odd harmonics below half the sample rate is a false
// tone.
inline ToneSpectrum analyseTone(const std::vector<std::int16_t>& s, double hertz, int bits = 14) {
    std::vector<double> m = spectrum(s, bits);
    const double binHz = Rate / (std::size_t {1} << bits);
    const int mainLobe = 6;  // bins either side that belong to a line under this window
    ToneSpectrum result;
    int centre = static_cast<int>(std::lround(hertz / binHz));
    double fundamental = 0.0;
    for (int b = std::max(0, centre - mainLobe); b <= centre + mainLobe && b < int(m.size()); ++b) {
        if (m[b] > fundamental) {
            fundamental = m[b];
            result.fundamentalBin = b;
        }
    }
    for (int b = 0; b < int(m.size()); ++b) {
        double nearest = std::round((b * binHz / hertz - 1.0) / 2.0) * 2.0 + 1.0;  // odd multiple
        bool harmonic = nearest >= 1.0 && std::abs(b - nearest * hertz / binHz) <= mainLobe;
        if (harmonic || b <= mainLobe) {
            continue;
        }
        double db = 20.0 * std::log10(std::max(m[b], 1e-12) / fundamental);
        result.falseToneDb = std::max(result.falseToneDb, db);
    }
    return result;
}

}  // namespace audiotest
