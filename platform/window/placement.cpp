// SPDX-License-Identifier: MIT
#include "placement.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/rasteriser.h"

namespace window {

namespace {

// 400 rows shown as 480: six shown for each five.
constexpr int ShownRows = 6, DotRows = 5;

}  // namespace

int minimumHeight(bool monitorAspect) { return monitorAspect ? raster::Height * ShownRows / DotRows : raster::Height; }

Placement placementOf(int windowWidth, int windowHeight, bool monitorAspect, bool fill) {
    Placement p;
    int tall = minimumHeight(monitorAspect);
    if (fill) {
        // The larger of the picture's proportions that fits, at least scale 1.
        p.fill = true;
        if (static_cast<long>(windowWidth) * tall <= static_cast<long>(windowHeight) * raster::Width) {
            p.width = std::max(windowWidth, raster::Width);
            p.height = static_cast<int>(static_cast<long>(p.width) * tall / raster::Width);
        } else {
            p.height = std::max(windowHeight, tall);
            p.width = static_cast<int>(static_cast<long>(p.height) * raster::Width / tall);
        }
        p.scale = p.width / raster::Width;
        p.x = (windowWidth - p.width) / 2;
        p.y = (windowHeight - p.height) / 2;
        return p;
    }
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
    if (p.fill) {
        int row = static_cast<int>(static_cast<long>(y) * raster::Height / p.height);
        return {row, row, 0};
    }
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

// The first screen column that shows dot column x (x up to 640).
int firstColumnOf(const Placement& p, int x) {
    if (!p.fill) return x * p.scale;
    return static_cast<int>((static_cast<long>(x) * p.width + raster::Width - 1) / raster::Width);
}

// One dot row of an area, scaled to its screen columns.
void scaleRow(const std::uint8_t* a, const std::uint8_t* b, unsigned weight, const Placement& p, Area changed,
              int fromColumn, int toColumn, std::uint8_t* to) {
    auto pixelOf = [&](int x, std::uint8_t* pixel) {
        const std::uint8_t* from = a + x * raster::BytesPerPixel;
        if (weight == 0) {
            std::memcpy(pixel, from, raster::BytesPerPixel);
            return;
        }
        const std::uint8_t* next = b + x * raster::BytesPerPixel;
        for (int c = 0; c < raster::BytesPerPixel; ++c) {
            pixel[c] = static_cast<std::uint8_t>((from[c] * (256 - weight) + next[c] * weight) >> 8);
        }
    };
    if (p.fill) {
        for (int column = fromColumn; column < toColumn; ++column, to += raster::BytesPerPixel) {
            pixelOf(static_cast<int>(static_cast<long>(column) * raster::Width / p.width), to);
        }
        return;
    }
    for (int x = changed.x; x < changed.x + changed.width; ++x) {
        std::uint8_t pixel[raster::BytesPerPixel];
        pixelOf(x, pixel);
        for (int i = 0; i < p.scale; ++i, to += raster::BytesPerPixel) std::memcpy(to, pixel, sizeof pixel);
    }
}

}  // namespace

Area scaleArea(const std::uint8_t* dots, const Placement& p, Area changed, std::uint8_t* out, int outStride) {
    const int fromColumn = firstColumnOf(p, changed.x), toColumn = firstColumnOf(p, changed.x + changed.width);
    Area drawn {fromColumn, -1, toColumn - fromColumn, 0};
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
            scaleRow(dots + source.first * raster::Stride, dots + source.second * raster::Stride,
                     static_cast<unsigned>(source.weight), p, changed, fromColumn, toColumn, row);
        }
        if (drawn.y < 0) drawn.y = y;
        drawn.height = y + 1 - drawn.y;
        previous = source;
    }
    if (drawn.y < 0) return {};
    return drawn;
}

namespace {

// a / b rounded down, for any sign of a (b > 0).
int floorDivided(long a, long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

Dot dotAt(const Placement& p, int x, int y) {
    if (p.width <= 0 || p.height <= 0) return {x, y};
    return {floorDivided(static_cast<long>(x - p.x) * raster::Width, p.width),
            floorDivided(static_cast<long>(y - p.y) * raster::Height, p.height)};
}

ScaleSetting scaleSettingOf(const char* text) {
    if (text == nullptr || *text == 0) return {};
    if (std::strcmp(text, "fill") == 0) return {ScaleSetting::Kind::Fill, 0, true};
    if (text[0] >= '1' && text[0] <= '8' && text[1] == 0) return {ScaleSetting::Kind::Whole, text[0] - '0', true};
    return {ScaleSetting::Kind::Fit, 0, false};
}

Size openingSize(ScaleSetting setting, int usableWidth, int usableHeight, bool monitorAspect) {
    const int tall = minimumHeight(monitorAspect);
    switch (setting.kind) {
    case ScaleSetting::Kind::Whole: return {raster::Width * setting.scale, tall * setting.scale};
    case ScaleSetting::Kind::Fill: {
        Placement p = placementOf(usableWidth, usableHeight, monitorAspect, true);
        return {p.width, p.height};
    }
    case ScaleSetting::Kind::Fit: break;
    }
    int scale = std::max(1, std::min(usableWidth / raster::Width, usableHeight / tall));
    return {raster::Width * scale, tall * scale};
}

}  // namespace window
