// The walk over the cells of a grid that meet a world window, shared by the
// render's tile iteration, the object and name enumerations and the contour
// texts: cells come row by row from the south, west to east within a row,
// in ascending cell number; the file's index lets the walk jump over runs of
// absent cells instead of probing each.
#pragma once

#include <cstdio>

#include "lakechart/fnw_tile.h"
#include "lakechart/fnw_view.h"

struct FNW_CELL_WALK {
  S32 s32Grid;                              // index in GridDefs
  S32 s32ColFirst, s32ColLast, s32RowLast;  // the cells that meet the window
  S32 s32Col, s32Row;                       // the next cell; a row past the last: the walk has ended
};

// Prepares the walk of grid s32Grid over a window (edges included); a grid
// without cells or a window beside it gives an ended walk.
void FnwCellWalkBegin(FNW_CELL_WALK* pWalk, S32 s32Grid, const FNW_BOUNDS& window);
// The next cell, -1 at the end.
[[nodiscard]] S32 FnwCellWalkNext(FNW_CELL_WALK* pWalk);
// Goes on at cell s32Cell, or at the first cell after it that meets the
// window; never back.
void FnwCellWalkJump(FNW_CELL_WALK* pWalk, S32 s32Cell);
[[nodiscard]] CL_BOOL FnwCellWalkEnded(const FNW_CELL_WALK* pWalk);
// Ends the walk.
void FnwCellWalkStop(FNW_CELL_WALK* pWalk);
// The world bounds of a cell of the walk's grid.
[[nodiscard]] FNW_BOUNDS FnwCellWalkBounds(const FNW_CELL_WALK* pWalk, S32 s32Cell);

enum class FNW_CELL_STEP : U8 { CELL, END, UNREADABLE };
// The next cell of the walk that the file holds: CELL with its number and
// data length, the file at the data's first byte. The walk ends when the
// index knows no present cell after the one asked for.
[[nodiscard]] FNW_CELL_STEP FnwNextPresentCell(FNW_CELL_WALK* pWalk, FILE* pFile, const FNW_TRAILER& sTrailer,
                                               S32* ps32Cell, S32* ps32Length);
