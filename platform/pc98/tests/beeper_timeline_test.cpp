// SPDX-License-Identifier: MIT
#include "platform/pc98/beeper_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio_measure.h"
#include "platform/pc98/beeper.h"
#include "platform/pc98/machine.h"
#include "tests/support/case_names.h"

namespace {

using pc98::BeeperEvent;
using pc98::sampleAt;

// The conversion rounds down to a whole sample. At 48 samples per millisecond, 20 us is 0.96 of a
// sample and gives 0, while 21 us is 1.008 and gives 1.
TEST(SampleAt, MillisecondsAreWhole48SampleSteps) {
    // The last row, 10^15 us, gives 4.8 * 10^13 samples, far beyond 32 bits, so the result has to
    // be carried in 64 bits throughout.
    struct Case {
        std::uint64_t us;
        std::int64_t sample;
    } cases[] = {
        {0, 0},     {20, 0},          {21, 1},         {1000, 48},
        {2000, 96}, {1002000, 48096}, {999999, 47999}, {1000000000000000ull, 48000000000000ll},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sampleAt(c.us), c.sample) << c.us << " us";
    }
    // Whatever the start, a whole number of milliseconds later is exactly
    // 48 samples per millisecond later.
    for (std::uint64_t start : {0ull, 1ull, 20ull, 21ull, 999ull, 123456789ull}) {
        // Adding whole milliseconds leaves the dropped fraction as it was, so rounding cannot make
        // a note a sample longer or shorter. From 21 us (1.008, so 1) one millisecond leads to
        // 1021 us (49.008, so 49), which is 48 apart.
        for (std::uint64_t ms : {1ull, 2ull, 80ull, 1002ull}) {
            EXPECT_EQ(sampleAt(start + ms * 1000) - sampleAt(start), static_cast<std::int64_t>(ms * 48));
        }
    }
}

// The beeper's timeline: while it sounds, each change and delay follows on
// from the end of the delay before, however late the clock has run; while it
// is silent, the timeline catches up with the clock and never runs back.
TEST(Beeper, StampsChangesOnTheTimelineOfDelays) {
    // Time stands still until the test writes us, so a row can put the clock late or even move it
    // backwards.
    struct Clock final : pc98::Clock {
        std::uint64_t us = 0;
        std::uint64_t monotonicUs() override { return us; }
    } clock;
    // Keeps the stamp of a change and drops its state and counter, because this test is about time
    // alone.
    struct Speaker final : pc98::Speaker {
        std::vector<std::uint64_t> stamps;
        void start() override {}
        void change(bool, std::uint16_t, std::uint64_t atUs) override { stamps.push_back(atUs); }
        void drain() override {}
    } speaker;
    // The rows are one story on one beeper: an expected time builds on the rows above it, so a row
    // cannot be moved or removed by itself.
    struct Step {
        const char* what;
        std::uint64_t clockUs;  // the clock when the step is taken
        int sound;              // 1: tone on, 0: off, -1: a delay
        unsigned ms;
        std::uint64_t expectedUs;  // the change's stamp, or the delay's end
    } steps[] = {
        {"a tone from silence, at the clock", 100, 1, 0, 100},
        {"its delay", 100, -1, 30, 30100},
        {"the next note, the game woken late", 30900, 1, 0, 30100},
        {"its delay follows on", 30900, -1, 30, 60100},
        {"silence at the end of the last delay", 61000, 0, 0, 60100},
        {"a delay while silent starts at the clock", 70000, -1, 10, 80000},
        {"a tone with the clock behind the timeline", 75000, 1, 0, 80000},
        {"silent again", 75000, 0, 0, 80000},
        {"the timeline never runs back", 39000, 1, 0, 80000},
    };
    // The end of the last delay is the state carried between rows. While the tone sounds, the
    // clock at 30900 is ignored and the note is stamped 30100. Once silent, a 10 ms delay at 70000
    // starts from the later of 60100 and 70000 and ends at 80000, and a clock at 75000 or 39000
    // then leaves that 80000 alone.
    pc98::Beeper beeper;
    for (const Step& step : steps) {
        clock.us = step.clockUs;
        if (step.sound < 0) {
            EXPECT_EQ(beeper.delay(clock, step.ms), step.expectedUs) << step.what;
        } else {
            // The counter is the same for tone on and off, so the stamps differ through time and
            // sounding state alone.
            beeper.set(speaker, clock, step.sound == 1, pc98::beeperCounter(1200));
            EXPECT_EQ(speaker.stamps.back(), step.expectedUs) << step.what;
        }
    }
    // The beeper remembers the counter it was last set to, apart from the changes it passes to the
    // speaker.
    EXPECT_EQ(beeper.counter(), pc98::beeperCounter(1200));
}

// A tune as the game plays it: toneOn and a delay per step, then silence
// (toneOn 2000 and toneOff at the same moment).
struct Step {
    // A frequency of 0 is allowed and stands for the lowest tone, not for a rest; a tune built
    // from these steps has no silence inside it.
    unsigned hz;
    unsigned ms;
};

// Time is summed in microseconds and converted afresh for every event, so a start off the sample
// grid still gives steps of exactly 48 samples per millisecond.
std::vector<BeeperEvent> tuneEvents(std::uint64_t startUs, const std::vector<Step>& steps, int repeats = 1) {
    std::vector<BeeperEvent> events;
    std::uint64_t at = startUs;
    for (int r = 0; r < repeats; ++r) {
        for (const Step& step : steps) {
            events.push_back({sampleAt(at), true, pc98::beeperCounter(step.hz)});
            at += step.ms * 1000ull;
        }
    }
    // This tone and the silence after it share one sample, so the 2000 Hz state lasts zero samples
    // and must not show up as a run of its own.
    events.push_back({sampleAt(at), true, pc98::beeperCounter(2000)});
    events.push_back({sampleAt(at), false, pc98::beeperCounter(2000)});
    return events;
}

// From 500 to 1500 Hz by 2 Hz makes 501 steps of 2 ms: 1002 ms, or 48096 samples. The renderer
// test below relies on that length and on the mean of 1000 Hz.
std::vector<Step> sweepSteps() {
    std::vector<Step> steps;
    for (unsigned hz = 500; hz <= 1500; hz += 2) {
        steps.push_back({hz, 2});
    }
    return steps;
}

// Equality compares the counter of silent stretches too, so code that builds one for silence must
// store 0 there, whatever counter the speaker still holds.
struct Stretch {
    bool sounding;
    std::uint16_t counter;
    std::int64_t length;
    bool operator==(const Stretch&) const = default;
};

// GoogleTest finds this by its argument type and uses it to print a failed comparison as counters
// and lengths instead of raw bytes.
void PrintTo(const Stretch& s, std::ostream* os) {
    *os << (s.sounding ? "counter " + std::to_string(s.counter) : std::string("silent")) << " for " << s.length;
}

// Walks the timeline over [first, first + total) in device-sized pieces and
// joins neighbouring pieces with the same state.
std::vector<Stretch> runsOf(pc98::BeeperTimeline& timeline, std::int64_t first, std::int64_t total) {
    std::vector<Stretch> runs;
    std::int64_t at = first;
    while (at < first + total) {
        // Pieces end on multiples of 480 samples from first, even when a change cut the last run
        // short: after a run of 100 samples the next limit is 380. The end of the range limits the
        // final piece.
        int limit = static_cast<int>(std::min<std::int64_t>(480 - (at - first) % 480, first + total - at));
        pc98::BeeperRun run = timeline.take(at, limit);
        // A cut made by the piece size is joined again here, but a restarted tone begins a new run
        // even at the same counter, so a gap of no length stays visible.
        bool same = !runs.empty() && runs.back().sounding == run.sounding &&
                    (!run.sounding || runs.back().counter == run.counter) && !run.restarted;
        if (same) {
            runs.back().length += run.length;
        } else {
            runs.push_back({run.sounding, run.sounding ? run.counter : std::uint16_t {0}, run.length});
        }
        // The walk goes on by what take returned, not by the limit asked for, so it ends only
        // because a run has at least one sample.
        at += run.length;
    }
    return runs;
}

// startUs may fall between two samples; 5000013 us, for instance, is sample 240000.624.
struct TuneCase {
    const char* name;
    std::vector<Step> steps;
    int repeats;
    std::uint64_t startUs;
};

// Its name in test listings and failures.
void PrintTo(const TuneCase& c, std::ostream* os) { *os << c.name; }

// The tunes are parameters so that one that fails is reported under its own name and the others
// still run.
class TuneRuns : public testing::TestWithParam<TuneCase> {};

TEST_P(TuneRuns, EveryStepLastsItsDelayToTheSample) {
    const TuneCase& c = GetParam();
    pc98::BeeperTimeline timeline;
    for (const BeeperEvent& e : tuneEvents(c.startUs, c.steps, c.repeats)) {
        timeline.add(e);
    }
    std::int64_t start = sampleAt(c.startUs);
    std::int64_t total = 0;
    // The walk begins 1000 samples before the tune and goes on 2000 past it, so a tone that starts
    // early or ends late changes the length of a silent stretch.
    std::vector<Stretch> expected {{false, 0, 1000}};
    for (int r = 0; r < c.repeats; ++r) {
        for (const Step& step : c.steps) {
            Stretch run {true, pc98::beeperCounter(step.hz), step.ms * 48};
            // Equal neighbours are merged as runsOf merges them. The two 100 ms steps at 0 Hz
            // therefore expect one stretch of 9600 samples, not two of 4800.
            if (expected.back().sounding && expected.back().counter == run.counter) {
                expected.back().length += run.length;
            } else {
                expected.push_back(run);
            }
            total += step.ms * 48;
        }
    }
    expected.push_back({false, 0, 2000});
    EXPECT_EQ(runsOf(timeline, start - 1000, 1000 + total + 2000), expected) << c.name;
    // The walk has passed the last change, so nothing may be left waiting and the state left
    // behind must be silence.
    EXPECT_TRUE(timeline.empty());
    EXPECT_FALSE(timeline.sounding());
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, so the readable
// names with spaces and commas go through caseName first.
INSTANTIATE_TEST_SUITE_P(
    Tunes, TuneRuns,
    testing::Values(TuneCase {"confirm", {{1750, 80}, {1400, 180}}, 1, 5000000},
                    TuneCase {"confirm, off the sample grid", {{1750, 80}, {1400, 180}}, 1, 5000013},
                    TuneCase {"alarm", {{750, 2}, {1000, 2}}, 40, 123456789},
                    TuneCase {"sweep", sweepSteps(), 1, 987654},
                    TuneCase {"farewell", {{712, 80}, {950, 80}, {1425, 80}, {1900, 80}}, 1, 42},
                    TuneCase {"panic key 0: the lowest tone", {{0, 100}, {0, 100}}, 1, 777777}),
    [](const testing::TestParamInfo<TuneCase>& info) { return gametest::caseName(info.param.name); });

TEST(BeeperTimeline, ChangesAlreadyPastTakeEffectAtOnceInOrder) {
    // A change that arrives after its sample was rendered is not lost, and
    // those after it keep their own samples.
    pc98::BeeperTimeline timeline;
    timeline.add({100, true, 2457});
    timeline.add({150, true, 3276});
    timeline.add({300, false, 3276});
    // Samples 100 and 150 are both past, so both changes apply before the run begins and the later
    // counter, 3276, wins. The run then stops at the change waiting at 300, which is 100 samples
    // on and not the 480 asked for.
    pc98::BeeperRun run = timeline.take(200, 480);
    EXPECT_TRUE(run.sounding);
    EXPECT_EQ(run.counter, 3276);
    EXPECT_EQ(run.length, 100);
    EXPECT_EQ(timeline.applied(), 2u);
    run = timeline.take(300, 480);
    EXPECT_FALSE(run.sounding);
    // With no change left to stop it, a run fills the whole limit.
    EXPECT_EQ(run.length, 480);
}

// Before and after sample 96 the state is the same, sounding at 2457, so the restarted flag is the
// one sign that the tone was off in between.
TEST(BeeperTimeline, OffAndOnAtOneSampleRestartsTheTone) {
    pc98::BeeperTimeline timeline;
    timeline.add({0, true, 2457});
    timeline.add({96, false, 1228});
    timeline.add({96, true, 2457});
    // Starting from silence is not a restart; the flag is for a tone that was already sounding.
    EXPECT_FALSE(timeline.take(0, 96).restarted);
    pc98::BeeperRun run = timeline.take(96, 96);
    EXPECT_TRUE(run.sounding);
    EXPECT_TRUE(run.restarted);
}

TEST(BeeperTimeline, AFullQueueKeepsTheNewestState) {
    pc98::BeeperTimeline timeline;
    // Nothing is taken while these are added, so the queue must overflow by 100 changes before the
    // final one arrives.
    const int changes = pc98::BeeperTimeline::Capacity + 100;
    for (int i = 0; i < changes; ++i) {
        timeline.add({1000 + i, i % 2 == 0, static_cast<std::uint16_t>(1000 + i)});
    }
    timeline.add({1000 + changes, false, 5});
    pc98::BeeperRun run = timeline.take(1000 + changes, 480);
    EXPECT_FALSE(run.sounding);
    // Changes pushed out of the full queue still count as applied. A caller that compares this
    // count with the number it added sees them all dealt with.
    EXPECT_EQ(timeline.applied(), static_cast<std::uint64_t>(changes + 1));
    EXPECT_TRUE(timeline.empty());
}

// The whole path to samples: the sound of each tune starts and ends on the
// exact samples of its first and last change, however the device cuts its
// buffers, and nothing sounds before or after.
TEST(BeeperRenderer, TunesSoundForExactlyTheirLength) {
    // Lengths are the summed delays at 48 samples per millisecond: the alarm is 40 times 4 ms, so
    // 160 ms or 7680 samples. The mean frequency is weighted by time, since zero crossings count
    // cycles over the whole tune.
    struct Case {
        std::vector<Step> steps;
        int repeats;
        std::uint64_t startUs;
        std::int64_t samples;
        double meanHz;
    } cases[] = {
        {sweepSteps(), 1, 3000017, 48096, 1000.0},
        {{{750, 2}, {1000, 2}}, 40, 999, 7680, 875.0},
        {{{1750, 80}, {1400, 180}}, 1, 10000000, 12480, (1750.4 * 80 + 1400.3 * 180) / 260},
        {{{712, 80}, {950, 80}, {1425, 80}, {1900, 80}}, 1, 7, 15360, (712 + 950 + 1425 + 1900) / 4.0},
    };
    for (const Case& c : cases) {
        // A size of 17 puts buffer edges inside notes and cycles at ever different places, so
        // state lost between two render calls would show in the length or the frequency.
        for (int buffer : {480, 512, 17}) {
            pc98::BeeperRenderer renderer;
            for (const BeeperEvent& e : tuneEvents(c.startUs, c.steps, c.repeats)) {
                renderer.add(e);
            }
            // 4800 samples, a tenth of a second, are rendered before the tune and again after it,
            // to catch sound outside it.
            std::int64_t first = sampleAt(c.startUs) - 4800;
            std::vector<std::int16_t> out(4800 + c.samples + 4800);
            for (std::size_t done = 0; done < out.size(); done += buffer) {
                int count = static_cast<int>(std::min<std::size_t>(buffer, out.size() - done));
                renderer.render(out.data() + done, count, first + static_cast<std::int64_t>(done));
            }
            std::vector<audiotest::Segment> sound = audiotest::soundSegments(out);
            // Zeros shorter than soundSegments' gap of 240 samples do not split a segment, so a
            // single one means no real pause between notes.
            ASSERT_EQ(sound.size(), 1u);
            EXPECT_EQ(sound[0].start, 4800u);
            // A segment runs from its first to its last nonzero sample, so the exact start and
            // length also demand that the first and last sample of the tune are not zero.
            EXPECT_EQ(static_cast<std::int64_t>(sound[0].length), c.samples);
            EXPECT_NEAR(audiotest::crossingFrequency(out, sound[0].start, sound[0].length), c.meanHz, c.meanHz * 0.003);
            EXPECT_TRUE(renderer.idle());
            // The quiet count covers the silence since the tune ended, not the equal stretch
            // before it.
            EXPECT_EQ(renderer.quietSamples(), 4800);
        }
    }
}

// ---- The playhead ---------------------------------------------------------------

// A device callback at the clock's sample `now`, with the samples of the
// changes that arrived since the one before (a tone each).
struct Callback {
    // silent and queued describe the timeline as it stands at the callback, and first is the
    // sample the playhead must choose to render from.
    std::int64_t now;
    bool silent;
    std::int64_t queued;
    std::vector<std::int64_t> arrived;
    int count;
    std::int64_t first;
};

struct PlayheadCase {
    const char* name;
    std::vector<Callback> callbacks;
};

// Its name in test listings and failures.
void PrintTo(const PlayheadCase& c, std::ostream* os) { *os << c.name; }

class PlayheadCases : public testing::TestWithParam<PlayheadCase> {};

// One playhead serves all callbacks of a case, because the right answer depends on where the last
// buffer ended. While a note sounds, a call at 100900 after a buffer from 100000 - L continues at
// 100240 - L; in silence it may jump, so a call at 200000 goes straight to 200000 - L.
TEST_P(PlayheadCases, PlacesEachCallback) {
    pc98::Playhead playhead;
    for (const Callback& c : GetParam().callbacks) {
        std::vector<BeeperEvent> events;
        for (std::int64_t at : c.arrived) {
            events.push_back({at, true, 2457});
        }
        EXPECT_EQ(playhead.next(c.now, c.silent, c.queued, events, c.count), c.first)
            << GetParam().name << ", at " << c.now;
    }
}

// The distance the playhead keeps behind the clock at rest. A change has this many samples to
// arrive after its stamp before its place is rendered.
constexpr std::int64_t L = pc98::Playhead::BaseLeadSamples;
// How much further back than a late change's sample the playhead goes.
constexpr std::int64_t W = 240 + pc98::Playhead::SafetySamples;
// The queued value of a callback with no change waiting.
constexpr std::int64_t None = pc98::Playhead::NoChange;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Clock, PlayheadCases,
    testing::Values(
        PlayheadCase {"a silent beeper stands the lead behind the clock",
                      {{100000, true, None, {}, 240, 100000 - L}, {100250, true, None, {}, 240, 100250 - L}}},
        PlayheadCase {"a tune on time is rendered the lead after its changes",
                      {{100000, true, 100000, {100000}, 240, 100000 - L},
                       {100240, false, 100096, {100096}, 240, 100240 - L}}},
        PlayheadCase {"a sounding beeper never skips or repeats a sample, however the device jitters",
                      {{100000, true, 100000, {100000}, 240, 100000 - L},
                       {100900, false, None, {}, 240, 100240 - L},
                       {101000, false, None, {}, 240, 100480 - L},
                       {101100, false, None, {}, 240, 100720 - L}}},
        PlayheadCase {"a slow device falls behind while a note sounds, and catches up in the silence after",
                      {{0, true, 0, {0}, 240, -L},
                       {100000, false, None, {}, 240, 240 - L},
                       {200000, true, None, {}, 240, 200000 - L}}},
        PlayheadCase {"a device that runs ahead while a note sounds keeps its count",
                      {{0, true, 0, {0}, 240, -L}, {0, false, None, {}, 240, 240 - L}, {0, false, None, {}, 240, 480 - L}}},
        PlayheadCase {"a tune that comes late starts late, a buffer and a margin before its first change",
                      {{100000, true, None, {}, 240, 100000 - L},
                       {100240, true, 100000 - L - 900, {100000 - L - 900}, 240, 100000 - L - 900 - W},
                       {100480, true, 100000 - L - 900, {}, 240, 100000 - L - 900 - W + 240},
                       {100720, false, None, {100000 - L - 600}, 240, 100000 - L - 900 - W + 480}}},
        PlayheadCase {"a tune due already when the silence before it is reached: the silence is cut short",
                      {{0, true, 500, {500}, 240, -L},
                       {240, false, None, {}, 240, 240 - L},
                       {100000, true, 2000, {}, 240, 2000 - W},
                       {100240, true, 2000, {}, 240, 2000 - W + 240},
                       {100480, false, None, {}, 240, 2000 - W + 480}}},
        PlayheadCase {"a change late within a tune: rendering goes on from before its sample",
                      {{100000, true, 100000, {100000}, 240, 100000 - L},
                       {100240, false, None, {}, 240, 100240 - L},
                       {100480, false, 100480 - L - 300, {100480 - L - 300}, 240, 100480 - L - 300 - W},
                       {100720, false, None, {}, 240, 100720 - L - 300 - W}}}),
    [](const testing::TestParamInfo<PlayheadCase>& info) { return gametest::caseName(info.param.name); });
// clang-format on

// A device calling every 240 samples (with a little jitter) and a game whose
// changes reach it `late` samples after their stamps: what the device plays,
// as runs of one speaker state in the order they are played.
struct Arrival {
    // event.sample is when the change belongs on the timeline, while at is when the callback can
    // first see it; the difference is its lateness.
    BeeperEvent event;
    std::int64_t at;  // the clock's sample when the change reaches the callback
};

// The counts and the lead are read from the playhead at the end, so with a playhead used for
// several tunes they include the earlier ones.
struct Played {
    std::vector<Stretch> runs;
    std::uint64_t lateStarts = 0;
    std::uint64_t lateChanges = 0;
    std::int64_t lead = 0;
};

// The timeline is new in each call but the playhead is the caller's, so a lead widened by one tune
// carries over into the next.
Played play(const std::vector<Arrival>& arrivals, std::int64_t from, std::int64_t to, pc98::Playhead& playhead) {
    pc98::BeeperTimeline timeline;
    Played played;
    std::size_t next = 0;
    // With these offsets two calls are between 147 and 318 samples apart, so the clock wavers
    // around 240 but never runs backwards.
    std::int64_t jitter[] = {0, 37, -51, 12, 90, -3};
    for (std::int64_t call = 0; from + call * 240 < to; ++call) {
        std::int64_t now = from + call * 240 + jitter[call % 6];
        std::vector<BeeperEvent> incoming;
        // Arrivals are taken strictly in list order, so they must be sorted by at; a later entry
        // cannot overtake one that is still waiting.
        while (next < arrivals.size() && arrivals[next].at <= now) {
            incoming.push_back(arrivals[next++].event);
        }
        for (const BeeperEvent& e : incoming) {
            timeline.add(e);
        }
        // The changes are added first, so the first waiting sample includes those that have just
        // come in, while sounding() still tells the state reached by the samples already played.
        std::int64_t first = playhead.next(now, !timeline.sounding(), timeline.firstSample(), incoming, 240);
        // first can lie before the end of the last buffer when the playhead steps back. The
        // speaker's present state then fills those samples again, which is how a late change makes
        // the note before it longer.
        for (std::int64_t at = first; at < first + 240;) {
            pc98::BeeperRun run = timeline.take(at, static_cast<int>(first + 240 - at));
            Stretch s {run.sounding, run.sounding ? run.counter : std::uint16_t {0}, run.length};
            if (!played.runs.empty() && played.runs.back().sounding == s.sounding &&
                played.runs.back().counter == s.counter && !run.restarted) {
                played.runs.back().length += s.length;
            } else {
                played.runs.push_back(s);
            }
            at += run.length;
        }
    }
    played.lateStarts = playhead.lateStarts();
    played.lateChanges = playhead.lateChanges();
    played.lead = playhead.lead();
    return played;
}

// The notes of a tune as runs: each step its counter and length.
std::vector<Stretch> notesOf(const std::vector<Step>& steps) {
    std::vector<Stretch> notes;
    for (const Step& s : steps) {
        // Equal neighbours are not merged here, so this suits tunes whose adjacent steps differ in
        // counter, as those of confirm and farewell do.
        notes.push_back({true, pc98::beeperCounter(s.hz), static_cast<std::int64_t>(s.ms) * 48});
    }
    return notes;
}

// The sounding runs of what was played, tune by tune (silence between).
std::vector<std::vector<Stretch>> tunesPlayed(const Played& played) {
    std::vector<std::vector<Stretch>> tunes;
    bool inTune = false;
    // Silent runs are dropped and serve only to separate tunes. The closing 2000 Hz tone lasts no
    // samples, so it adds no note.
    for (const Stretch& run : played.runs) {
        if (!run.sounding) {
            inTune = false;
            continue;
        }
        if (!inTune) {
            tunes.emplace_back();
            inTune = true;
        }
        tunes.back().push_back(run);
    }
    return tunes;
}

std::vector<Arrival> arriving(const std::vector<BeeperEvent>& events, std::vector<std::int64_t> lateness) {
    std::vector<Arrival> arrivals;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The last lateness stands for all further events, so {5, late, 5} covers the four events
        // of confirm and a single value shifts a whole tune. The list must not be empty.
        arrivals.push_back({events[i], events[i].sample + lateness[std::min(i, lateness.size() - 1)]});
    }
    return arrivals;
}

const std::vector<Step> confirm {{1750, 80}, {1400, 180}};
const std::vector<Step> farewell {{712, 80}, {950, 80}, {1425, 80}, {1900, 80}};

TEST(PlayheadLateChanges, ATuneOnTimeOrLateAsAWholeKeepsEveryNote) {
    struct Case {
        const char* name;
        std::int64_t late;  // samples every change of the tune arrives after its stamp
        int lateStarts;     // -1: depends on when the device calls
    } cases[] = {
        {"on time", 10, 0}, {"a little late", 200, -1}, {"30 ms late", 30 * 48, 1}, {"200 ms late", 200 * 48, 1}};
    for (const Case& c : cases) {
        pc98::Playhead playhead;
        std::vector<BeeperEvent> events = tuneEvents(1000000, farewell);
        // The window ends 48000 samples after the start. The tune's 15360 samples and the largest
        // lateness of 9600 fit well inside, so the closing silence is played too.
        Played played = play(arriving(events, {c.late}), sampleAt(1000000) - 4800, sampleAt(1000000) + 48000, playhead);
        std::vector<std::vector<Stretch>> tunes = tunesPlayed(played);
        ASSERT_EQ(tunes.size(), 1u) << c.name;
        EXPECT_EQ(tunes[0], notesOf(farewell)) << c.name;
        // A tune that is late as a whole is counted at its start. Playback shifts by that lateness
        // once, and the later changes, equally late, then come in time.
        EXPECT_EQ(played.lateChanges, 0u) << c.name;
        if (c.lateStarts >= 0) {
            EXPECT_EQ(played.lateStarts, static_cast<std::uint64_t>(c.lateStarts)) << c.name;
        }
    }
}

TEST(PlayheadLateChanges, OneLateChangeLengthensOneNoteAndWidensTheLeadForTheNextTune) {
    // Confirm, twice, a second apart; in each, the change to 1400 Hz comes
    // 40 ms late, the game having woken late from the first note's delay.
    std::int64_t late = 40 * 48;
    std::vector<Arrival> arrivals;
    // A tune of 260 ms with starts a second apart leaves long silence between the two, where the
    // playhead is free to move back to a wider lead.
    for (std::uint64_t startUs : {1000000ull, 2000000ull}) {
        std::vector<BeeperEvent> events = tuneEvents(startUs, confirm);
        std::vector<Arrival> tune = arriving(events, {5, late, 5});
        arrivals.insert(arrivals.end(), tune.begin(), tune.end());
    }
    pc98::Playhead playhead;
    Played played = play(arrivals, sampleAt(900000), sampleAt(3000000), playhead);
    std::vector<std::vector<Stretch>> tunes = tunesPlayed(played);
    ASSERT_EQ(tunes.size(), 2u);
    // The first time, the lead was too short: only the first note is longer.
    std::vector<Stretch> first = notesOf(confirm);
    // The whole delay goes into the first note: the second begins late but keeps its full 8640
    // samples.
    EXPECT_EQ(tunes[0][1], first[1]);
    EXPECT_GT(tunes[0][0].length, first[0].length);
    // The first note may grow from 3840 samples by the lateness of 1920 plus W, the extra distance
    // the playhead steps back.
    EXPECT_LE(tunes[0][0].length, first[0].length + late + W);
    // The second time the wider lead takes it: every note exact.
    EXPECT_EQ(tunes[1], notesOf(confirm));
    // One in total over both tunes: the second tune's change is just as late, but the lead now
    // covers it.
    EXPECT_EQ(played.lateChanges, 1u);
    EXPECT_GE(played.lead, late);
}

TEST(PlayheadLateChanges, TheLeadNarrowsAgainSlowlyOnceTunesComeOnTime) {
    pc98::Playhead playhead;
    // The change to the second note comes 100 ms late: the game woke late.
    std::vector<Arrival> late = arriving(tuneEvents(1000000, confirm), {5, 100 * 48, 5});
    // The played result is not needed; this call is there to leave the playhead with a wide lead.
    play(late, sampleAt(900000), sampleAt(2000000), playhead);
    std::int64_t wide = playhead.lead();
    EXPECT_GE(wide, 100 * 48);
    std::vector<std::int64_t> leads;
    // 400 tunes on one playhead give the lead time to shrink all the way. Notes are checked every
    // time, since a narrowing lead must not cut or stretch one.
    for (int i = 0; i < 400; ++i) {
        std::uint64_t startUs = 3000000ull + static_cast<std::uint64_t>(i) * 1000000;
        std::vector<Arrival> onTime = arriving(tuneEvents(startUs, confirm), {5});
        Played played = play(onTime, sampleAt(startUs) - 4800, sampleAt(startUs) + 24000, playhead);
        ASSERT_EQ(tunesPlayed(played).size(), 1u);
        EXPECT_EQ(tunesPlayed(played)[0], notesOf(confirm));
        leads.push_back(playhead.lead());
    }
    EXPECT_LT(leads[0], wide);
    EXPECT_GT(leads[0], wide / 2) << "slowly";
    EXPECT_EQ(leads.back(), L) << "back to the lead at rest, never below";
    // Read from back to front the leads must not fall, so from tune to tune the lead may shrink or
    // stay but never grow.
    EXPECT_TRUE(std::is_sorted(leads.rbegin(), leads.rend()));
}

}  // namespace
