// The pixel walk shared by the solid and the dashed line: Bresenham from the
// start, ties taking the diagonal step, the end point left out. Internal to
// the chart library's line modules.
#pragma once

#include <cstdlib>

#include "chartlib/gr_context.h"

namespace gf_walk {

// Calls plot(x, row) for every pixel of the line from (x0, row0) towards
// (x1, row1), the start only when bSkipStart is FALSE and never the end.
template <typename PLOT>
inline void vWalk(SINT x0, SINT row0, SINT x1, SINT row1, BOOLEAN bSkipStart, PLOT plot) {
  const SINT dx = std::abs(x1 - x0), dy = std::abs(row1 - row0);
  const SINT sx = x1 >= x0 ? 1 : -1, sy = row1 >= row0 ? 1 : -1;
  SINT x = x0, row = row0;
  if (!bSkipStart) plot(x, row);
  if (dx == 0 && dy == 0) return;
  if (dx >= dy) {
    // x-major (the diagonal included): the row steps when d >= 0.
    SINT d = 2 * dy - dx;
    for (;;) {
      x += sx;
      if (d >= 0) {
        row += sy;
        d += 2 * (dy - dx);
      } else {
        d += 2 * dy;
      }
      if (x == x1) return;
      plot(x, row);
    }
  }
  SINT d = 2 * dx - dy;
  for (;;) {
    row += sy;
    if (d >= 0) {
      x += sx;
      d += 2 * (dx - dy);
    } else {
      d += 2 * dx;
    }
    if (row == row1) return;
    plot(x, row);
  }
}

}  // namespace gf_walk
