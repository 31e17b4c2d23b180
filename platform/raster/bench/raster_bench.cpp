// SPDX-License-Identifier: MIT
// The rasteriser's cost on real screens of the game: a whole 640 x 400
// picture, the cells that one slide changes, and a screen with nothing new.
//
//   cmake -B build -DZOMO_BENCHMARKS=ON && cmake --build build --target raster_bench
//   build/platform/raster/bench/raster_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/raster/rasteriser.h"
#include "solver/solver.h"
#include "tests/game/support.h"

namespace {

std::vector<pc98::Cell> screenOf(const headless::Script& script) {
    headless::play({"1"}, script);
    const pc98::Cell* cells = machine::console().cells();
    return {cells, cells + pc98::Columns * pc98::Rows};
}

// Course 1 before and after its first slide.
struct Screens {
    std::vector<pc98::Cell> before, after;
    Screens() {
        before = screenOf(headless::Script().stop());
        headless::Script slide;
        std::vector<solver::Move> moves = solver::solveCourse(1).moves;
        zomotest::appendMoves(slide, {moves.front()}, 0);
        slide.stop();
        after = screenOf(slide);
    }
};

const Screens& screens() {
    static const Screens s;
    return s;
}

void WholePicture(benchmark::State& state) {
    raster::Rasteriser picture;
    for (auto _ : state) {
        picture.invalidate();
        benchmark::DoNotOptimize(picture.update(screens().before.data()).size());
    }
}
BENCHMARK(WholePicture);

void OneSlide(benchmark::State& state) {
    raster::Rasteriser picture;
    picture.update(screens().before.data());
    std::size_t rects = 0;
    bool forth = true;
    for (auto _ : state) {
        rects = picture.update((forth ? screens().after : screens().before).data()).size();
        forth = !forth;
    }
    state.counters["rectangles"] = static_cast<double>(rects);
}
BENCHMARK(OneSlide);

void NothingNew(benchmark::State& state) {
    raster::Rasteriser picture;
    picture.update(screens().before.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(picture.update(screens().before.data()).size());
    }
}
BENCHMARK(NothingNew);

}  // namespace
