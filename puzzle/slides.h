// SPDX-License-Identifier: MIT
// Sliding the picked piece one cell.  A slide is made when the piece stays
// in the box and every cell it moves into is empty: the piece is redrawn one
// cell on, the selection goes with it, the cell table follows, the
// direction's tune plays and the move is said and counted.
#pragma once

void slideRight();
void slideLeft();
void slideUp();
void slideDown();

// The last common step of every slide made: "ｲﾄﾞｰ" and one more move.
void finishMove();
