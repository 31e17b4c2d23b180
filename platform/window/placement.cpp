#include "placement.h"

#include <algorithm>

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
    for (int y = 0; y < p.height; ++y) {
        RowSource source = rowSource(p, y);
        bool shows = (source.first >= top && source.first < bottom) ||
                     (source.weight != 0 && source.second >= top && source.second < bottom);
        if (!shows) {
            if (drawn.y >= 0) break;  // past the rows the area shows in
            continue;
        }
        if (drawn.y < 0) drawn.y = y;
        drawn.height = y + 1 - drawn.y;
        const std::uint8_t* a = dots + source.first * raster::Stride;
        const std::uint8_t* b = dots + source.second * raster::Stride;
        std::uint8_t* row = out + y * outStride;
        for (int x = changed.x; x < changed.x + changed.width; ++x) {
            std::uint8_t pixel[raster::BytesPerPixel];
            for (int c = 0; c < raster::BytesPerPixel; ++c) {
                int from = a[x * raster::BytesPerPixel + c], to = b[x * raster::BytesPerPixel + c];
                pixel[c] = static_cast<std::uint8_t>(from + ((to - from) * source.weight) / 256);
            }
            for (int i = 0; i < p.scale; ++i) {
                std::uint8_t* to = row + (x * p.scale + i) * raster::BytesPerPixel;
                for (int c = 0; c < raster::BytesPerPixel; ++c) to[c] = pixel[c];
            }
        }
    }
    if (drawn.y < 0) return {};
    return drawn;
}

}  // namespace window
