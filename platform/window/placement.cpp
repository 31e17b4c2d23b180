#include "placement.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/rasteriser.h"

namespace window {

namespace {

// 400 rows shown as 480: six shown for each five.
constexpr int ShownRows = 6, DotRows = 5;

}  // namespace

int minimumHeight(bool monitorAspect) {
    return monitorAspect ? raster::Height * ShownRows / DotRows : raster::Height;
}

Placement placementOf(int windowWidth, int windowHeight, bool monitorAspect) {
    Placement p;
    int tall = minimumHeight(monitorAspect);
    p.scale = std::max(1, std::min(windowWidth / raster::Width, windowHeight / tall));
    p.width = raster::Width * p.scale;
    p.height = tall * p.scale;
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    if (monitorAspect) {
        p.rowRepeat = (p.height + raster::Height - 1) / raster::Height;
        p.smoothed = raster::Height * p.rowRepeat != p.height;
    } else {
        p.rowRepeat = p.scale;
    }
    return p;
}

namespace {

// The dot rows an output row shows and how much of the second (0..256):
// the rows repeated rowRepeat times, then brought down to the height by
// sampling each output row's middle between the two nearest repeated rows.
struct RowSource {
    int first, second, weight;
};

RowSource rowSource(const Placement& p, int y) {
    if (!p.smoothed) {
        int row = y / p.rowRepeat;
        return {row, row, 0};
    }
    const int tall = raster::Height * p.rowRepeat;  // rows once repeated
    // The middle of output row y in repeated rows: (y + 1/2) * tall / height - 1/2.
    const long twice = 2L * p.height;
    long position = (2L * y + 1) * tall - p.height;  // in units of 1 / twice
    if (position < 0) position = 0;
    int at = static_cast<int>(position / twice);
    int weight = static_cast<int>((position % twice) * 256 / twice);
    int next = std::min(at + 1, tall - 1);
    return {at / p.rowRepeat, next / p.rowRepeat, weight};
}

}  // namespace

Area scaleArea(const std::uint8_t* dots, const Placement& p, Area changed, std::uint8_t* out, int outStride) {
    Area drawn {changed.x * p.scale, -1, changed.width * p.scale, 0};
    const int top = changed.y, bottom = changed.y + changed.height;
    const int bytes = drawn.width * raster::BytesPerPixel;
    RowSource previous {-1, -1, 0};
    // Output row y shows about dot row y * 400 / height: the area's rows
    // begin no sooner than two before its top's.
    const int first = std::max(0, top * p.height / raster::Height - 2);
    for (int y = first; y < p.height; ++y) {
        RowSource source = rowSource(p, y);
        bool shows = (source.first >= top && source.first < bottom) ||
                     (source.weight != 0 && source.second >= top && source.second < bottom);
        if (!shows) {
            if (drawn.y >= 0) break;  // past the rows the area shows in
            continue;
        }
        std::uint8_t* row = out + y * outStride + drawn.x * raster::BytesPerPixel;
        if (drawn.y >= 0 && source.first == previous.first && source.second == previous.second &&
            source.weight == previous.weight) {
            std::memcpy(row, row - outStride, static_cast<std::size_t>(bytes));  // a repeated row
        } else {
            const std::uint8_t* a = dots + source.first * raster::Stride;
            const std::uint8_t* b = dots + source.second * raster::Stride;
            std::uint8_t* to = row;
            for (int x = changed.x; x < changed.x + changed.width; ++x) {
                std::uint8_t pixel[raster::BytesPerPixel];
                const std::uint8_t* from = a + x * raster::BytesPerPixel;
                if (source.weight == 0) {
                    std::memcpy(pixel, from, sizeof pixel);
                } else {
                    const std::uint8_t* next = b + x * raster::BytesPerPixel;
                    const unsigned w = static_cast<unsigned>(source.weight);
                    for (int c = 0; c < raster::BytesPerPixel; ++c) {
                        pixel[c] = static_cast<std::uint8_t>((from[c] * (256 - w) + next[c] * w) >> 8);
                    }
                }
                for (int i = 0; i < p.scale; ++i, to += raster::BytesPerPixel) std::memcpy(to, pixel, sizeof pixel);
            }
        }
        if (drawn.y < 0) drawn.y = y;
        drawn.height = y + 1 - drawn.y;
        previous = source;
    }
    if (drawn.y < 0) return {};
    return drawn;
}

}  // namespace window
