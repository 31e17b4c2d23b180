// SPDX-License-Identifier: MIT
// The SDL back end measured on the machine's own sound device (or SDL's
// dummy driver where there is none):
//
//   lag     from the moment the game turns a tone on to that sample's place
//           in the buffer handed to the device (median and 99th percentile
//           over the tunes played), at rest and beside busy threads on every
//           core; the late tune starts and late changes the jitter buffer
//           saw, and the lead it ended with;
//   render  microseconds spent rendering each buffer that held sound;
//   idle    CPU time of the process per minute with the device open and the
//           beeper silent.
//
// Usage: sound_device_bench [tunes, default 300] [idle seconds, default 20]
// SDL_AUDIODRIVER chooses the driver as in the game.  Not a test: it prints
// figures and checks nothing.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/pc98/beeper.h"
#include "platform/sound/device_stats.h"
#include "platform/sound/sdl_sound.h"
#include "platform/sound/tests/monotonic_clock.h"

namespace {

using soundtest::MonotonicClock;

MonotonicClock theClock;

pc98::Speaker& speaker() { return sound::sdlSpeaker(theClock); }

}  // namespace

namespace {

// The game's timeline (the model's pc98::Beeper), each delay slept to its
// deadline.
class Timeline {
public:
    void tone(unsigned hz) { beeper_.set(speaker(), theClock, true, pc98::beeperCounter(hz)); }
    void off() { beeper_.set(speaker(), theClock, false, pc98::beeperCounter(2000)); }
    void delay(unsigned ms) {
        std::uint64_t until = beeper_.delay(theClock, ms);
        timespec t {static_cast<time_t>(until / 1000000), static_cast<long>(until % 1000000 * 1000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
        }
    }

private:
    pc98::Beeper beeper_;
};

// A slide's tune, then the end of every tune.
void slideTune(Timeline& t, unsigned second) {
    t.tone(1200);
    t.delay(30);
    t.tone(second);
    t.delay(30);
    t.tone(2000);
    t.off();
}

double cpuSeconds() {
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename T>
T percentile(std::vector<T> values, double p) {
    if (values.empty()) return T {};
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

struct Figures {
    std::size_t tunes = 0;
    double medianMs = 0, p99Ms = 0, maxMs = 0;
    std::uint64_t lateStarts = 0, lateChanges = 0;
    double leadMs = 0;
};

Figures playTunes(int count, std::size_t before, std::uint64_t lateStartsBefore, std::uint64_t lateChangesBefore) {
    Timeline t;
    std::mt19937 random(7);
    std::uniform_int_distribution<unsigned> gap(80, 400);
    unsigned seconds[] = {1345, 1070, 1600, 800};
    for (int i = 0; i < count; ++i) {
        slideTune(t, seconds[i % 4]);
        std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sound::DeviceStats s = sound::deviceStats();
    std::vector<std::int64_t> lags(s.startLagSamples.begin() + static_cast<std::ptrdiff_t>(before),
                                   s.startLagSamples.end());
    Figures f;
    f.tunes = lags.size();
    f.medianMs = static_cast<double>(percentile(lags, 0.5)) / 48.0;
    f.p99Ms = static_cast<double>(percentile(lags, 0.99)) / 48.0;
    f.maxMs = lags.empty() ? 0.0 : static_cast<double>(*std::max_element(lags.begin(), lags.end())) / 48.0;
    f.lateStarts = s.lateStarts - lateStartsBefore;
    f.lateChanges = s.lateChanges - lateChangesBefore;
    f.leadMs = static_cast<double>(s.leadSamples) / 48.0;
    return f;
}

void print(const char* name, const Figures& f) {
    std::printf(
        "%-28s %4zu tunes  lag median %5.2f ms  p99 %6.2f ms  max %6.2f ms  late starts %llu  "
        "late changes %llu  lead at end %.2f ms\n",
        name, f.tunes, f.medianMs, f.p99Ms, f.maxMs, static_cast<unsigned long long>(f.lateStarts),
        static_cast<unsigned long long>(f.lateChanges), f.leadMs);
}

}  // namespace

int main(int argc, char** argv) {
    int tunes = argc > 1 ? std::atoi(argv[1]) : 300;
    int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 20;
    speaker().start();
    if (!sound::deviceStats().open) {
        std::puts("no sound device could be opened");
        return 1;
    }
    std::printf("driver %s\n", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "(SDL's choice)");

    Figures rest = playTunes(tunes, 0, 0, 0);
    print("at rest", rest);

    sound::DeviceStats before = sound::deviceStats();
    std::atomic<bool> busy {true};
    std::vector<std::thread> load;
    for (unsigned i = 0; i < std::thread::hardware_concurrency(); ++i) {
        load.emplace_back([&busy] {
            std::uint64_t spin = 0;
            while (busy.load(std::memory_order_relaxed)) {
                spin = spin * 6364136223846793005ull + 1;
            }
            std::printf("%s", spin == 42 ? " " : "");
        });
    }
    Figures loaded = playTunes(tunes, before.startLagSamples.size(), before.lateStarts, before.lateChanges);
    busy = false;
    for (std::thread& t : load) t.join();
    char name[64];
    std::snprintf(name, sizeof name, "beside %zu busy threads", load.size());
    print(name, loaded);

    sound::DeviceStats s = sound::deviceStats();
    std::vector<std::uint32_t> render = s.renderUs;
    std::printf("render per 5 ms buffer with sound: median %u us, p99 %u us (%zu buffers)\n", percentile(render, 0.5),
                percentile(render, 0.99), render.size());

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double cpu = cpuSeconds();
    std::uint64_t callbacks = sound::deviceStats().callbacks;
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    double used = cpuSeconds() - cpu;
    std::printf("idle, device open: %.4f s CPU per minute (%.3f %% of one core), %llu callbacks in %d s\n",
                used * 60.0 / idleSeconds, used / idleSeconds * 100.0,
                static_cast<unsigned long long>(sound::deviceStats().callbacks - callbacks), idleSeconds);
    speaker().drain();
}
