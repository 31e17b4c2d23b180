// SPDX-License-Identifier: MIT
// Pictures of the real game, played headless: the start-up screen against
// its reference picture, and every screen of a won course drawn cell by
// cell exactly as a whole new picture would show it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "app/game_state.h"
#include "platform/headless/headless.h"
#include "platform/raster/font.h"
#include "png.h"
#include "solver/solver.h"
#include "support.h"
#include "tests/game/support.h"

using namespace rastertest;
using raster::Rasteriser;
namespace keys = headless::keys;

namespace {

// Where two pictures first differ, as a cell, and how many dots differ.
std::string difference(const std::vector<int>& got, const std::vector<int>& want) {
    std::size_t count = 0, first = 0;
    for (std::size_t i = got.size(); i-- > 0;) {
        if (got[i] != want[i]) {
            ++count;
            first = i;
        }
    }
    if (count == 0) return "";
    int x = static_cast<int>(first % raster::Width), y = static_cast<int>(first / raster::Width);
    return std::to_string(count) + " dots differ, the first in column " + std::to_string(x / 8 + 1) + ", row " +
           std::to_string(y / 16 + 1);
}

// The cells whose characters the font has no glyph for, as "(column,row)".
std::string cellsWithoutGlyph(const pc98::TextConsole& console) {
    std::string out;
    for (int row = 1; row <= pc98::Rows; ++row) {
        for (int column = 1; column <= pc98::Columns; ++column) {
            const pc98::Cell& cell = console.cell(column, row);
            raster::HalfGlyph half;
            raster::WideGlyph wide;
            bool found = cell.part == pc98::CellPart::Single ? raster::halfGlyph(cell.code, half)
                                                             : raster::wideGlyph(cell.code, wide);
            if (!found) out += "(" + std::to_string(column) + "," + std::to_string(row) + ")";
        }
    }
    return out;
}

}  // namespace

TEST(GamePictures, TheStartUpScreenMatchesItsReferencePicture) {
    headless::Result run = headless::play({}, headless::Script().stop());
    ASSERT_EQ(run.end, headless::Result::End::Stopped);
    Rasteriser picture;
    picture.update(machine::console());
    EXPECT_EQ(cellsWithoutGlyph(machine::console()), "");

    std::string path = std::string(ZOMO_RASTER_REFERENCE_DIR) + "/start-up.png";
    std::string error;
    std::vector<int> want = readPng(path, error);
    ASSERT_TRUE(error.empty()) << error << "; write it with build/platform/raster/tests/zomo-screen-picture " << path;
    std::string diff = difference(indicesOf(picture), want);
    if (!diff.empty()) {
        std::string actual = std::string(ZOMO_RASTER_OUTPUT_DIR) + "/start-up.actual.png";
        writePng(picture, actual);
        ADD_FAILURE() << diff << "; the picture drawn is " << actual
                      << "; if the game's screen changed on purpose, write the reference afresh with "
                         "build/platform/raster/tests/zomo-screen-picture "
                      << path;
    }
}

TEST(GamePictures, EveryScreenOfAWonCourseIsDrawnCellByCellAsAWholeNewPicture) {
    // Course 1 picked and won with the solver's moves, then the win screen.
    headless::Script script;
    script.key(keys::main('1')).key(keys::Return);
    zomotest::appendMoves(script, solver::solveCourse(1).moves, 0);
    script.stop();

    Rasteriser picture;  // kept up to date cell by cell
    std::vector<std::uint8_t> before(static_cast<std::size_t>(raster::Stride) * raster::Height);
    int presents = 0, redrawn = 0;
    std::string fault;
    headless::Options options;
    options.onPresent = [&] {
        if (!fault.empty()) return;
        ++presents;
        const pc98::TextConsole& console = machine::console();
        std::memcpy(before.data(), picture.rgba(), before.size());
        const std::vector<raster::Rect>& changed = picture.update(console);
        redrawn += changed.empty() ? 0 : 1;
        // nothing outside the rectangles reported changed
        std::vector<bool> inside(static_cast<std::size_t>(raster::Width) * raster::Height, false);
        for (const raster::Rect& r : changed) {
            for (int y = r.y; y < r.y + r.height; ++y) {
                for (int x = r.x; x < r.x + r.width; ++x)
                    inside[static_cast<std::size_t>(y * raster::Width + x)] = true;
            }
        }
        for (std::size_t i = 0; i < inside.size() && fault.empty(); ++i) {
            if (!inside[i] && std::memcmp(before.data() + i * 4, picture.rgba() + i * 4, 4) != 0) {
                fault = "present " + std::to_string(presents) + ": a dot changed outside the rectangles reported";
            }
        }
        Rasteriser whole;
        whole.update(console);
        if (fault.empty() && std::memcmp(whole.rgba(), picture.rgba(), before.size()) != 0) {
            fault = "present " + std::to_string(presents) + ": " + difference(indicesOf(picture), indicesOf(whole));
        }
        std::string missing = cellsWithoutGlyph(console);
        if (fault.empty() && !missing.empty()) {
            fault = "present " + std::to_string(presents) + ": no glyph for the cells " + missing;
        }
    };
    headless::Result run = headless::play({}, script, options);
    ASSERT_EQ(run.end, headless::Result::End::Stopped);
    EXPECT_EQ(gameState.moveCount, 46);  // won: the win screen stands
    EXPECT_EQ(fault, "");
    EXPECT_GT(redrawn, 46);
    EXPECT_LT(redrawn, presents);  // presents of an unchanged screen redraw nothing
}
