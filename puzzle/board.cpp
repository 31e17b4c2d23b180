// The courses' start pictures and drawCourse.
#include "puzzle/board.h"

#include "feedback/tunes.h"
#include "platform/platform.h"
#include "screen/pieces.h"

CellTable cellTable;

namespace {

struct PieceAtCell {
    void (*draw)();
    int cell;
};

// Each course's pieces in the order they are drawn.  Course 2 shows the
// pieces its table holds: father and mother in box row 3, maid and
// manservant in box row 4.
constexpr PieceAtCell course1[] = {
    {drawFatherVertical, 1}, {drawDaughter, 2}, {drawMotherVertical, 4},
    {drawMaidVertical, 9}, {drawManservantVertical, 12},
    {drawApprentice, 17}, {drawApprentice, 10}, {drawApprentice, 11},
    {drawApprentice, 14}, {drawApprentice, 15}, {drawApprentice, 20},
};
constexpr PieceAtCell course2[] = {
    {drawApprentice, 1}, {drawDaughter, 2}, {drawApprentice, 4},
    {drawFatherHorizontal, 9}, {drawMotherHorizontal, 11},
    {drawMaidHorizontal, 13}, {drawManservantHorizontal, 15},
    {drawApprentice, 5}, {drawApprentice, 8}, {drawApprentice, 17}, {drawApprentice, 20},
};
constexpr PieceAtCell course3[] = {
    {drawFatherVertical, 1}, {drawDaughter, 2}, {drawMotherVertical, 4},
    {drawApprentice, 9}, {drawApprentice, 10}, {drawApprentice, 11}, {drawApprentice, 12},
    {drawMaidHorizontal, 13}, {drawManservantHorizontal, 15},
    {drawApprentice, 17}, {drawApprentice, 20},
};
constexpr PieceAtCell course4[] = {
    {drawFatherVertical, 1}, {drawDaughter, 2}, {drawMotherVertical, 4},
    {drawMaidHorizontal, 9}, {drawManservantHorizontal, 11},
    {drawApprentice, 13}, {drawApprentice, 14}, {drawApprentice, 15}, {drawApprentice, 16},
    {drawApprentice, 17}, {drawApprentice, 20},
};
constexpr PieceAtCell course5[] = {
    {drawFatherVertical, 1}, {drawDaughter, 2}, {drawMotherVertical, 4},
    {drawMaidVertical, 9}, {drawManservantVertical, 12},
    {drawApprentice, 17}, {drawHeadClerk, 10},
    {drawApprentice, 14}, {drawApprentice, 15}, {drawApprentice, 20},
};

struct CoursePicture {
    const PieceAtCell* pieces;
    int count;
    const char* title;
};

template <int N>
constexpr CoursePicture picture(const PieceAtCell (&pieces)[N], const char* title) {
    return CoursePicture {pieces, N, title};
}

const CoursePicture coursePictures[CourseCount] = {
    picture(course1, "チャレンジ１"_sj),
    picture(course2, "チャレンジ２"_sj),
    picture(course3, "チャレンジ３"_sj),
    picture(course4, "チャレンジ４"_sj),
    picture(course5, "チャレンジ５"_sj),
};

}  // namespace

void drawCourse(int course) {
    const CoursePicture& shown = coursePictures[course - 1];
    for (int i = 0; i < shown.count; ++i) {
        ScreenPlace place = cellPosition(shown.pieces[i].cell);
        moveCursor(place.column, place.row);
        shown.pieces[i].draw();
    }
    for (int cell = 1; cell <= BoardCells; ++cell) {
        cellTable[cell] = courseStartTables[course - 1][cell - 1];
    }
    moveCursor(6, 3);
    writeConsole(shown.title);
    tuneClick();
}
