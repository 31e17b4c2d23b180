// SPDX-License-Identifier: MIT
// How long the solver takes, and how much memory it holds at its peak, to
// find the fewest moves of all five courses.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "puzzle/board.h"
#include "solver/solver.h"

namespace {

// Every allocation of the program is counted, so the peak is what the
// solver holds at most while it runs.
std::atomic<std::size_t> bytesInUse {0};
std::atomic<std::size_t> peakBytes {0};

void noteAllocation(std::size_t size) {
    std::size_t now = bytesInUse.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

// The size is kept in front of the block, so that delete can count it back.
constexpr std::size_t Header = alignof(std::max_align_t);

void* allocate(std::size_t size) {
    void* block = std::malloc(size + Header);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    noteAllocation(size);
    return static_cast<char*>(block) + Header;
}

void release(void* pointer) {
    if (pointer == nullptr) return;
    void* block = static_cast<char*>(pointer) - Header;
    bytesInUse.fetch_sub(*static_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}

void SolveAllCourses(benchmark::State& state) {
    std::size_t positions = 0;
    std::size_t moves = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        positions = moves = 0;
        peakBytes.store(bytesInUse.load());
        std::size_t before = bytesInUse.load();
        for (int course = 1; course <= CourseCount; ++course) {
            solver::Solution s = solver::solveCourse(course);
            benchmark::DoNotOptimize(s.moves.data());
            positions += s.positionsSeen;
            moves += s.moves.size();
        }
        peak = std::max(peak, peakBytes.load() - before);
    }
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(SolveAllCourses)->Unit(benchmark::kMillisecond);

void SolveOneCourse(benchmark::State& state) {
    int course = static_cast<int>(state.range(0));
    std::size_t peak = 0;
    std::size_t positions = 0;
    for (auto _ : state) {
        peakBytes.store(bytesInUse.load());
        std::size_t before = bytesInUse.load();
        solver::Solution s = solver::solveCourse(course);
        benchmark::DoNotOptimize(s.moves.data());
        positions = s.positionsSeen;
        peak = std::max(peak, peakBytes.load() - before);
    }
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(SolveOneCourse)->DenseRange(1, CourseCount)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }

BENCHMARK_MAIN();
