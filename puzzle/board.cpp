// SPDX-License-Identifier: MIT
// drawCourse: a course's start picture, drawn from its start table.
#include "puzzle/board.h"

#include "feedback/tunes.h"
#include "platform/platform.h"
#include "screen/pieces.h"

CellTable cellTable;

void drawCourse(int course) {
    const PieceCode* start = courseStartTables[course - 1];
    for (int cell = 1; cell <= BoardCells; ++cell) {
        if (shapeOf(start[cell - 1]) == ShapeEmpty) continue;  // an empty cell or a piece's other part
        ScreenPlace place = cellPosition(cell);
        moveCursor(place.column, place.row);
        drawPieceOf(start[cell - 1]);
    }
    for (int cell = 1; cell <= BoardCells; ++cell) {
        cellTable[cell] = start[cell - 1];
    }
    moveCursor(6, 3);
    writeConsole(courseTitles[course - 1]);
    tuneClick();
}
