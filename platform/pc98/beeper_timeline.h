// SPDX-License-Identifier: MIT
// The beeper's changes laid out on the sound device's samples.
//
// The game stamps every toneOn and toneOff with its moment on the game's
// timeline, and each delay ends exactly its length after the one before.
// Here those moments become sample numbers at 48 kHz (a millisecond is
// exactly 48 samples, so every note lasts its delay to the sample), and the
// renderer switches the tone on exactly the sample of each change.  The
// playhead decides, for each device callback, which samples of that timeline
// it holds: a few milliseconds behind the clock, so that each change has
// arrived before its sample is rendered.
//
// Pure code: the sound device's callback (sdl_sound.cpp) drives it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "square_wave.h"

namespace pc98 {

// The sample of a moment of the monotonic clock (microseconds):
// floor(us * 48000 / 1,000,000), without overflow.
constexpr std::int64_t sampleAt(std::uint64_t us) {
    return static_cast<std::int64_t>(us / 125 * 6 + us % 125 * 6 / 125);
}

struct BeeperEvent {
    std::int64_t sample = 0;  // takes effect from this sample on
    bool sounding = false;
    std::uint16_t counter = 0;  // the timer's counter: the tone is clock / counter
};

// A stretch of samples with one speaker state.
struct BeeperRun {
    bool sounding = false;
    std::uint16_t counter = 0;
    int length = 0;
    bool restarted = false;  // the speaker went off and on again at its start
};

// The changes still to come, in time order.
class BeeperTimeline {
public:
    static constexpr std::size_t Capacity = 4096;

    // Queues a change.  When the queue is full the oldest change takes effect
    // at once: a device that stopped asking for samples must not make the
    // queue grow without end, and the newest state is what counts.
    void add(const BeeperEvent& event);

    // The speaker from sample `at` on: applies every change due by then (those
    // whose sample is already past take effect at once) and says how many
    // samples, at most limit, the state lasts before the next change.
    BeeperRun take(std::int64_t at, int limit);

    bool sounding() const { return sounding_; }
    std::uint16_t counter() const { return counter_; }
    bool empty() const { return count_ == 0; }
    // The sample of the first queued change, or INT64_MAX for none.
    std::int64_t firstSample() const { return count_ == 0 ? INT64_MAX : queue_[head_].sample; }
    // Whether the speaker still sounds once every queued change has been
    // applied, and from which sample that last state holds.
    bool soundsAtEnd() const;
    std::int64_t lastChangeSample() const;
    // Changes that have taken effect so far.
    std::uint64_t applied() const { return applied_; }

private:
    void applyOldest();

    std::array<BeeperEvent, Capacity> queue_ {};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    bool sounding_ = false;
    std::uint16_t counter_ = 0;
    bool wentOff_ = false;  // an applied change silenced the speaker since the last run
    std::uint64_t applied_ = 0;
};

// The timeline and the square wave together: what the device callback calls.
class BeeperRenderer {
public:
    explicit BeeperRenderer(double rmsLevel = SquareWave::DefaultRmsLevel) : wave_(rmsLevel) {}

    void add(const BeeperEvent& event) { timeline_.add(event); }

    // Fills out[0..count) with the samples first .. first + count - 1.
    void render(std::int16_t* out, int count, std::int64_t first);

    // Nothing sounds and nothing is waiting.
    bool idle() const { return timeline_.empty() && !timeline_.sounding(); }
    // The speaker is silent where the last render ended.
    bool silent() const { return !timeline_.sounding(); }
    // The sample of the first change still queued, or Playhead::NoChange.
    std::int64_t firstQueued() const { return timeline_.firstSample(); }
    // The samples from `first` to first + count - 1 can be rendered without
    // guessing: the speaker is silent at their end, or a change already
    // queued says how long its last state lasts.
    bool knownThrough(std::int64_t first, int count) const {
        return !timeline_.soundsAtEnd() || timeline_.lastChangeSample() >= first + count;
    }
    std::uint64_t applied() const { return timeline_.applied(); }
    // Silent samples rendered since the speaker last changed or sounded.
    std::int64_t quietSamples() const { return quiet_; }

private:
    BeeperTimeline timeline_;
    SquareWave wave_;
    std::int64_t quiet_ = 0;
};

// Which samples each device callback renders: a jitter buffer.
//
// Wherever the speaker is silent at the playhead, the playhead may move
// freely over the silence: it stands `lead` samples behind the clock, so
// that a change stamped now is rendered that much later, by which time it
// has arrived.  While a tune sounds the playhead only moves on, one sample
// per sample, so every note keeps its length however irregularly the device
// calls.  A tune due already when the playhead reaches the silence before it
// (its changes came late, or the device stalled) starts at once, late as a
// whole; a change that comes after its sample has gone by within a tune
// moves the playhead back before it, so only the note before it is
// lengthened, never the notes after it.  Each late or nearly late change
// widens the lead for the tunes that follow; a tune that had room to spare
// narrows it again, slowly.
class Playhead {
public:
    static constexpr std::int64_t BaseLeadSamples = 10 * 48;  // 10 ms at rest
    static constexpr std::int64_t MaxLeadSamples = 250 * 48;  // 250 ms under load
    // The margin a change should have between its arrival and its sample.
    static constexpr std::int64_t SafetySamples = 2 * 48;
    // The share of a tune's room to spare by which the lead narrows.
    static constexpr std::int64_t NarrowingShare = 16;
    static constexpr std::int64_t NoChange = INT64_MAX;

    // The first of the next count samples, for a callback made when the
    // clock reads the sample `now`.  `silent`: the speaker is silent at the
    // playhead; `queued`: the sample of the first change still to come
    // (NoChange for none); `incoming`: the changes that arrived since the
    // last callback, in time order.
    std::int64_t next(std::int64_t now, bool silent, std::int64_t queued, std::span<const BeeperEvent> incoming,
                      int count);

    std::int64_t lead() const { return lead_; }
    // Changes that came after their sample while a tune sounded, each of
    // which lengthened the note before it.
    std::uint64_t lateChanges() const { return lateChanges_; }
    // Tunes that started late as a whole.
    std::uint64_t lateStarts() const { return lateStarts_; }

private:
    void endTune();

    bool started_ = false;
    std::int64_t position_ = 0;
    std::int64_t lead_ = BaseLeadSamples;
    bool inTune_ = false;
    std::int64_t tuneMargin_ = 0;        // the smallest margin seen in the present tune
    std::int64_t lateStart_ = NoChange;  // the first change of the last tune counted late
    std::uint64_t lateChanges_ = 0;
    std::uint64_t lateStarts_ = 0;
};

}  // namespace pc98
