// SPDX-License-Identifier: MIT
// Renders tone changes with the model's renderer, as every sound back end
// plays them: the reference that other renderings of the same changes (the
// web page's audio graph) are compared with, sample for sample.
//
//   zomo-beeper-samples FIRST COUNT < changes > samples.raw
//
// The changes are lines "sample sounding counter" in time order; the
// samples FIRST .. FIRST + COUNT - 1 go out as 16-bit little-endian mono,
// 48 kHz.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/pc98/beeper_timeline.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FIRST COUNT < changes > samples.raw\n", argv[0]);
        return 2;
    }
    const std::int64_t first = std::strtoll(argv[1], nullptr, 10);
    const long count = std::strtol(argv[2], nullptr, 10);
    pc98::BeeperRenderer renderer;
    long long sample = 0;
    int sounding = 0;
    unsigned counter = 0;
    while (std::scanf("%lld %d %u", &sample, &sounding, &counter) == 3) {
        renderer.add({sample, sounding != 0, static_cast<std::uint16_t>(counter)});
    }
    // In the pieces a sound device asks for.
    std::vector<std::int16_t> out(static_cast<std::size_t>(count));
    for (long done = 0; done < count; done += 240) {
        int piece = static_cast<int>(count - done < 240 ? count - done : 240);
        renderer.render(out.data() + done, piece, first + done);
    }
    for (std::int16_t s : out) {
        auto u = static_cast<std::uint16_t>(s);
        std::putchar(u & 0xFF);
        std::putchar(u >> 8);
    }
    return 0;
}
