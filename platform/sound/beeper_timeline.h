// The beeper's changes laid out on the sound device's samples.
//
// The game stamps every toneOn and toneOff with its moment on the monotonic
// clock, and each delay ends exactly its length after the one before.  Here
// those moments become sample numbers at 48 kHz (a millisecond is exactly 48
// samples, so every note lasts its delay to the sample), and the renderer,
// running a fixed latency behind the clock, switches the tone on exactly the
// sample of each change.
//
// Pure code: the sound device's callback (sdl_sound.cpp) drives it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "square_wave.h"

namespace sound {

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
    void add(const BeeperEvent& event) { timeline_.add(event); }

    // Fills out[0..count) with the samples first .. first + count - 1.
    void render(std::int16_t* out, int count, std::int64_t first);

    // Nothing sounds and nothing is waiting: the moment to re-anchor.
    bool idle() const { return timeline_.empty() && !timeline_.sounding(); }
    std::uint64_t applied() const { return timeline_.applied(); }
    // Silent samples rendered since the speaker last changed or sounded.
    std::int64_t quietSamples() const { return quiet_; }

private:
    BeeperTimeline timeline_;
    SquareWave wave_;
    std::int64_t quiet_ = 0;
};

// Which samples each device callback renders.  It runs a fixed latency
// behind the clock, far enough that every change has arrived before its
// sample is rendered (changes are stamped at most 30 ms in the past), and
// keeps its own count from one callback to the next, so that however
// irregularly the device calls, every sample comes exactly once and every
// note keeps its length.  While the beeper is idle the count is put back on
// the clock (a device clock drifts); while it is busy it is left alone, unless
// the device has fallen so far behind that the changes would pile up.
class RenderClock {
public:
    static constexpr std::int64_t LatencySamples = 60 * 48;      // 60 ms
    static constexpr std::int64_t IdleDriftSamples = 10 * 48;    // 10 ms
    static constexpr std::int64_t MaxLagSamples = 250 * 48;      // 250 ms

    // The first of the next count samples, for a callback made when the
    // clock reads the sample nowSample.
    std::int64_t next(std::int64_t nowSample, bool idle, int count);

private:
    bool started_ = false;
    std::int64_t position_ = 0;
};

}  // namespace sound
