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

}  // namespace window
