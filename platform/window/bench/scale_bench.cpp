// SPDX-License-Identifier: MIT
// The window's own cost of a frame, beside the rasteriser's: scaling the
// picture's changed dots into the canvas at the window's size.  A whole
// picture (a new window, a resize, an expose), the two board cells of a
// slide of a 1 x 1 piece (128 x 64 dots), and a new second of the clock
// (its digits, 32 x 16 dots), with square dots and with the 4:3 monitor's.
//
//   build-bench/platform/window/bench/scale_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "placement.h"
#include "platform/raster/rasteriser.h"

namespace {

void scale(benchmark::State& state, window::Area area, bool monitorAspect) {
    std::vector<std::uint8_t> dots(raster::Stride * raster::Height, 0x55);
    window::Placement p = window::placementOf(1280, monitorAspect ? 960 : 800, monitorAspect);
    std::vector<std::uint8_t> canvas(p.width * p.height * 4);
    for (auto _ : state) {
        window::Area drawn = window::scaleArea(dots.data(), p, area, canvas.data(), p.width * 4);
        benchmark::DoNotOptimize(drawn);
        benchmark::ClobberMemory();
    }
}

constexpr window::Area Whole {0, 0, raster::Width, raster::Height};
constexpr window::Area Slide {192, 240, 128, 64};
constexpr window::Area Second {528, 64, 32, 16};

BENCHMARK_CAPTURE(scale, WholeAtScale2, Whole, false);
BENCHMARK_CAPTURE(scale, WholeAt4x3Scale2, Whole, true);
BENCHMARK_CAPTURE(scale, SlideAtScale2, Slide, false);
BENCHMARK_CAPTURE(scale, SlideAt4x3Scale2, Slide, true);
BENCHMARK_CAPTURE(scale, SecondAtScale2, Second, false);
BENCHMARK_CAPTURE(scale, SecondAt4x3Scale2, Second, true);

}  // namespace
