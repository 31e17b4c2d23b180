// SPDX-License-Identifier: MIT
#include "platform/pc98/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "audio_measure.h"
#include "platform/pc98/beeper.h"
#include "platform/pc98/volume.h"

namespace {

std::vector<std::int16_t> steadyTone(std::uint16_t counter, int samples) {
    pc98::SquareWave wave;
    wave.set(true, pc98::beeperSoundingHz(counter));
    std::vector<std::int16_t> out(samples);
    wave.render(out.data(), samples);
    return out;
}

// What the game asks for, what the timer makes of it, and what is heard.
struct ToneCase {
    unsigned askedHz;
    std::uint16_t counter;
    double soundingHz;
};

// Its name in test listings and failures.
void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << c.askedHz << " Hz asked: counter " << c.counter << ", " << c.soundingHz << " Hz sounding";
}

class ToneFrequency : public testing::TestWithParam<ToneCase> {};

TEST_P(ToneFrequency, SoundsTheTimersToneNotTheAskedOne) {
    const ToneCase& c = GetParam();
    ASSERT_EQ(pc98::beeperCounter(c.askedHz), c.counter);
    ASSERT_NEAR(pc98::beeperSoundingHz(c.counter), c.soundingHz, 0.01);
    std::vector<std::int16_t> second = steadyTone(c.counter, 48000);
    EXPECT_NEAR(audiotest::crossingFrequency(second, 0, second.size()), c.soundingHz, c.soundingHz * 2e-4);
    // One period of the tone in samples, as the device plays it.
    std::vector<double> at = audiotest::zeroCrossings(second, 0, second.size());
    double period = 2.0 * (at.back() - at.front()) / (at.size() - 1);
    EXPECT_NEAR(period, 48000.0 / c.soundingHz, 1e-3 * 48000.0 / c.soundingHz);
}

INSTANTIATE_TEST_SUITE_P(Beeper, ToneFrequency,
                         testing::Values(ToneCase {1000, 2457, 1000.24},   // sweep middle, alarm
                                         ToneCase {750, 3276, 750.18},     // alarm low note
                                         ToneCase {500, 4915, 500.02},     // sweep start
                                         ToneCase {1750, 1404, 1750.43},   // confirm
                                         ToneCase {2000, 1228, 2001.30},   // the silence pitch
                                         ToneCase {6000, 409, 6008.80},    // click
                                         ToneCase {19000, 129, 19051.16},  // close to hearing's top
                                         ToneCase {19125, 128, 19200.00},  // highest panic key note
                                         ToneCase {0, 65535, 37.50},       // 0 is the lowest tone
                                         ToneCase {30, 65535, 37.50}),     // so is too low a tone
                         [](const testing::TestParamInfo<ToneCase>& info) {
                             return "asked" + std::to_string(info.param.askedHz) + "Hz";
                         });

// Every frequency the game can play: its tunes and the panic-screen notes of
// every character code (code x 50 and code x 75).
std::vector<std::uint16_t> everyCounterTheGamePlays() {
    std::set<std::uint16_t> counters;
    for (unsigned hz : {750u,  1000u, 2300u, 2600u, 6000u, 1750u, 1400u, 712u,  950u,  1425u,
                        1900u, 1200u, 1345u, 1070u, 1600u, 800u,  880u,  1550u, 1760u, 2000u}) {
        counters.insert(pc98::beeperCounter(hz));
    }
    for (unsigned hz = 500; hz <= 1500; hz += 2) {
        counters.insert(pc98::beeperCounter(hz));
    }
    for (unsigned key = 0; key < 256; ++key) {
        counters.insert(pc98::beeperCounter(key * 50));
        counters.insert(pc98::beeperCounter(key * 75));
    }
    return {counters.begin(), counters.end()};
}

TEST(SquareWaveSpectrum, NoToneTheGamePlaysHasAudibleFalseTones) {
    for (std::uint16_t counter : everyCounterTheGamePlays()) {
        double hz = pc98::beeperSoundingHz(counter);
        std::vector<std::int16_t> s = steadyTone(counter, 1 << 14);
        audiotest::ToneSpectrum t = audiotest::analyseTone(s, hz);
        EXPECT_NEAR(t.fundamentalBin * 48000.0 / (1 << 14), hz, 48000.0 / (1 << 14)) << "counter " << counter;
        EXPECT_LE(t.falseToneDb, -25.0) << "counter " << counter << " (" << hz << " Hz)";
    }
}

TEST(SquareWaveSpectrum, KeepsTheSquareWavesHarmonicsBelowHearingsTop) {
    // 1000 Hz: the 3rd harmonic at a third of the fundamental, the 19th still
    // there, nothing from the 21st (21 kHz) on.
    std::vector<std::int16_t> s = steadyTone(2457, 1 << 14);
    auto level = [&](double hz) { return audiotest::levelAt(s, hz, s.size()); };
    double hz = pc98::beeperSoundingHz(2457);
    EXPECT_NEAR(level(3 * hz) / level(hz), 1.0 / 3.0, 0.002);
    EXPECT_NEAR(level(19 * hz) / level(hz), 1.0 / 19.0, 0.002);
    EXPECT_LT(level(2 * hz) / level(hz), 1e-4);  // a square wave has no even harmonics
    EXPECT_LT(level(21 * hz) / level(hz), 1e-4);
}

TEST(SquareWave, ToneAboveHearingIsSilent) {
    for (std::uint16_t counter : {122, 100, 2, 1}) {  // 20,144 Hz and up
        std::vector<std::int16_t> s = steadyTone(counter, 4800);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; })) << "counter " << counter;
    }
    EXPECT_EQ(pc98::SquareWave::harmonicCount(pc98::beeperSoundingHz(123)), 1);  // 19,980 Hz
}

TEST(SquareWave, ANoteStartsAtTheStartOfACycleOnItsFirstSample) {
    for (std::uint16_t counter : {65535, 4915, 1404, 409, 128}) {
        std::vector<std::int16_t> s = steadyTone(counter, 8);
        EXPECT_GT(s[0], 0) << "counter " << counter;
    }
}

TEST(SquareWave, SilenceIsExactZeros) {
    pc98::SquareWave wave;
    std::vector<std::int16_t> s(480, 7);
    wave.render(s.data(), 480);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; }));
    wave.set(true, 1000.0);
    wave.render(s.data(), 480);
    wave.set(false, 1000.0);
    wave.render(s.data(), 480);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; }));
}

// A change of pitch while the beeper sounds carries the phase on: no
// half-cycle is cut short or drawn out at the join, so there is no click.
struct JoinCase {
    std::uint16_t from;
    std::uint16_t to;
    int samplesBefore;  // chosen so the join falls inside a half-cycle
};

// Its name in test listings and failures.
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << "counter " << c.from << " to " << c.to << " after " << c.samplesBefore << " samples";
}

class PitchJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(PitchJoin, HalfCyclesAroundTheJoinKeepTheirLengths) {
    const JoinCase& c = GetParam();
    pc98::SquareWave wave;
    std::vector<std::int16_t> s(c.samplesBefore + 960);
    wave.set(true, pc98::beeperSoundingHz(c.from));
    wave.render(s.data(), c.samplesBefore);
    wave.set(true, pc98::beeperSoundingHz(c.to));
    wave.render(s.data() + c.samplesBefore, 960);
    double halfFrom = 24000.0 / pc98::beeperSoundingHz(c.from);
    double halfTo = 24000.0 / pc98::beeperSoundingHz(c.to);
    std::vector<double> at = audiotest::zeroCrossings(s, 0, s.size());
    for (std::size_t i = 1; i < at.size(); ++i) {
        double half = at[i] - at[i - 1];
        EXPECT_GE(half, std::min(halfFrom, halfTo) - 0.5) << "between " << at[i - 1] << " and " << at[i];
        EXPECT_LE(half, std::max(halfFrom, halfTo) + 0.5) << "between " << at[i - 1] << " and " << at[i];
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Beeper, PitchJoin,
                         testing::Values(JoinCase {2457, 3276, 60},    // 1000 -> 750 Hz, a quarter into a cycle
                                         JoinCase {3276, 2457, 80},    // 750 -> 1000 Hz
                                         JoinCase {2048, 1827, 1450},  // slide right: 1200 -> 1345 Hz
                                         JoinCase {1404, 1755, 3840}),  // confirm: 1750 -> 1400 Hz
                         [](const testing::TestParamInfo<JoinCase>& info) {
                             return "counter" + std::to_string(info.param.from) + "to" +
                                    std::to_string(info.param.to);
                         });
// clang-format on

}  // namespace

// Every tone the game plays is equally loud (RMS), from the lowest tone's
// square wave to the pure sines near hearing's top: -20 dBFS by default, and
// the volume setting scales it.
TEST(SquareWaveLevel, EveryToneIsAsLoudAsEveryOther) {
    auto rmsDbfs = [](const std::vector<std::int16_t>& s) {
        double sum = 0.0;
        for (std::int16_t v : s) sum += static_cast<double>(v) * v;
        return 20.0 * std::log10(std::sqrt(sum / static_cast<double>(s.size())) / 32768.0);
    };
    for (unsigned hz : {0u, 500u, 750u, 1000u, 1400u, 2300u, 6000u, 9000u, 12000u, 19000u}) {
        std::vector<std::int16_t> tone = steadyTone(pc98::beeperCounter(hz), 48000);
        EXPECT_NEAR(rmsDbfs(tone), -20.0, 0.1) << hz << " Hz";
        auto peak = *std::max_element(tone.begin(), tone.end());
        EXPECT_LT(peak, 32768 / 5) << hz << " Hz: no clipping, headroom kept";
    }
}

TEST(BeeperVolume, TheSettingScalesTheLevel) {
    struct Case {
        const char* setting;
        double dbfs;  // of the RMS level; -inf for silence
    } cases[] = {
        {nullptr, -20.0},        {"", -20.0},      {"50", -20.0}, {"100", -20.0 + 6.0206}, {"25", -20.0 - 6.0206},
        {"250", -20.0 + 6.0206}, {"0", -INFINITY}, {"-3", -20.0}, {"loud", -20.0},         {"40%", -20.0},
    };
    for (const Case& c : cases) {
        double level = pc98::beeperLevel(c.setting);
        double dbfs = level == 0.0 ? -INFINITY : 20.0 * std::log10(level / 32768.0);
        if (std::isinf(c.dbfs)) {
            EXPECT_EQ(level, 0.0) << (c.setting ? c.setting : "(none)");
        } else {
            EXPECT_NEAR(dbfs, c.dbfs, 0.01) << (c.setting ? c.setting : "(none)");
        }
    }
    // Silent means silent: a volume of 0 renders zeros.
    pc98::SquareWave silent(pc98::beeperLevel("0"));
    silent.set(true, 1000.24);
    std::vector<std::int16_t> out(480, 1);
    silent.render(out.data(), 480);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }));
}
