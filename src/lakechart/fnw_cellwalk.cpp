// Cell walk over a window. Positions are kept as column and row of the grid,
// so a window west or south of the grid never names a cell of another row.
#include "lakechart/fnw_cellwalk.h"

#include <algorithm>

#include "lakechart/fnw_card.h"

namespace {

S64 s64FloorDiv(S64 a, S64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

void FnwCellWalkStop(FNW_CELL_WALK* pWalk) {
  pWalk->s32Row = pWalk->s32RowLast + 1;
  pWalk->s32Col = pWalk->s32ColFirst;
}

void FnwCellWalkBegin(FNW_CELL_WALK* pWalk, S32 s32Grid, const FNW_BOUNDS& window) {
  *pWalk = FNW_CELL_WALK{s32Grid, 0, -1, -1, 0, 0};
  if (s32Grid < 0 || s32Grid >= NumGrids) return;
  const FNW_GRID_DEF& g = GridDefs[s32Grid];
  if (g.s32Cols <= 0 || g.s32Rows <= 0 || g.s32CellWidth <= 0 || g.s32CellHeight <= 0) return;
  if (window.s32MinX > window.s32MaxX || window.s32MinY > window.s32MaxY) return;
  // A cell meets the window when its east edge is not west of the window's
  // west edge and its west edge not east of the window's east edge.
  const auto vRange = [](S64 s64Min, S64 s64Max, S64 s64Origin, S64 s64Cell, S64 s64Count, S64* pFirst, S64* pLast) {
    *pFirst = std::max<S64>(0, -s64FloorDiv(-(s64Min - s64Origin), s64Cell) - 1);
    *pLast = std::min<S64>(s64Count - 1, s64FloorDiv(s64Max - s64Origin, s64Cell));
  };
  S64 s64ColFirst = 0, s64ColLast = 0, s64RowFirst = 0, s64RowLast = 0;
  vRange(window.s32MinX, window.s32MaxX, g.s32MinX, g.s32CellWidth, g.s32Cols, &s64ColFirst, &s64ColLast);
  vRange(window.s32MinY, window.s32MaxY, g.s32MinY, g.s32CellHeight, g.s32Rows, &s64RowFirst, &s64RowLast);
  if (s64ColFirst > s64ColLast || s64RowFirst > s64RowLast) return;
  pWalk->s32ColFirst = static_cast<S32>(s64ColFirst);
  pWalk->s32ColLast = static_cast<S32>(s64ColLast);
  pWalk->s32RowLast = static_cast<S32>(s64RowLast);
  pWalk->s32Col = static_cast<S32>(s64ColFirst);
  pWalk->s32Row = static_cast<S32>(s64RowFirst);
}

CL_BOOL FnwCellWalkEnded(const FNW_CELL_WALK* pWalk) { return pWalk->s32Row > pWalk->s32RowLast ? TRUE : FALSE; }

S32 FnwCellWalkNext(FNW_CELL_WALK* pWalk) {
  if (FnwCellWalkEnded(pWalk)) return -1;
  const S32 s32Cell = pWalk->s32Col + pWalk->s32Row * GridDefs[pWalk->s32Grid].s32Cols;
  if (++pWalk->s32Col > pWalk->s32ColLast) {
    pWalk->s32Col = pWalk->s32ColFirst;
    ++pWalk->s32Row;
  }
  return s32Cell;
}

void FnwCellWalkJump(FNW_CELL_WALK* pWalk, S32 s32Cell) {
  if (FnwCellWalkEnded(pWalk) || s32Cell < 0) return;
  const S32 s32Cols = GridDefs[pWalk->s32Grid].s32Cols;
  if (s32Cell <= pWalk->s32Col + pWalk->s32Row * s32Cols) return;
  S32 s32Row = s32Cell / s32Cols;
  S32 s32Col = s32Cell % s32Cols;
  if (s32Col > pWalk->s32ColLast) {
    ++s32Row;
    s32Col = pWalk->s32ColFirst;
  } else if (s32Col < pWalk->s32ColFirst) {
    s32Col = pWalk->s32ColFirst;
  }
  if (s32Row > pWalk->s32RowLast) {
    FnwCellWalkStop(pWalk);
    return;
  }
  pWalk->s32Row = s32Row;
  pWalk->s32Col = s32Col;
}

FNW_BOUNDS FnwCellWalkBounds(const FNW_CELL_WALK* pWalk, S32 s32Cell) {
  const FNW_GRID_DEF& g = GridDefs[pWalk->s32Grid];
  const S64 s64MinX = g.s32MinX + S64{s32Cell % g.s32Cols} * g.s32CellWidth;
  const S64 s64MinY = g.s32MinY + S64{s32Cell / g.s32Cols} * g.s32CellHeight;
  return FNW_BOUNDS{static_cast<S32>(s64MinX), static_cast<S32>(s64MinY), static_cast<S32>(s64MinX + g.s32CellWidth),
                    static_cast<S32>(s64MinY + g.s32CellHeight)};
}

FNW_CELL_STEP FnwNextPresentCell(FNW_CELL_WALK* pWalk, FILE* pFile, const FNW_TRAILER& sTrailer, S32* ps32Cell,
                                 S32* ps32Length) {
  for (;;) {
    const S32 s32Cell = FnwCellWalkNext(pWalk);
    if (s32Cell < 0) return FNW_CELL_STEP::END;
    FNW_CELL_RECORD sRecord;
    switch (FnwFindCell(pFile, sTrailer, s32Cell, &sRecord)) {
      case FNW_FIND::FOUND:
        *ps32Cell = s32Cell;
        *ps32Length = sRecord.s32Length;
        return FNW_CELL_STEP::CELL;
      case FNW_FIND::UNREADABLE:
        return FNW_CELL_STEP::UNREADABLE;
      case FNW_FIND::ABSENT:
        // Keys ascend: no key after this cell means none of the later cells
        // is in the file.
        if (sRecord.s32NextCell < 0) return FNW_CELL_STEP::END;
        FnwCellWalkJump(pWalk, sRecord.s32NextCell);
        break;
    }
  }
}
