/*
 * Checks the beeper's path from microsecond stamps to samples, one layer at a time. tuneEvents
 * turns a list of steps into stamped changes; these go into a BeeperTimeline, read back as runs by
 * runsOf, or into a BeeperRenderer, whose output is measured as sound. RenderClock is tested apart
 * from both, with invented callback moments. Stamps and buffer sizes are fixed numbers, so no
 * sound device or real clock takes part and lengths can be compared to the exact sample.
 */
#include "platform/sound/beeper_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio_measure.h"
#include "platform/beeper.h"

namespace {

using sound::BeeperEvent;
using sound::sampleAt;

TEST(SampleAt, MillisecondsAreWhole48SampleSteps) {
    // The stamp is rounded down to a sample: 20 us is 0.96 of a sample and gives 0, 21 us is 1.008
    // and gives 1. The largest stamp guards the multiplication by 48 against overflow and loss of
    // precision.
    struct Case {
        std::uint64_t us;
        std::int64_t sample;
    } cases[] = {
        {0, 0}, {20, 0}, {21, 1}, {1000, 48}, {2000, 96}, {1002000, 48096},
        {999999, 47999}, {1000000000000000ull, 48000000000000ll},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sampleAt(c.us), c.sample) << c.us << " us";
    }
    // Whatever the start, a whole number of milliseconds later is exactly
    // 48 samples per millisecond later.
    for (std::uint64_t start : {0ull, 1ull, 20ull, 21ull, 999ull, 123456789ull}) {
        // For example, 21 us is sample 1 and 1021 us is 49.008, so sample 49: the fraction lost in
        // rounding is the same at both ends and cancels.
        for (std::uint64_t ms : {1ull, 2ull, 80ull, 1002ull}) {
            EXPECT_EQ(sampleAt(start + ms * 1000) - sampleAt(start), static_cast<std::int64_t>(ms * 48));
        }
    }
}

// A tune as the game plays it: toneOn and a delay per step, then silence
// (toneOn 2000 and toneOff at the same moment).
struct Step {
    unsigned hz;
    unsigned ms;
};

// Time is summed in microseconds and each stamp converted on its own, so rounding cannot build up
// from step to step.
std::vector<BeeperEvent> tuneEvents(std::uint64_t startUs, const std::vector<Step>& steps, int repeats = 1) {
    std::vector<BeeperEvent> events;
    std::uint64_t at = startUs;
    for (int r = 0; r < repeats; ++r) {
        for (const Step& step : steps) {
            events.push_back({sampleAt(at), true, pc98::beeperCounter(step.hz)});
            at += step.ms * 1000ull;
        }
    }
    // Both closing changes share one sample, so the 2000 Hz tone has no length and must not show
    // up as a run of its own.
    events.push_back({sampleAt(at), true, pc98::beeperCounter(2000)});
    events.push_back({sampleAt(at), false, pc98::beeperCounter(2000)});
    return events;
}

// 501 steps of 2 ms make 1002 ms, which is the 48096 samples the renderer test expects.
std::vector<Step> sweepSteps() {
    std::vector<Step> steps;
    for (unsigned hz = 500; hz <= 1500; hz += 2) {
        steps.push_back({hz, 2});
    }
    return steps;
}

// A silent stretch carries counter 0, whatever counter came with the change that silenced it, so
// that whole lists can be compared with ==.
struct Stretch {
    bool sounding;
    std::uint16_t counter;
    std::int64_t length;
    bool operator==(const Stretch&) const = default;
};

// Walks the timeline over [first, first + total) in device-sized pieces and
// joins neighbouring pieces with the same state.
std::vector<Stretch> runsOf(sound::BeeperTimeline& timeline, std::int64_t first, std::int64_t total) {
    std::vector<Stretch> runs;
    std::int64_t at = first;
    while (at < first + total) {
        // Stops each piece at the next multiple of 480 samples from first, or at the end of the
        // range. A run that ended at offset 500 is followed by a piece of at most 460. The loop
        // relies on take returning a positive length.
        int limit = static_cast<int>(std::min<std::int64_t>(480 - (at - first) % 480, first + total - at));
        sound::BeeperRun run = timeline.take(at, limit);
        // Counters matter only while sounding, and a restarted tone opens a new stretch even at
        // the same pitch, so an unwanted restart would fail the comparison.
        bool same = !runs.empty() && runs.back().sounding == run.sounding &&
                    (!run.sounding || runs.back().counter == run.counter) && !run.restarted;
        if (same) {
            runs.back().length += run.length;
        } else {
            runs.push_back({run.sounding, run.sounding ? run.counter : std::uint16_t {0}, run.length});
        }
        at += run.length;
    }
    return runs;
}

struct TuneCase {
    const char* name;
    std::vector<Step> steps;
    int repeats;
    std::uint64_t startUs;
};

class TuneRuns : public testing::TestWithParam<TuneCase> {};

TEST_P(TuneRuns, EveryStepLastsItsDelayToTheSample) {
    const TuneCase& c = GetParam();
    sound::BeeperTimeline timeline;
    for (const BeeperEvent& e : tuneEvents(c.startUs, c.steps, c.repeats)) {
        timeline.add(e);
    }
    std::int64_t start = sampleAt(c.startUs);
    std::int64_t total = 0;
    std::vector<Stretch> expected {{false, 0, 1000}};
    for (int r = 0; r < c.repeats; ++r) {
        for (const Step& step : c.steps) {
            Stretch run {true, pc98::beeperCounter(step.hz), step.ms * 48};
            // Equal neighbours are joined as runsOf joins them: the two 100 ms steps of key 0
            // become one stretch of 9600 samples.
            if (expected.back().sounding && expected.back().counter == run.counter) {
                expected.back().length += run.length;
            } else {
                expected.push_back(run);
            }
            total += step.ms * 48;
        }
    }
    expected.push_back({false, 0, 2000});
    // Reading begins 1000 samples before the tune, which can be below zero: a start at 42 us is
    // sample 2, so the walk begins at -998.
    EXPECT_EQ(runsOf(timeline, start - 1000, 1000 + total + 2000), expected) << c.name;
    EXPECT_TRUE(timeline.empty());
    EXPECT_FALSE(timeline.sounding());
}

// The generated names use the index because gtest allows no spaces or punctuation in them; the
// readable name appears in the failure message.
INSTANTIATE_TEST_SUITE_P(
    Tunes, TuneRuns,
    testing::Values(TuneCase {"confirm", {{1750, 80}, {1400, 180}}, 1, 5000000},
                    TuneCase {"confirm, off the sample grid", {{1750, 80}, {1400, 180}}, 1, 5000013},
                    TuneCase {"alarm", {{750, 2}, {1000, 2}}, 40, 123456789},
                    TuneCase {"sweep", sweepSteps(), 1, 987654},
                    TuneCase {"farewell", {{712, 80}, {950, 80}, {1425, 80}, {1900, 80}}, 1, 42},
                    TuneCase {"panic key 0: the lowest tone", {{0, 100}, {0, 100}}, 1, 777777}),
    [](const testing::TestParamInfo<TuneCase>& info) { return "case" + std::to_string(info.index); });

TEST(BeeperTimeline, ChangesAlreadyPastTakeEffectAtOnceInOrder) {
    // A change that arrives after its sample was rendered is not lost, and
    // those after it keep their own samples.
    sound::BeeperTimeline timeline;
    timeline.add({100, true, 2457});
    timeline.add({150, true, 3276});
    timeline.add({300, false, 3276});
    // The changes at 100 and 150 are both past, so the later one decides the counter, and the run
    // lasts only until the change at 300.
    sound::BeeperRun run = timeline.take(200, 480);
    EXPECT_TRUE(run.sounding);
    EXPECT_EQ(run.counter, 3276);
    EXPECT_EQ(run.length, 100);
    EXPECT_EQ(timeline.applied(), 2u);
    run = timeline.take(300, 480);
    EXPECT_FALSE(run.sounding);
    EXPECT_EQ(run.length, 480);
}

TEST(BeeperTimeline, OffAndOnAtOneSampleRestartsTheTone) {
    sound::BeeperTimeline timeline;
    timeline.add({0, true, 2457});
    timeline.add({96, false, 1228});
    timeline.add({96, true, 2457});
    EXPECT_FALSE(timeline.take(0, 96).restarted);
    // The counter is the same on both sides of sample 96, so the restarted flag is the only trace
    // of the off between them.
    sound::BeeperRun run = timeline.take(96, 96);
    EXPECT_TRUE(run.sounding);
    EXPECT_TRUE(run.restarted);
}

TEST(BeeperTimeline, AFullQueueKeepsTheNewestState) {
    sound::BeeperTimeline timeline;
    const int changes = sound::BeeperTimeline::Capacity + 100;
    for (int i = 0; i < changes; ++i) {
        timeline.add({1000 + i, i % 2 == 0, static_cast<std::uint16_t>(1000 + i)});
    }
    timeline.add({1000 + changes, false, 5});
    sound::BeeperRun run = timeline.take(1000 + changes, 480);
    EXPECT_FALSE(run.sounding);
    // Changes that no longer fitted in the queue still count as applied. beeperDrain waits for
    // such a count to reach the number sent, and would otherwise sit out its deadline.
    EXPECT_EQ(timeline.applied(), static_cast<std::uint64_t>(changes + 1));
    EXPECT_TRUE(timeline.empty());
}

// The whole path to samples: the sound of each tune starts and ends on the
// exact samples of its first and last change, however the device cuts its
// buffers, and nothing sounds before or after.
TEST(BeeperRenderer, TunesSoundForExactlyTheirLength) {
    struct Case {
        std::vector<Step> steps;
        int repeats;
        std::uint64_t startUs;
        std::int64_t samples;
        // The mean is weighted by each step's duration; where the steps are equally long it is the
        // plain average.
        double meanHz;
    } cases[] = {
        {sweepSteps(), 1, 3000017, 48096, 1000.0},
        {{{750, 2}, {1000, 2}}, 40, 999, 7680, 875.0},
        {{{1750, 80}, {1400, 180}}, 1, 10000000, 12480, (1750.4 * 80 + 1400.3 * 180) / 260},
        {{{712, 80}, {950, 80}, {1425, 80}, {1900, 80}}, 1, 7, 15360, (712 + 950 + 1425 + 1900) / 4.0},
    };
    for (const Case& c : cases) {
        // 17 divides neither a 96-sample step nor the tune lengths, so changes fall in the middle
        // of buffers.
        for (int buffer : {480, 512, 17}) {
            sound::BeeperRenderer renderer;
            for (const BeeperEvent& e : tuneEvents(c.startUs, c.steps, c.repeats)) {
                renderer.add(e);
            }
            std::int64_t first = sampleAt(c.startUs) - 4800;
            std::vector<std::int16_t> out(4800 + c.samples + 4800);
            for (std::size_t done = 0; done < out.size(); done += buffer) {
                int count = static_cast<int>(std::min<std::size_t>(buffer, out.size() - done));
                renderer.render(out.data() + done, count, first + static_cast<std::int64_t>(done));
            }
            std::vector<audiotest::Segment> sound = audiotest::soundSegments(out);
            ASSERT_EQ(sound.size(), 1u);
            EXPECT_EQ(sound[0].start, 4800u);
            EXPECT_EQ(static_cast<std::int64_t>(sound[0].length), c.samples);
            EXPECT_NEAR(audiotest::crossingFrequency(out, sound[0].start, sound[0].length), c.meanHz,
                        c.meanHz * 0.003);
            EXPECT_TRUE(renderer.idle());
            // Only the silence since the last sound counts, not the 4800 samples before the tune.
            // The device callback compares this figure with its limit before it goes to sleep.
            EXPECT_EQ(renderer.quietSamples(), 4800);
        }
    }
}

// Device callbacks arrive at the clock's samples `now`; each renders count
// samples from the returned first one.
struct Callback {
    std::int64_t now;
    bool idle;
    int count;
    std::int64_t first;
};

struct ClockCase {
    const char* name;
    std::vector<Callback> callbacks;
};

class RenderClockCases : public testing::TestWithParam<ClockCase> {};

TEST_P(RenderClockCases, PlacesEachCallback) {
    sound::RenderClock clock;
    // One clock serves the whole list in order, since each answer depends on where the callback
    // before it ended.
    for (const Callback& c : GetParam().callbacks) {
        EXPECT_EQ(clock.next(c.now, c.idle, c.count), c.first) << GetParam().name << ", at " << c.now;
    }
}

constexpr std::int64_t L = sound::RenderClock::LatencySamples;

// While busy, a callback continues where the last one ended unless it lags by more than
// MaxLagSamples. In the slow case the second callback is exactly that far behind and continues at
// 480 - L; the third would continue at 960 - L, one sample over the limit, so it jumps to the
// clock.
INSTANTIATE_TEST_SUITE_P(
    Clock, RenderClockCases,
    testing::Values(
        ClockCase {"starts the latency behind the clock",
                   {{100000, true, 480, 100000 - L}, {100480, true, 480, 100480 - L}}},
        ClockCase {"a busy beeper never skips or repeats a sample, however the device jitters",
                   {{100000, true, 480, 100000 - L},
                    {100900, false, 480, 100480 - L},
                    {101000, false, 480, 100960 - L},
                    {101100, false, 480, 101440 - L}}},
        ClockCase {"an idle beeper is put back on the clock once it drifts",
                   {{100000, true, 480, 100000 - L},
                    {100960, true, 480, 100480 - L},            // 10 ms off: kept
                    {100960 + 481, true, 480, 101441 - L}}},    // more: back on the clock
        ClockCase {"a slow device falls behind while busy until it is too far behind",
                   {{0, true, 480, -L},
                    {sound::RenderClock::MaxLagSamples + 480, false, 480, 480 - L},
                    {sound::RenderClock::MaxLagSamples + 961, false, 480,
                     sound::RenderClock::MaxLagSamples + 961 - L}}},
        ClockCase {"a device that runs ahead while busy keeps its count",
                   {{0, true, 480, -L}, {0, false, 480, 480 - L}, {0, false, 480, 960 - L}}}),
    [](const testing::TestParamInfo<ClockCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
