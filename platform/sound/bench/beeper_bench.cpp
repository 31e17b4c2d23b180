// SPDX-License-Identifier: MIT
// What rendering the beeper costs the audio thread: one device buffer (240
// samples, 5 ms) of a steady tone, and of the quit dialog's sweep, which
// changes pitch every 96 samples.  The lowest tone is the dearest, with 267
// harmonics below 20 kHz.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/pc98/beeper.h"
#include "platform/pc98/beeper_timeline.h"

namespace {

void steadyTone(benchmark::State& state) {
    pc98::SquareWave wave;
    wave.set(true, pc98::beeperSoundingHz(static_cast<std::uint16_t>(state.range(0))));
    std::vector<std::int16_t> buffer(240);
    for (auto _ : state) {
        wave.render(buffer.data(), 240);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Share of the 5 ms a buffer lasts.
    state.counters["buffers/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(steadyTone)->Arg(65535)->Arg(4915)->Arg(2457)->Arg(128);

void sweep(benchmark::State& state) {
    std::vector<std::int16_t> buffer(240);
    std::int64_t first = 0;
    pc98::BeeperRenderer renderer;
    for (auto _ : state) {
        if (renderer.idle()) {
            state.PauseTiming();
            for (unsigned hz = 500, at = 0; hz <= 1500; hz += 2, at += 96) {
                renderer.add({first + at, true, pc98::beeperCounter(hz)});
            }
            renderer.add({first + 48096, false, pc98::beeperCounter(2000)});
            state.ResumeTiming();
        }
        renderer.render(buffer.data(), 240, first);
        first += 240;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["buffers/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(sweep);

}  // namespace
